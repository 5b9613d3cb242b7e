// Each island as the player sees it at its first checkpoint, software-rendered off screen at the
// portrait window size 540 x 960 with the game's quality level 1: the frame time, the draw calls and
// the objects drawn. The argument is the area.
//
//   SDL_VIDEODRIVER=offscreen ./monster-isles-bench --benchmark_filter=RenderArea
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/game_session.h"
#include "app/script_protocol.h"
#include "bench_window.h"
#include "platform/preference_store.h"

namespace {

void BM_RenderAreaAtQuality1(benchmark::State& state) {
    const int idArea = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("monster-isles-area-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        app::GameSession session = app::StartGameSession(options);
        session.engine->log().SetEcho(false);
        auto window = bench::OpenBenchWindow(state, *session.engine);
        if (window) {
            app::ScriptProtocol script(*session.engine, options.frameTime, session.clock);
            std::string answer;
            // Into the world, then to the area and its first checkpoint, at quality 1.
            for (const std::string& line :
                 {std::string("seconds 7"), "pref set text Area" + std::to_string(idArea) + "Unlock OK",
                  "call GameManager.MoveToArea " + std::to_string(idArea), std::string("seconds 9"),
                  std::string("pref set int Quality 1"), std::string("call Setting.LoadQualitySetting"),
                  std::string("seconds 1")}) {
                script.Execute(line, &answer);
            }
            for (auto _ : state) session.engine->Frame(1.0 / 60.0);
            const engine::RenderStats& s = window->renderStats();
            state.counters["draw_calls"] = s.drawCalls;
            state.counters["objects"] = s.meshRenderers;
            state.counters["drawn"] = s.instancesDrawn;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_RenderAreaAtQuality1)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

}  // namespace
