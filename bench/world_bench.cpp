// The open world as a player has it: how long an area's navigation mesh takes to build when the area
// loads, what one frame of the world costs headless (engine plus game code), and the frames of the
// start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/game_session.h"
#include "bench_window.h"
#include "platform/navigation/navigation_world.h"
#include "platform/preference_store.h"

namespace {

struct World {
    std::filesystem::path dir;
    app::GameSession session;

    explicit World(int idArea) {
        dir = std::filesystem::temp_directory_path() /
              ("monster-isles-bench-" + std::to_string(::getpid()) + "-" + std::to_string(idArea));
        std::filesystem::remove_all(dir);
        {
            engine::Log log;
            log.SetEcho(false);
            engine::PreferenceStore::Open(dir, log)->WriteInt("AreaID", idArea);
        }
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        session = app::StartGameSession(options);
        session.engine->log().SetEcho(false);
        const std::string area = "Area" + std::to_string(idArea + 1);
        for (int i = 0; i < 900 && session.engine->FindObjectByName(area) == nullptr; ++i)
            session.engine->Frame(1.0 / 60);
        session.engine->Frame(1.0 / 60);
    }
    ~World() {
        session.engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void BM_AreaNavMeshBuild(benchmark::State& state) {
    double ms = 0;
    for (auto _ : state) {
        World world(static_cast<int>(state.range(0)));
        const auto* nav = world.session.engine->GetService<engine::NavigationWorld>();
        ms = nav != nullptr ? nav->lastBuildMilliseconds() : -1;
    }
    state.counters["navmesh_ms"] = ms;
}
BENCHMARK(BM_AreaNavMeshBuild)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WorldFrame(benchmark::State& state) {
    World world(0);
    for (auto _ : state) world.session.engine->Frame(1.0 / 60);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

// From the first frame to the open world, each frame's own time, as a player would see the start:
// the logo, the fade and the area's load. "worst_ms" is the dearest frame after the first,
// "worst_frame" which frame that was, "second_ms" the next dearest, "over_50ms" how many frames after
// the first took longer than 50 ms, "worst_cpu_ms" the most time the game's own thread spent on a
// frame after the first (what a loaded machine inflates least). Rendered, each frame is drawn off
// screen and finished before the clock stops. With MONSTER_ISLES_START_TRACE=FILE the last run's
// frames are written there, one line each: frame number, game-thread ms, wall ms and the scenes loaded.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void StartUpFrames(benchmark::State& state, bool rendered) {
    std::vector<double> frames;
    std::vector<double> cpu;
    std::vector<std::string> scenes;
    for (auto _ : state) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("monster-isles-start-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        app::Options options;
        options.headless = true;
        options.dataDir = dir;
        {
            app::GameSession session = app::StartGameSession(options);
            session.engine->log().SetEcho(false);
            std::unique_ptr<engine::WindowService> window;
            if (rendered) {
                window = bench::OpenBenchWindow(state, *session.engine);
                if (!window) return;
            }
            frames.clear();
            cpu.clear();
            scenes.clear();
            for (int i = 0; i < 600; ++i) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = ThreadMilliseconds();
                session.engine->Frame(1.0 / 60);
                cpu.push_back(ThreadMilliseconds() - cpuStart);
                frames.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
                std::string names;
                for (const std::string& name : session.engine->LoadedSceneNames()) names += " " + name;
                scenes.push_back(std::move(names));
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    if (const char* trace = std::getenv("MONSTER_ISLES_START_TRACE"); trace != nullptr && *trace != '\0') {
        if (std::FILE* out = std::fopen(trace, "w")) {
            for (std::size_t i = 0; i < frames.size(); ++i)
                std::fprintf(out, "%zu %.2f %.2f%s\n", i, cpu[i], frames[i], scenes[i].c_str());
            std::fclose(out);
        }
    }
    std::vector<double> later(frames.begin() + 1, frames.end());
    const auto dearest = std::max_element(later.begin(), later.end());
    state.counters["worst_frame"] = static_cast<double>(dearest - later.begin() + 1);
    std::sort(later.begin(), later.end(), std::greater<>());
    state.counters["worst_cpu_ms"] = *std::max_element(cpu.begin() + 1, cpu.end());
    state.counters["first_ms"] = frames.front();
    state.counters["worst_ms"] = later[0];
    state.counters["second_ms"] = later[1];
    state.counters["over_50ms"] =
        static_cast<double>(std::count_if(later.begin(), later.end(), [](double ms) { return ms > 50.0; }));
}
void BM_StartUpFrames(benchmark::State& state) {
    StartUpFrames(state, false);
}
BENCHMARK(BM_StartUpFrames)->Iterations(3)->Unit(benchmark::kMillisecond);
void BM_StartUpFramesRendered(benchmark::State& state) {
    StartUpFrames(state, true);
}
BENCHMARK(BM_StartUpFramesRendered)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
