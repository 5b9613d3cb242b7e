// Labels laid out once and kept: whatever changes on a label or above it shows on the next draw, and
// what is kept neither piles up nor outlives the atlas it points into.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/render/font_atlas.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/ui_vertices.h"

namespace {

using engine::GameObject;

// The fixture holds one engine and one atlas that a whole test shares, so layouts kept by an
// earlier Draw are there for the next one. Tests change a label, or the objects above it, between
// draws and then look at the quads or at the number of kept layouts. SetUp skips the test where
// the fonts cannot be loaded.
class KeptLabels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!fonts.Load(&error)) GTEST_SKIP() << "the DejaVu fonts are not installed: " << error;
    }

    // Plain pointers to objects created in the fixture's engine, so that a test can change any
    // level of the tree after it is built. The struct owns nothing.
    struct Label {
        GameObject* canvas;
        GameObject* panel;
        GameObject* label;
        engine::Text* text;
    };

    // A canvas with a panel holding one label.
    Label MakeLabel(const char* words) {
        // Each label gets a canvas of its own, so a test can draw or hide one label without
        // touching the others.
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& panel = e.CreateObject("Panel", &canvas);
        auto& prt = panel.AddComponent<engine::RectTransform>();
        prt.sizeDelta = {600, 200};
        panel.AddComponent<engine::Image>();
        GameObject& label = e.CreateObject("Label", &panel);
        auto& lrt = label.AddComponent<engine::RectTransform>();
        // The anchors stretch the label over its panel and sizeDelta shrinks it: 600 x 200 less 40
        // and 20 leaves 560 x 180. A change of the panel's size therefore reaches the label too.
        lrt.anchorMin = {0, 0};
        lrt.anchorMax = {1, 1};
        lrt.sizeDelta = {-40, -20};
        auto& text = label.AddComponent<engine::Text>();
        text.text = words;
        text.alignment = engine::TextAnchor::MiddleLeft;
        return {&canvas, &panel, &label, &text};
    }

    // The atlas is a parameter so that the same canvas can be drawn both from the shared atlas
    // with its kept layouts and from a new one that has none.
    engine::UiDrawList Draw(const GameObject& canvas, engine::FontAtlas& with) {
        engine::UiDrawList list;
        engine::AppendCanvas(canvas, kCanvas, nullptr, &with, nullptr, list);
        return list;
    }

    // Where and how the quads are drawn; atlas places differ between atlases, so they are left out.
    static void ExpectSameQuads(const engine::UiDrawList& a, const engine::UiDrawList& b,
                                const std::string& what) {
        testing_support::ExpectSameVertices(a, b, what, testing_support::AtlasPlaces::LeftOut);
    }

    // Compares positions and colours exactly and ignores atlas places. The size check comes first
    // because the loop indexes both lists by the length of the first.
    static bool SameQuads(const engine::UiDrawList& a, const engine::UiDrawList& b) {
        if (a.vertices.size() != b.vertices.size()) return false;
        for (std::size_t i = 0; i < a.vertices.size(); ++i) {
            if (a.vertices[i].position != b.vertices[i].position ||
                a.vertices[i].color != b.vertices[i].color)
                return false;
        }
        return true;
    }

    static constexpr glm::vec2 kCanvas{1080.0f, 1920.0f};
    engine::Engine e;
    engine::FontAtlas fonts;
};

// Each case draws a label twice, changes one thing and draws again. The last result must differ
// from the earlier one and must equal what an atlas without any kept layouts produces, so a stale
// layout fails both ways.
TEST_F(KeptLabels, AChangeToALabelOrAnythingAboveItIsDrawnAsIfLaidOutAfresh) {
    struct Case {
        const char* what;
        std::function<void(Label&)> change;
    };
    const Case cases[] = {
        {"new text", [](Label& l) { l.text->text = "Gold 9,999"; }},
        {"longer text that wraps", [](Label& l) { l.text->text = "Gold and gems and coins and more"; }},
        {"font size", [](Label& l) { l.text->fontSize = 60; }},
        {"bold", [](Label& l) { l.text->bold = true; }},
        {"alignment", [](Label& l) { l.text->alignment = engine::TextAnchor::LowerRight; }},
        {"colour",
         [](Label& l) {
             l.text->color = {1, 0.8f, 0, 1};
         }},
        {"label rectangle",
         [](Label& l) {
             l.label->GetComponent<engine::RectTransform>()->sizeDelta = {-300, -20};
         }},
        {"label position",
         [](Label& l) {
             l.label->GetComponent<engine::RectTransform>()->anchoredPosition = {25, -10};
         }},
        {"parent position",
         [](Label& l) {
             l.panel->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 400};
         }},
        {"parent size",
         [](Label& l) {
             // Narrows the label only through its stretched anchors: 300 less 40 leaves 260 units,
             // with nothing on the label itself touched.
             l.panel->GetComponent<engine::RectTransform>()->sizeDelta = {300, 200};
         }},
        {"parent scale",
         [](Label& l) {
             // Scaling or turning the panel leaves the label's own rectangle at 560 x 180, yet the
             // drawn vertices must still move.
             l.panel->transform().localScale = {0.5f, 0.5f, 1};
         }},
        {"parent turned",
         [](Label& l) {
             l.panel->transform().SetLocalEulerAngles({0, 0, 30});
         }},
    };
    for (const Case& c : cases) {
        // A new label for each case keeps the changes from adding up.
        Label l = MakeLabel("Gold 120");
        const engine::UiDrawList before = Draw(*l.canvas, fonts);
        // The first draw has already laid this text out, so this one can use the kept layout and
        // must give the same quads.
        ExpectSameQuads(Draw(*l.canvas, fonts), before, std::string(c.what) + ": drawn twice unchanged");
        c.change(l);
        const engine::UiDrawList after = Draw(*l.canvas, fonts);
        // Without this check a change that had no visible effect would pass the comparison with
        // the fresh atlas and prove nothing.
        EXPECT_FALSE(SameQuads(after, before)) << c.what << " shows";
        engine::FontAtlas fresh;
        ASSERT_TRUE(fresh.Load(nullptr));
        ExpectSameQuads(after, Draw(*l.canvas, fresh), c.what);
        l.canvas->SetActive(false);
    }
}

// Layouts live by rounds of drawing followed by ForgetUnusedLayouts, which drops those not used
// since its previous call. The order matters: forgetting twice without a draw between would drop
// labels that are still on screen.
TEST_F(KeptLabels, LayoutsAreKeptWhileTheirLabelsShowAndForgottenOnceTheyAreGone) {
    Label gold = MakeLabel("Gold 120");
    Label gems = MakeLabel("Gems 7");
    // Text, font settings and rectangle all match those of the first label, so three labels make
    // two kept layouts.
    Label twin = MakeLabel("Gold 120");  // the same label twice is laid out once
    const auto drawAll = [&] {
        // A hidden canvas is still passed to Draw here, so the later count of one also shows that
        // an inactive canvas does not use its layout.
        for (const Label* l : {&gold, &gems, &twin}) Draw(*l->canvas, fonts);
    };
    drawAll();
    EXPECT_EQ(fonts.cachedLayouts(), 2u);
    fonts.ForgetUnusedLayouts();
    drawAll();
    fonts.ForgetUnusedLayouts();
    EXPECT_EQ(fonts.cachedLayouts(), 2u) << "labels still on screen stay kept";

    gems.canvas->SetActive(false);
    drawAll();
    fonts.ForgetUnusedLayouts();
    EXPECT_EQ(fonts.cachedLayouts(), 1u) << "a hidden label is forgotten";

    // A counter that ticks every frame keeps only its current value.
    for (int coins = 0; coins < 50; ++coins) {
        // The values 0 to 49 never equal the twin's "Gold 120". After the last round the two kept
        // layouts are "Gold 49" and "Gold 120"; the 49 earlier values are gone.
        gold.text->text = "Gold " + std::to_string(coins);
        drawAll();
        fonts.ForgetUnusedLayouts();
    }
    EXPECT_EQ(fonts.cachedLayouts(), 2u);
}

TEST_F(KeptLabels, ACallerThatNeverForgetsStillKeepsOnlyABoundedNumber) {
    // Ten thousand different texts are more than twice the 4096 allowed, and ForgetUnusedLayouts
    // is not called, so the cache has to limit itself.
    for (int i = 0; i < 10000; ++i) {
        fonts.CachedLayout(std::to_string(i), 40.0f, false, engine::TextAnchor::MiddleCenter, {0, 0},
                           {300, 60});
    }
    EXPECT_LE(fonts.cachedLayouts(), 4096u);
    // Guards against meeting the limit by keeping nothing at all.
    EXPECT_GT(fonts.cachedLayouts(), 0u);
}

// Keeps a layout of "A", forces the atlas to start over, then checks that asking for the kept
// layout again gives the glyph's new place. An old layout would point at texture coordinates that
// now belong to something else.
TEST_F(KeptLabels, WhenTheAtlasStartsOverNoLabelKeepsGlyphsFromTheOldOne) {
    const engine::TextBlock& first =
        fonts.CachedLayout("A", 40.0f, false, engine::TextAnchor::MiddleCenter, {0, 0}, {300, 60});
    // The reference points at a kept layout, so it is read here, before the loop empties the
    // cache, and not afterwards.
    ASSERT_EQ(first.glyphs.size(), 1u);
    // Fill the atlas with glyphs "A" does not use until it starts over and "A" has moved.
    std::uint32_t cp = 0x100;
    // The count dropping to zero is the sign that the atlas started over. The upper bound is where
    // two-byte UTF-8 ends, at 0x7FF, so the encoding below holds for every value tried.
    for (; cp < 0x800 && fonts.cachedLayouts() > 0; ++cp) {
        std::string s;
        // Two-byte UTF-8: the upper bits go in the first byte and the low six in the second. For
        // 0x100 that gives 0xC4 0x80.
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
        // Layout keeps nothing, unlike CachedLayout, so the count stays at the one entry for "A"
        // until the atlas clears it. Were these cached, the count would not stay at zero for the
        // loop to notice.
        fonts.Layout(s, 40.0f, true, engine::TextAnchor::MiddleCenter, {0, 0}, {300, 60});
    }
    ASSERT_EQ(fonts.cachedLayouts(), 0u) << "the atlas never filled";
    // More glyphs on the fresh atlas, so "A" lands somewhere new.
    fonts.Layout("Zyx", 40.0f, false, engine::TextAnchor::MiddleCenter, {0, 0}, {300, 60});
    // Laid out without the cache and held by value, this records where "A" sits in the atlas now,
    // for comparison with the kept layout.
    const engine::TextBlock fresh =
        fonts.Layout("A", 40.0f, false, engine::TextAnchor::MiddleCenter, {0, 0}, {300, 60});
    const engine::TextBlock& kept =
        fonts.CachedLayout("A", 40.0f, false, engine::TextAnchor::MiddleCenter, {0, 0}, {300, 60});
    ASSERT_EQ(kept.glyphs.size(), 1u);
    EXPECT_EQ(kept.glyphs[0].uvMin, fresh.glyphs[0].uvMin);
    EXPECT_EQ(kept.glyphs[0].uvMax, fresh.glyphs[0].uvMax);
}

}  // namespace
