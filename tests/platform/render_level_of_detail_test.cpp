// Round shapes small on the screen are drawn from a coarser copy: which copy each size gets, and
// that the copy keeps the shape's outline.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/level_of_detail.h"

namespace {

using engine::MeshKey;
using engine::MeshShape;

constexpr float kPi = 3.14159265f;

MeshKey Key(MeshShape shape, int segments, bool flat = false, int proportion = 128) {
    MeshKey k;
    k.shape = shape;
    k.segments = segments;
    k.flat = flat;
    if (shape == MeshShape::Capsule) k.proportion = proportion;
    return k;
}

TEST(LevelOfDetail, EachShapeAndSizeGetsTheCoarsestCopyWhoseOutlineStaysWithinHalfAPixel) {
    struct Case {
        const char* name;
        MeshKey key;
        float pixelRadius;
        int segments;  // of the copy chosen
    };
    const Case cases[] = {
        {"a far sphere of twelve", Key(MeshShape::Sphere, 12), 3.0f, 8},
        {"a near sphere of twelve", Key(MeshShape::Sphere, 12), 20.0f, 12},
        // Eight corners stray 0.076 of the radius: 6.5 px is the largest radius they serve.
        {"just within the tolerance", Key(MeshShape::Sphere, 16), 6.5f, 8},
        {"just past it takes twelve", Key(MeshShape::Sphere, 16), 6.7f, 12},
        // Twelve stray 0.034 of the radius: up to 14.7 px.
        {"twelve at its largest", Key(MeshShape::Sphere, 16), 14.5f, 12},
        {"past twelve keeps its own", Key(MeshShape::Sphere, 16), 15.0f, 16},
        {"thirty-two far off", Key(MeshShape::Sphere, 32), 3.0f, 8},
        {"thirty-two at ten pixels", Key(MeshShape::Sphere, 32), 10.0f, 12},
        {"thirty-two nearer", Key(MeshShape::Sphere, 32), 30.0f, 20},
        {"ten segments step to twelve, which is more: its own", Key(MeshShape::Sphere, 10), 10.0f, 10},
        {"a far capsule", Key(MeshShape::Capsule, 12), 2.0f, 8},
        // A capsule three times as long as wide strays across its girth, a third of its radius.
        {"a long capsule measured across its girth", Key(MeshShape::Capsule, 16, false, 192), 18.0f, 8},
        {"the same radius round", Key(MeshShape::Sphere, 16), 18.0f, 16},
        {"a far cylinder", Key(MeshShape::Cylinder, 16), 2.0f, 8},
        {"a far cone", Key(MeshShape::Cone, 12), 2.0f, 8},
        {"eight is the fewest", Key(MeshShape::Sphere, 8), 0.5f, 8},
        {"fewer than eight stay", Key(MeshShape::Sphere, 6), 0.5f, 6},
        {"faceted keeps its facets", Key(MeshShape::Sphere, 12, true), 1.0f, 12},
        {"a size that is no number", Key(MeshShape::Sphere, 12), std::nanf(""), 12},
        {"a size below nothing", Key(MeshShape::Sphere, 12), -5.0f, 12},
    };
    for (const Case& c : cases) {
        const MeshKey chosen = engine::DetailKeyOf(c.key, c.pixelRadius);
        EXPECT_EQ(chosen.segments, c.segments) << c.name;
        // Only the segments change: the proportion and the shading stay the shape's own.
        MeshKey same = chosen;
        same.segments = c.key.segments;
        EXPECT_EQ(same, c.key) << c.name;
    }
}

TEST(LevelOfDetail, ShapesWithoutSegmentsAreAlwaysDrawnFromTheirOwnMesh) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Plane, MeshShape::Terrain}) {
        MeshKey k;
        k.shape = shape;
        k.data = 42;
        EXPECT_EQ(engine::DetailKeyOf(k, 0.1f), k) << static_cast<int>(shape);
    }
}

TEST(LevelOfDetail, AtEverySizeTheChosenCopyStraysUnderTheToleranceAndKeepsTheShapesWidth) {
    for (MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule}) {
        for (int segments : {12, 16, 24, 32}) {
            for (float r = 0.25f; r < 80.0f; r *= 1.3f) {
                const MeshKey key = Key(shape, segments);
                const MeshKey chosen = engine::DetailKeyOf(key, r);
                if (chosen.segments == segments) continue;
                // A capsule twice as long as wide is round across its girth, half its bounding radius.
                const float round = shape == MeshShape::Capsule ? r * 0.5f : r;
                const float error = round * (1.0f - std::cos(kPi / static_cast<float>(chosen.segments)));
                EXPECT_LE(error, engine::kOutlineTolerance) << segments << " segments at " << r << " px";
                // The copy is as wide as the shape: its equator ring is kept.
                engine::MeshRenderer renderer;
                renderer.shape = shape;
                renderer.size = shape == MeshShape::Capsule ? glm::vec3(1, 2, 1) : glm::vec3(1);
                const engine::MeshData mesh = engine::BuildMesh(renderer, chosen);
                float widest = 0.0f;
                for (std::size_t i = 0; i < mesh.vertexCount(); ++i)
                    widest = std::max(widest, std::abs(mesh.Position(i).z));
                EXPECT_NEAR(widest, 0.5f, 1e-4f) << chosen.segments << " segments";
            }
        }
    }
}

TEST(LevelOfDetail, EachCasterGetsTheCoarsestCopyWhoseOutlineStaysWithinHalfATexelWithSharedCorners) {
    struct Case {
        const char* name;
        MeshKey key;
        float texelRadius;
        int segments;  // of the copy cast from
    };
    const Case cases[] = {
        {"an eye under a texel", Key(MeshShape::Sphere, 8), 0.7f, 4},
        // Four corners stray 0.29 of the radius, six 0.134, eight 0.076.
        {"four at their largest", Key(MeshShape::Sphere, 16), 1.7f, 4},
        {"past four takes six", Key(MeshShape::Sphere, 16), 1.8f, 6},
        {"six at their largest", Key(MeshShape::Sphere, 16), 3.7f, 6},
        {"past six takes eight", Key(MeshShape::Sphere, 16), 3.8f, 8},
        {"never finer than the shadow's own copy", Key(MeshShape::Sphere, 16), 40.0f, 8},
        {"a near thirty-two", Key(MeshShape::Sphere, 32), 40.0f, 16},
        {"a leg three times as long as wide", Key(MeshShape::Capsule, 8, false, 192), 4.5f, 4},
        {"a faceted tree", Key(MeshShape::Sphere, 8, true), 10.0f, 8},
        {"a small cone", Key(MeshShape::Cone, 12), 1.0f, 4},
        {"a cylinder", Key(MeshShape::Cylinder, 20), 3.0f, 6},
        {"three stay three", Key(MeshShape::Cone, 3), 0.1f, 3},
        {"a size that is no number", Key(MeshShape::Sphere, 16), std::nanf(""), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshKey chosen = engine::ShadowDetailKeyOf(c.key, c.texelRadius);
        EXPECT_EQ(chosen.segments, c.segments);
        EXPECT_FALSE(chosen.flat) << "only depth is drawn: shared corners";
        EXPECT_EQ(chosen.shape, c.key.shape);
        EXPECT_EQ(chosen.proportion, c.key.proportion);
        // The copy is the same closed shape of the same size, wound outwards.
        engine::MeshRenderer renderer;
        renderer.shape = c.key.shape;
        renderer.size = c.key.shape == MeshShape::Capsule ? glm::vec3(1, 3, 1) : glm::vec3(1);
        const engine::MeshData own = engine::BuildMesh(renderer, c.key);
        const engine::MeshData copy = engine::BuildMesh(renderer, chosen);
        EXPECT_NEAR(copy.boundingRadius, own.boundingRadius, 1e-4f);
        EXPECT_GT(engine::EnclosedVolume(copy), 0.0f);
    }
}

TEST(LevelOfDetail, ABoxCastsFromEightSharedCornersAndShapesWithoutSegmentsFromTheShadowsOwnCopy) {
    MeshKey box;
    box.shape = MeshShape::Box;
    const MeshKey boxCopy = engine::ShadowDetailKeyOf(box, 3.0f);
    EXPECT_FALSE(boxCopy.flat);
    engine::MeshRenderer renderer;
    const engine::MeshData welded = engine::BuildMesh(renderer, boxCopy);
    const engine::MeshData faceted = engine::BuildMesh(renderer, box);
    EXPECT_EQ(welded.vertexCount(), 8u);
    EXPECT_EQ(welded.indices.size(), faceted.indices.size());
    EXPECT_NEAR(engine::EnclosedVolume(welded), 1.0f, 1e-5f);

    for (MeshShape shape : {MeshShape::Plane, MeshShape::Terrain}) {
        MeshKey k;
        k.shape = shape;
        k.flat = true;
        k.data = 42;
        EXPECT_EQ(engine::ShadowDetailKeyOf(k, 0.5f), engine::ShadowKeyOf(k)) << static_cast<int>(shape);
    }
}

TEST(LevelOfDetail, AMetreCoversFewerPixelsFartherAwayAndOnASmallerScreen) {
    const float fov = 60.0f * kPi / 180.0f;
    // tan(30 degrees) is 0.577: one metre at one metre spans 480 / 0.577 pixels of a 960 high view.
    EXPECT_NEAR(engine::PixelsPerMetre(1.0f, fov, 960), 831.4f, 0.5f);
    EXPECT_NEAR(engine::PixelsPerMetre(10.0f, fov, 960), 83.14f, 0.05f);
    EXPECT_NEAR(engine::PixelsPerMetre(10.0f, fov, 480), 41.57f, 0.05f);
}

}  // namespace
