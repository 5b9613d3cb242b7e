// Every island drawn by the real renderer stays within its frame budget of draw calls: at its start
// checkpoint and while the player walks across it. The scenery is built from a few shared meshes,
// drawn instanced, so more props must not mean more draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine.h"
#include "platform/window/window_service.h"
#include "support/headless_game.h"
#include "support/offscreen_window.h"
#include "support/world_starts.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUntilAreaLoaded;
using testing_support::TempDir;

constexpr int kDrawCallBudget = 150;

TEST(IslandDrawCalls, EveryIslandIsDrawnInAtMost150DrawsAtItsStartAndWhileWalkingAcrossIt) {
    TempDir dir;
    HeadlessGame game(dir.path());
    std::string error;
    // A small window: the draws a frame takes do not depend on its size, the time to take them does.
    engine::WindowOptions small;
    small.width = 270;
    small.height = 480;
    auto window = testing_support::OpenOffscreenWindow(game.engine(), error, small);
    SKIP_WITHOUT_GRAPHICS(window, error);
    game.RunToWorld();
    game.Run("seconds 1.6");
    for (int idArea = 0; idArea < 6; ++idArea) {
        SCOPED_TRACE("area " + std::to_string(idArea));
        game.Run("call GameManager.MoveToArea " + std::to_string(idArea));
        ASSERT_TRUE(RunUntilAreaLoaded(game, idArea));
        game.Run("seconds 1");
        const engine::RenderStats& stats = window->renderStats();
        ASSERT_GT(stats.meshRenderers, 1500) << "the island and its scenery are there to draw";
        const int atStart = stats.drawCalls;
        EXPECT_LE(atStart, kDrawCallBudget) << "at the start checkpoint";
        // Across the island: a ring of places, a short walk outward from each.
        int most = 0;
        for (int k = 0; k < 8; ++k) {
            const float a = 0.785f * static_cast<float>(k);
            game.Run("teleport " + std::to_string(55 * std::cos(a)) + " 3 " +
                     std::to_string(55 * std::sin(a)));
            game.Run("joystick " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)));
            for (int f = 0; f < 12; ++f) {
                game.Run("frames 1");
                most = std::max(most, stats.drawCalls);
            }
            game.Run("joystick release");
        }
        EXPECT_LE(most, kDrawCallBudget) << "while walking";
        std::printf("area %d: %d draws at the start, at most %d while walking, of %d meshes\n", idArea,
                    atStart, most, stats.meshRenderers);
    }
    window.reset();
}

}  // namespace
