// The open world as a player has it: how long an area's navigation mesh takes to build when the area
// loads, and what one frame of the world costs headless (engine plus game code).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/game_session.h"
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

}  // namespace
