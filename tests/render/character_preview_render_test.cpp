// The character shop's preview drawn by the real renderer: opening the panel turns its camera on, and
// "character_preview" holds the shown character standing in its middle on the clear colour; the next
// character is another picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/window/window_service.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

struct Picture {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4u];
    }
};

TEST(CharacterPreviewRender, TheShownCharacterStandsInTheMiddleOfThePreview) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir dir;
    HeadlessGame game(dir.path());
    std::string error;
    auto window = engine::CreateWindowService(game.engine(), engine::WindowOptions{}, &error);
    if (!window && error.rfind(engine::kRendererFailed, 0) == 0) FAIL() << error;
    if (!window) GTEST_SKIP() << "no graphics context can be created here: " << error;
    game.RunToWorld();
    game.Run("frames 1");
    EXPECT_EQ(window->renderStats().renderTextures, 0) << "the closed shop draws no preview";

    ASSERT_TRUE(game.Run("click Gameplay/Canvas/SideButtons/ButtonCharacter").Get("clicked").AsBool());
    game.Run("frames 1");
    EXPECT_EQ(window->renderStats().renderTextures, 1);
    const auto& camera =
        *game.engine().FindByPath("Gameplay/CharacterPreview/Camera")->GetComponent<engine::Camera>();
    const glm::ivec3 clear(glm::round(glm::vec3(camera.targetClearColor) * 255.0f));
    const auto read = [&] {
        Picture p;
        EXPECT_TRUE(window->ReadRenderTexture("character_preview", p.rgba, p.w, p.h));
        return p;
    };
    const auto isClear = [&](const Picture& p, int x, int y) {
        const std::uint8_t* c = p.At(x, y);
        return std::abs(c[0] - clear.r) <= 2 && std::abs(c[1] - clear.g) <= 2 &&
               std::abs(c[2] - clear.b) <= 2;
    };

    const Picture first = read();
    ASSERT_EQ(first.w, camera.targetWidth);
    ASSERT_EQ(first.h, camera.targetHeight);
    // Nothing of the world along the edges.
    int edge = 0, edgeClear = 0;
    for (int x = 0; x < first.w; x += 4) {
        for (int y : {0, first.h - 1}) {
            ++edge;
            edgeClear += isClear(first, x, y);
        }
    }
    EXPECT_EQ(edgeClear, edge);
    // The figure is a tall shape in the middle: most of a narrow middle column is painted.
    int column = 0, figure = 0;
    for (int y = first.h * 3 / 10; y < first.h * 7 / 10; y += 2) {
        for (int x = first.w * 9 / 20; x < first.w * 11 / 20; x += 2) {
            ++column;
            figure += !isClear(first, x, y);
        }
    }
    EXPECT_GT(figure, column / 2) << "no character in the middle of the preview";

    ASSERT_TRUE(game.Run("click Gameplay/Canvas/CharacterPopup/Panel/ButtonNext").Get("clicked").AsBool());
    game.Run("frames 1");
    const Picture second = read();
    double difference = 0;
    for (std::size_t i = 0; i < first.rgba.size(); ++i)
        difference += std::abs(first.rgba[i] - second.rgba[i]);
    EXPECT_GT(difference / static_cast<double>(first.rgba.size()), 1.0)
        << "the next character looks the same";

    if (const char* keep = std::getenv("MONSTER_ISLES_SCREENSHOT_DIR")) {
        engine::RgbImage image{first.w, first.h, {}};
        for (int y = first.h - 1; y >= 0; --y) {
            for (int x = 0; x < first.w; ++x) {
                const std::uint8_t* c = first.At(x, y);
                image.rgb.insert(image.rgb.end(), {c[0], c[1], c[2]});
            }
        }
        EXPECT_TRUE(engine::WritePng(std::string(keep) + "/character_preview.png", image));
    }
    window.reset();
}

}  // namespace
