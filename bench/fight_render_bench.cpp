// A fight in the open world of the first area as the player sees it, software-rendered off screen at
// the portrait window size 540 x 960 with the game's quality level 1: the frame time with every
// frame finished, the draw calls and the instances drawn. The argument is the number of fighting
// monsters, half on each side.
//
//   SDL_VIDEODRIVER=offscreen ./monster-isles-bench --benchmark_filter=RenderFight
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/script_protocol.h"
#include "bench_window.h"
#include "platform/render/draw_lists.h"
#include "world_fight.h"

namespace {

void BM_RenderFightAtQuality1(benchmark::State& state) {
    bench::WorldWithFight world("fight-render-bench", static_cast<int>(state.range(0)));
    if (!world.opened()) {
        state.SkipWithError("no open world");
        return;
    }
    engine::Engine& e = world.engine();
    auto window = bench::OpenBenchWindow(state, e);
    if (!window) return;
    app::ScriptProtocol script(e, 1.0 / 60.0, nullptr);
    std::string answer;
    for (const char* line : {"pref set int Quality 1", "call Setting.LoadQualitySetting"})
        script.Execute(line, &answer);
    world.StartTheFight();
    const engine::DrawLists* lists = e.GetService<engine::DrawLists>();
    const std::uint64_t gathersBefore = lists != nullptr ? lists->gatherCount() : 0;
    for (auto _ : state) e.Frame(1.0 / 60.0);
    // How often the draw lists walked the whole tree again: once a frame would be the tree's shape
    // changing every frame.
    if (lists != nullptr)
        state.counters["tree_walks"] = benchmark::Counter(
            static_cast<double>(lists->gatherCount() - gathersBefore), benchmark::Counter::kAvgIterations);
    const engine::RenderStats& s = window->renderStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["drawn"] = s.instancesDrawn;
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["scene_tris"] = s.sceneTriangles;
    state.counters["scene_verts"] = s.sceneVertices;
    state.counters["shadow_tris"] = s.shadowTriangles;
    state.counters["shadow_verts"] = s.shadowVertices;
    state.counters["ui_quads"] = s.uiQuads;
}
BENCHMARK(BM_RenderFightAtQuality1)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

}  // namespace
