// Looks prepared ahead: while no camera draws the world, the renderer draws each look it was asked
// to prepare out of sight. Nothing of that may show, on the screen of the moment or in the world
// drawn later under the same look.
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
#include "support/lit_box_scene.h"
#include "support/offscreen_window.h"
#include "support/screenshot_folder.h"

namespace {

using engine::Engine;
using engine::GameObject;
using testing_support::RichLook;

std::vector<unsigned char> Shoot(engine::WindowService& window, const std::string& path) {
    return testing_support::ShootAndRead(window, path).rgb;
}

// A logo-like screen: a full-screen panel with a word on it, and no camera.
void AddLogoScreen(Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& panel = e.CreateObject("Panel", &canvas);
    auto& rt = panel.AddComponent<engine::RectTransform>();
    rt.anchorMin = {0.1f, 0.3f};
    rt.anchorMax = {0.9f, 0.7f};
    rt.sizeDelta = {0, 0};
    panel.AddComponent<engine::Image>().color = {0.8f, 0.3f, 0.2f, 1.0f};
    auto& text = panel.AddComponent<engine::Text>();
    text.text = "Monster Isles";
    text.fontSize = 80;
}

// A plain look drawn at a lower render scale and stretched onto the screen.
engine::RenderSettings ScaledPlainLook(Engine& e) {
    engine::RenderSettings look = e.renderSettings();
    look.post.enabled = false;
    look.renderScale = 0.65f;
    return look;
}

class PreparedLooks : public ::testing::Test {
protected:
    testing_support::ScreenshotFolder shots;
};

TEST_F(PreparedLooks, ThoseDrawnWhileNoCameraShowsLeaveTheScreenExactlyAsItWasAndAreAllTaken) {
    Engine e;
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(e, error);
    SKIP_WITHOUT_GRAPHICS(window, error);
    AddLogoScreen(e);
    e.Frame(1.0 / 60);
    const std::vector<unsigned char> before = Shoot(*window, shots.File("before.png"));
    ASSERT_FALSE(before.empty());

    engine::LookPreparation& preparation = engine::LookPreparation::Of(e);
    preparation.Prepare(RichLook(e));
    preparation.Prepare(ScaledPlainLook(e));
    // Each drawing of the screen while looks are being prepared, the screenshot's own included: a
    // look takes up to sixteen drawings (four stages of four parts), two a turn here.
    for (int i = 0; i < 12; ++i) {
        e.Frame(1.0 / 60);
        EXPECT_EQ(Shoot(*window, shots.File("while.png")), before)
            << "drawing " << i << " shows the prepared look";
    }
    EXPECT_EQ(preparation.queued(), 0u);
}

// The same world under the rich look, drawn by a renderer that prepared it during a logo screen or
// by one that never did.
std::vector<unsigned char> WorldUnderRichLook(bool prepared, bool& skipped,
                                              const testing_support::ScreenshotFolder& shots) {
    Engine e;
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(e, error);
    // A renderer that could not start on a context that was there is our fault, not a machine
    // without graphics.
    if (!window && error.rfind(engine::kRendererFailed, 0) == 0) ADD_FAILURE() << error;
    skipped = !window;
    if (!window) return {};
    AddLogoScreen(e);
    if (prepared) engine::LookPreparation::Of(e).Prepare(RichLook(e));
    for (int i = 0; i < 4; ++i) e.Frame(1.0 / 60);

    testing_support::AddLitBoxScene(e);
    e.Frame(1.0 / 60);
    return Shoot(*window, shots.File(prepared ? "prepared.png" : "fresh.png"));
}

TEST_F(PreparedLooks, AWorldDrawnUnderAPreparedLookIsTheSamePictureAsUnderOneNeverPrepared) {
    bool skipped = false;
    const std::vector<unsigned char> fresh = WorldUnderRichLook(false, skipped, shots);
    if (skipped) GTEST_SKIP() << "no graphics context can be created here";
    const std::vector<unsigned char> prepared = WorldUnderRichLook(true, skipped, shots);
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(prepared.size(), fresh.size());
    EXPECT_TRUE(prepared == fresh) << "the prepared look left something behind in the picture";
}

}  // namespace
