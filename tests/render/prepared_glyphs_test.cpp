// Glyphs asked for ahead: a screen of labels drawn by a renderer whose font atlas rasterised their
// glyphs during a logo screen is, pixel for pixel, the screen of one that rasterised each at its first
// use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/look_preparation.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/window/window_service.h"
#include "support/offscreen_window.h"
#include "support/screenshot_folder.h"

namespace {

using engine::Engine;
using engine::GameObject;

// A column of labels in both faces and several sizes, the map's arrows among them.
void AddLabels(Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    const char* texts[] = {"Zappit 45 CP", "GOLD 1,250", "\u25B2 \u25BC \u25C0 \u25B6", "Catch me!",
                           "LV 12 \u00D72"};
    for (int i = 0; i < 5; ++i) {
        GameObject& label = e.CreateObject("Label", &canvas);
        auto& rt = label.AddComponent<engine::RectTransform>();
        rt.anchorMin = {0.05f, 0.9f - 0.17f * static_cast<float>(i + 1)};
        rt.anchorMax = {0.95f, 0.9f - 0.17f * static_cast<float>(i)};
        rt.sizeDelta = {0, 0};
        auto& text = label.AddComponent<engine::Text>();
        text.text = texts[i];
        text.fontSize = 40.0f + 12.0f * static_cast<float>(i);
        text.bold = i % 2 == 0;
    }
}

// The labels' screen, drawn after four frames of an empty screen during which the glyphs of the
// printable characters and the arrows were asked for ahead, or not.
std::vector<unsigned char> LabelScreen(bool ahead, bool& skipped,
                                       const testing_support::ScreenshotFolder& shots) {
    Engine e;
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(e, error);
    // A renderer that could not start on a context that was there is our fault, not a machine
    // without graphics.
    if (!window && error.rfind(engine::kRendererFailed, 0) == 0) ADD_FAILURE() << error;
    skipped = !window;
    if (!window) return {};
    if (ahead) {
        std::string characters;
        for (char c = ' '; c <= '~'; ++c) characters += c;
        engine::LookPreparation::Of(e).PrepareGlyphs(characters + "\u25B2\u25BC\u25C0\u25B6");
    }
    for (int i = 0; i < 4; ++i) e.Frame(1.0 / 60);
    if (ahead) {
        EXPECT_TRUE(engine::LookPreparation::Of(e).TakeGlyphs().empty()) << "the renderer took them";
    }
    AddLabels(e);
    e.Frame(1.0 / 60);
    return testing_support::ShootAndRead(*window, shots.File(ahead ? "labels_ahead.png" : "labels_fresh.png"))
        .rgb;
}

TEST(PreparedGlyphs, LabelsDrawnWithGlyphsRasterisedAheadArePixelForPixelTheOnesDrawnWithout) {
    // Kept where MONSTER_ISLES_SCREENSHOT_DIR says, to compare them by eye.
    const testing_support::ScreenshotFolder shots;
    bool skipped = false;
    const std::vector<unsigned char> fresh = LabelScreen(false, skipped, shots);
    if (skipped) GTEST_SKIP() << "no graphics context can be created here";
    const std::vector<unsigned char> ahead = LabelScreen(true, skipped, shots);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(ahead == fresh) << "the two screens differ; see " << shots.path();
}

}  // namespace
