// The team panel's preview rig drawn by the real renderer: with its camera on and one display model
// shown, "pet_preview" holds that model on the calm clear colour, and nothing of the world.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/window/window_service.h"
#include "support/headless_game.h"
#include "support/offscreen_window.h"
#include "support/preview_picture.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PreviewPicture;
using testing_support::TempDir;

// Runs the game to its world and draws two frames: one with the rig's camera object still
// inactive, one after that object and a single model are switched on. The count of drawn textures,
// 0 and then 1, ties the picture read back to the second frame, and the picture is then judged by
// its size, its edges and its middle.
TEST(PetPreviewRender, TheRigsTextureShowsTheShownModelInItsMiddleOnItsClearColour) {
    TempDir dir;
    HeadlessGame game(dir.path());
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(game.engine(), error);
    SKIP_WITHOUT_GRAPHICS(window, error);
    game.RunToWorld();
    engine::GameObject* rig = game.engine().FindByPath("Gameplay/PetPreview");
    ASSERT_NE(rig, nullptr);
    engine::GameObject* cameraObject = rig->Find("Camera");
    const auto& camera = *cameraObject->GetComponent<engine::Camera>();
    game.Run("frames 1");
    EXPECT_EQ(window->renderStats().renderTextures, 0) << "the closed preview draws nothing";

    cameraObject->SetActive(true);
    rig->Find("Models")->GetChild(0)->SetActive(true);
    game.Run("frames 1");
    EXPECT_EQ(window->renderStats().renderTextures, 1);
    const PreviewPicture picture = PreviewPicture::Read(*window, "pet_preview", camera);
    // The rectangle below is cut from these sizes, so a mismatch ends the test.
    ASSERT_EQ(picture.w, camera.targetWidth);
    ASSERT_EQ(picture.h, camera.targetHeight);
    EXPECT_TRUE(picture.EdgesAreClear()) << "something of the world shows behind the model";
    const int w = picture.w;
    const int h = picture.h;
    // The middle third each way is a ninth of the whole picture; more than a third of that ninth
    // must be painted.
    EXPECT_GT(picture.PaintedShare(w / 3, 2 * w / 3, h / 3, 2 * h / 3), 1.0 / 3.0)
        << "the model is not in the middle of the preview";
    EXPECT_TRUE(picture.KeepIfAsked("pet_preview"));
    window.reset();
}

}  // namespace
