// The bridge and the boat drawn by the real renderer in the real world, seen close up from a camera
// of the test's own: each stands out from the ground behind it, and goes when it is hidden.
// MONSTER_ISLES_SCREENSHOT_DIR keeps the pictures to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/window/window_service.h"
#include "support/headless_game.h"
#include "support/offscreen_window.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// The mean difference of two pictures over their middle third, 0 to 255.
double MiddleDifference(const engine::RgbImage& a, const engine::RgbImage& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 0;
    double sum = 0;
    int n = 0;
    for (int y = a.height / 3; y < 2 * a.height / 3; y += 2) {
        for (int x = a.width / 4; x < 3 * a.width / 4; x += 2) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + x) * 3u;
            for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a.rgb[i + c]) - b.rgb[i + c]);
            n += 3;
        }
    }
    return sum / n;
}

struct CloseUp {
    const char* name;
    // The model, from the area's lists, and where the camera stands in its own space.
    engine::GameObject* (*model)(game::GameManager&);
    glm::vec3 eye;
    glm::vec3 look;
};

engine::GameObject* FirstBridge(game::GameManager& gm) {
    return gm.listBridgeArea[0]->GetChild(0);
}
engine::GameObject* Boat(game::GameManager& gm) {
    return gm.listNPCAndCheckpointArea[0]->Find("Boat");
}

TEST(WorldModelsRender, TheBridgeAndTheBoatStandOutFromTheWorldBehindThemAndGoWhenHidden) {
    TempDir dir;
    HeadlessGame game(dir.path());
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(game.engine(), error);
    SKIP_WITHOUT_GRAPHICS(window, error);
    game.RunToWorld();
    game.Run("seconds 1.6");
    game::GameManager& gm = *game::GameManager::Instance;
    // The test's camera takes over from the game's, which stops following the player.
    gm.cameraFollow->camera->gameObject().SetActive(false);
    engine::GameObject& eye = game.engine().CreateObject("CloseUpCamera");
    eye.AddComponent<engine::Camera>().focalLength = 24.0f;

    const CloseUp views[] = {{"bridge", FirstBridge, {12, 6, -5}, {0, 0.8f, 0}},
                             {"boat", Boat, {-10, 7, 13}, {0, 1.5f, 3.0f}}};
    for (const CloseUp& view : views) {
        SCOPED_TRACE(view.name);
        engine::GameObject* model = view.model(gm);
        ASSERT_NE(model, nullptr);
        model->SetActive(true);
        const engine::Transform& at = model->transform();
        eye.transform().localPosition = at.TransformPoint(view.eye);
        eye.transform().LookAt(at.TransformPoint(view.look));
        const std::string shown = (dir.path() / (std::string(view.name) + ".png")).string();
        const std::string hidden = (dir.path() / (std::string(view.name) + "_hidden.png")).string();
        game.Run("frames 2");
        ASSERT_TRUE(window->Screenshot(shown));
        model->SetActive(false);
        game.Run("frames 2");
        ASSERT_TRUE(window->Screenshot(hidden));
        model->SetActive(true);
        EXPECT_GT(MiddleDifference(engine::ReadPng(shown), engine::ReadPng(hidden)), 12.0)
            << "the model hardly shows in the middle of the view";
        if (const char* keep = std::getenv("MONSTER_ISLES_SCREENSHOT_DIR")) {
            std::filesystem::copy_file(shown, std::string(keep) + "/" + view.name + "_close_up.png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    window.reset();
}

}  // namespace
