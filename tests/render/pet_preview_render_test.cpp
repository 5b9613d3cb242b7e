// The team panel's preview rig drawn by the real renderer: with its camera on and one display model
// shown, "pet_preview" holds that model on the calm clear colour, and nothing of the world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/window/window_service.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

TEST(PetPreviewRender, TheRigsTextureShowsTheShownModelInItsMiddleOnItsClearColour) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir dir;
    HeadlessGame game(dir.path());
    std::string error;
    auto window = engine::CreateWindowService(game.engine(), engine::WindowOptions{}, &error);
    if (!window && error.rfind(engine::kRendererFailed, 0) == 0) FAIL() << error;
    if (!window) GTEST_SKIP() << "no graphics context can be created here: " << error;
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
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadRenderTexture("pet_preview", rgba, w, h));
    ASSERT_EQ(w, camera.targetWidth);
    ASSERT_EQ(h, camera.targetHeight);
    const glm::ivec3 clear(glm::round(glm::vec3(camera.targetClearColor) * 255.0f));
    const auto isClear = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4u;
        return std::abs(rgba[i] - clear.r) <= 2 && std::abs(rgba[i + 1] - clear.g) <= 2 &&
               std::abs(rgba[i + 2] - clear.b) <= 2;
    };
    // Only the clear colour along the edges: no ground, sky or world behind the model.
    int edge = 0, edgeClear = 0;
    for (int i = 0; i < w; i += 4) {
        for (int y : {0, h - 1}) {
            ++edge;
            edgeClear += isClear(i, y);
        }
    }
    EXPECT_EQ(edgeClear, edge);
    // The model fills a good part of the middle third.
    int middle = 0, model = 0;
    for (int y = h / 3; y < 2 * h / 3; y += 2) {
        for (int x = w / 3; x < 2 * w / 3; x += 2) {
            ++middle;
            model += !isClear(x, y);
        }
    }
    EXPECT_GT(model, middle / 3) << "the model is not in the middle of the preview";
    // To look at it: the texture as a picture, where MONSTER_ISLES_SCREENSHOT_DIR says.
    if (const char* keep = std::getenv("MONSTER_ISLES_SCREENSHOT_DIR")) {
        engine::RgbImage image{w, h, {}};
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4u;
                image.rgb.insert(image.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
            }
        }
        EXPECT_TRUE(engine::WritePng(std::string(keep) + "/pet_preview.png", image));
    }
    window.reset();
}

}  // namespace
