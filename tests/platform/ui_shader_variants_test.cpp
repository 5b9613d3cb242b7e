// Which build of the interface shader each batch of quads is drawn with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_shader_variants.h"

namespace {

using engine::UiShape;
using engine::UiShapeBit;
using engine::UiShapeSet;

// Checks the way from a batch of quads to the shader build that draws it. UiShapesOf gathers the
// shapes of a batch's vertices into a bit set, UiShaderVariant widens that set to one of the
// builds, and UiShaderDefines turns a set into the #define lines of its source. QuadsOf makes the
// draw lists that the first two steps are tried on.
constexpr std::size_t kCorners = engine::UiDrawList::kQuadCorners;

// A list of one quad per shape (four corners each) in a single batch.
engine::UiDrawList QuadsOf(const std::vector<UiShape>& shapes) {
    engine::UiDrawList list;
    // The batch is added before any quad, so an empty list of shapes still leaves a batches[0] to
    // ask about.
    list.batches.push_back({});
    for (UiShape s : shapes) {
        for (std::size_t i = 0; i < kCorners; ++i) {
            engine::UiVertex v;
            // A vertex carries its shape as a float, and all corners of a quad get the same one.
            v.shape = static_cast<float>(s);
            list.vertices.push_back(v);
        }
        list.batches.back().vertexCount += kCorners;
    }
    return list;
}

// The shapes every build holds, even one for a batch that shows nothing.
constexpr UiShapeSet kBase = UiShapeBit(UiShape::Plain) | UiShapeBit(UiShape::Gradient);
// These three come as a group: a batch that shows one of them gets the code for all.
constexpr UiShapeSet kRound =
    UiShapeBit(UiShape::Rounded) | UiShapeBit(UiShape::Circle) | UiShapeBit(UiShape::Ring);

TEST(UiShaderVariants, EachBatchIsDrawnWithABuildHoldingEveryShapeItShowsAndNoStarPictureOrGlyphItLacks) {
    struct Case {
        const char* what;
        std::vector<UiShape> quads;
        UiShapeSet variant;
    };
    const Case cases[] = {
        {"nothing", {}, kBase},
        {"plain quads", {UiShape::Plain, UiShape::Plain}, kBase},
        {"a gradient", {UiShape::Gradient}, kBase},
        {"text", {UiShape::Glyph, UiShape::Glyph}, kBase | UiShapeBit(UiShape::Glyph)},
        {"a ring brings its round kin", {UiShape::Ring}, kBase | kRound},
        {"a button and its label",
         {UiShape::Rounded, UiShape::Glyph},
         kBase | kRound | UiShapeBit(UiShape::Glyph)},
        {"a star alone", {UiShape::Star}, kBase | UiShapeBit(UiShape::Star)},
        {"an icon", {UiShape::Picture}, kBase | UiShapeBit(UiShape::Picture)},
        {"everything",
         {UiShape::Plain, UiShape::Rounded, UiShape::Circle, UiShape::Ring, UiShape::Star, UiShape::Gradient,
          UiShape::Picture, UiShape::Glyph},
         engine::kEveryUiShape},
    };
    for (const Case& c : cases) {
        const engine::UiDrawList list = QuadsOf(c.quads);
        // For the single ring, UiShapesOf yields just the Ring bit. UiShaderVariant then adds
        // Rounded and Circle as its kin, and Plain and Gradient as the base.
        EXPECT_EQ(engine::UiShaderVariant(engine::UiShapesOf(list, list.batches[0])), c.variant) << c.what;
    }
}

TEST(UiShaderVariants, OnlyTheBatchsOwnQuadsCountAndAnUnknownShapeIsAPlainQuad) {
    // Four quads make 16 vertices. The batches set below replace the single one from QuadsOf: the
    // first starts at vertex 0 and the second at vertex 8, with 8 vertices each. A scan that
    // ignored the start or the count would mix in shapes of the other batch.
    engine::UiDrawList list = QuadsOf({UiShape::Glyph, UiShape::Star, UiShape::Picture, UiShape::Circle});
    // Split as pictures split a draw: the glyph and the star, then the picture and the circle.
    list.batches = {{0, 2 * kCorners, "", false}, {2 * kCorners, 2 * kCorners, "icon", false}};
    EXPECT_EQ(engine::UiShapesOf(list, list.batches[0]),
              UiShapeBit(UiShape::Glyph) | UiShapeBit(UiShape::Star));
    EXPECT_EQ(engine::UiShapesOf(list, list.batches[1]),
              UiShapeBit(UiShape::Picture) | UiShapeBit(UiShape::Circle));

    engine::UiDrawList odd = QuadsOf({UiShape::Plain});
    // The value 12 belongs to no shape, so it must add no bit at all. The empty set then leads to
    // the base build, which can draw a plain quad.
    for (engine::UiVertex& v : odd.vertices) v.shape = 12.0f;
    EXPECT_EQ(engine::UiShapesOf(odd, odd.batches[0]), 0u);
    EXPECT_EQ(engine::UiShaderVariant(0u), kBase);
}

TEST(UiShaderVariants, AVariantCompilesInTheCodeOfItsShapesAndTheEdgeSmoothingOnlyForOutlines) {
    const std::string text = engine::UiShaderDefines(kBase | UiShapeBit(UiShape::Glyph));
    // The line break in the searched text makes the name match in full. The checks for absence
    // leave it out, so they also catch a longer name with the same start.
    EXPECT_NE(text.find("#define SHAPE_GLYPH\n"), std::string::npos);
    EXPECT_NE(text.find("#define SHAPE_GRADIENT\n"), std::string::npos);
    EXPECT_EQ(text.find("SHAPE_OUTLINE"), std::string::npos) << "text needs no outline smoothing";
    EXPECT_EQ(text.find("SHAPE_STAR"), std::string::npos);

    const std::string star = engine::UiShaderDefines(kBase | UiShapeBit(UiShape::Star));
    EXPECT_NE(star.find("#define SHAPE_STAR\n"), std::string::npos);
    // A star has an outline to smooth, so its define brings SHAPE_OUTLINE along, but not the code
    // of the round shapes.
    EXPECT_NE(star.find("#define SHAPE_OUTLINE\n"), std::string::npos);
    EXPECT_EQ(star.find("SHAPE_ROUNDED"), std::string::npos);

    const std::string all = engine::UiShaderDefines(engine::kEveryUiShape);
    for (const char* name : {"SHAPE_ROUNDED", "SHAPE_CIRCLE", "SHAPE_RING", "SHAPE_STAR", "SHAPE_GRADIENT",
                             "SHAPE_PICTURE", "SHAPE_GLYPH", "SHAPE_OUTLINE"}) {
        EXPECT_NE(all.find(std::string("#define ") + name + "\n"), std::string::npos) << name;
    }
}

}  // namespace
