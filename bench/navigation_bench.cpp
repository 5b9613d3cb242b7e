// Navigation costs: building the mesh of a 200 × 200 area, and one crowd step with 60 agents.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "world_scene.h"

namespace {

// Arguments: build threads (0 = one per core), cell size in centimetres, tile size in cells.
void BM_NavMeshBuild200x200With60Obstacles(benchmark::State& state) {
    engine::Engine e;
    engine::NavMeshBuildSettings settings;
    settings.threads = static_cast<int>(state.range(0));
    // The argument is an integer in centimetres, so 50 becomes a cell of 0.5 units and 30 one of
    // 0.3.
    settings.cellSize = static_cast<float>(state.range(1)) / 100.0f;
    settings.tileSize = static_cast<int>(state.range(2));
    // Without this, iterations after the first could take a stored mesh and the build itself would
    // go untimed.
    settings.reuseCachedMeshes = false;
    auto& nav = engine::NavigationWorld::Install(e, settings);
    bench::BuildArea(e);
    for (auto _ : state) {
        if (!nav.BuildNavMesh()) state.SkipWithError("no mesh");
    }
    state.counters["tiles"] = nav.tileCount();
    // Runs after the timed loop, so it adds nothing to the benchmark's time. The first build with
    // reuse on leaves a mesh that the second can take up; only the second one's duration is
    // reported.
    state.counters["cached_ms"] = [&] {
        nav.settings().reuseCachedMeshes = true;
        nav.BuildNavMesh();
        nav.BuildNavMesh();
        return nav.lastBuildMilliseconds();
    }();
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuild200x200With60Obstacles)
    ->Args({1, 50, 64})
    ->Args({2, 50, 64})
    ->Args({0, 50, 64})
    ->Args({1, 30, 64})
    ->Args({0, 30, 64})
    ->Unit(benchmark::kMillisecond);

void BM_CrowdStep60Agents(benchmark::State& state) {
    engine::Engine e;
    auto& nav = engine::NavigationWorld::Install(e);
    auto& field = bench::BuildArea(e);
    // The area has to stand before this call, since the mesh is made from what the scene holds.
    nav.BuildNavMesh();
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 60; ++i) {
        engine::GameObject& o = e.CreateObject("Monster");
        // Ten to a row.
        const int column = i % 10;
        const int row = i / 10;
        // Columns run from x = -60 to 48, and the six rows below from z = -40 to 35.
        const float x = -60.0f + 12.0f * static_cast<float>(column);
        const float z = -40.0f + 15.0f * static_cast<float>(row);
        o.transform().SetPosition({x, field.HeightAt({x, 0, z}).value_or(0.0f), z});
        auto& agent = o.AddComponent<engine::NavMeshAgent>();
        agent.speed = 6.0f;
        // The goal is the start mirrored through the origin: the first agent walks from (-60, -40)
        // to (60, 40), so the paths cross in the middle.
        agent.SetDestination({-x, 0, -z});
        agents.push_back(&agent);
    }
    int step = 0;
    for (auto _ : state) {
        // Stepping the navigation alone, not a whole engine frame, keeps other work out of the
        // figure.
        nav.PhysicsStep(e, 0.02f);
        // Turn back those that arrived, so the crowd keeps walking.
        if (++step % 50 == 0) {
            // At 0.02 s a step this look comes once per simulated second.
            for (auto* a : agents) {
                if (!a->hasPath()) a->SetDestination(-a->transform().position());
            }
        }
    }
}
BENCHMARK(BM_CrowdStep60Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
