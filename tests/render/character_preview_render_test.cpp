// The character shop's preview drawn by the real renderer: opening the panel turns its camera on, and
// "character_preview" holds the shown character standing in its middle on the clear colour; the next
// character is another picture.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/window/window_service.h"
#include "support/headless_game.h"
#include "support/offscreen_window.h"
#include "support/picture_measures.h"
#include "support/preview_picture.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PreviewPicture;
using testing_support::TempDir;

TEST(CharacterPreviewRender, TheShownCharacterStandsInTheMiddleOfThePreview) {
    TempDir dir;
    HeadlessGame game(dir.path());
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(game.engine(), error);
    SKIP_WITHOUT_GRAPHICS(window, error);
    game.RunToWorld();
    game.Run("frames 1");
    EXPECT_EQ(window->renderStats().renderTextures, 0) << "the closed shop draws no preview";

    ASSERT_TRUE(game.Run("click Gameplay/Canvas/SideButtons/ButtonCharacter").Get("clicked").AsBool());
    game.Run("frames 1");
    EXPECT_EQ(window->renderStats().renderTextures, 1);
    const auto& camera =
        *game.engine().FindByPath("Gameplay/CharacterPreview/Camera")->GetComponent<engine::Camera>();
    const auto read = [&] { return PreviewPicture::Read(*window, "character_preview", camera); };

    const PreviewPicture first = read();
    ASSERT_EQ(first.w, camera.targetWidth);
    ASSERT_EQ(first.h, camera.targetHeight);
    EXPECT_TRUE(first.EdgesAreClear()) << "something of the world shows behind the character";
    // The figure is a tall shape in the middle: most of a narrow middle column is painted.
    EXPECT_GT(first.PaintedShare(first.w * 9 / 20, first.w * 11 / 20, first.h * 3 / 10, first.h * 7 / 10),
              0.5)
        << "no character in the middle of the preview";

    ASSERT_TRUE(game.Run("click Gameplay/Canvas/CharacterPopup/Panel/ButtonNext").Get("clicked").AsBool());
    game.Run("frames 1");
    const PreviewPicture second = read();
    ASSERT_EQ(second.rgba.size(), first.rgba.size());
    EXPECT_GT(testing_support::MeanDifference(first.rgba, second.rgba), 1.0)
        << "the next character looks the same";
    EXPECT_TRUE(first.KeepIfAsked("character_preview"));
    window.reset();
}

}  // namespace
