// What the renderer pays each frame to know what to draw, in a 200-monster fight in the first
// area with the whole open world loaded. Argument 0: the tree walked every frame, as the renderer
// gathered before it kept lists; 1: the kept lists, gathered again only when the tree changed
// shape, and placed. Only the gather is timed; the frames between run untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/engine.h"
#include "platform/render/draw_lists.h"
#include "platform/render/mesh_renderer.h"
#include "world_fight.h"

namespace {

void BM_GatherInFightOf200Monsters(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    bench::WorldWithFight world("draw-bench", 200);
    if (!world.opened()) {
        state.SkipWithError("no open world");
        return;
    }
    engine::Engine& e = world.engine();
    world.StartTheFight();

    engine::DrawLists lists;
    std::int64_t frames = 0;
    lists.Refresh(e);
    const std::uint64_t gathersBefore = lists.gatherCount();
    for (auto _ : state) {
        e.Frame(1.0 / 60);
        const auto start = std::chrono::steady_clock::now();
        if (!kept) e.TreeChanged();  // as if the tree changed shape every frame
        lists.Refresh(e);
        lists.Place();
        benchmark::DoNotOptimize(lists.meshRenderers().data());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++frames;
    }
    state.counters["meshes"] = static_cast<double>(lists.meshRenderers().size());
    state.counters["walks_per_frame"] =
        static_cast<double>(lists.gatherCount() - gathersBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_GatherInFightOf200Monsters)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Placing what draws in a world that stands still: 100 blocks of 80 props, each a trunk with a
// crown, as the scenery of an island is held; one block moves every frame, as a monster would.
void BM_PlaceAStillWorld(benchmark::State& state) {
    engine::Engine e;
    engine::GameObject& island = e.CreateObject("Island");
    engine::GameObject* moving = nullptr;
    for (int b = 0; b < 100; ++b) {
        engine::GameObject& block = e.CreateObject("Block", &island);
        if (moving == nullptr) moving = &block;
        for (int p = 0; p < 80; ++p) {
            engine::GameObject& prop = e.CreateObject("Prop", &block);
            prop.transform().localPosition = {static_cast<float>(b), 0.0f, static_cast<float>(p)};
            prop.AddComponent<engine::MeshRenderer>();
            engine::GameObject& crown = e.CreateObject("Crown", &prop);
            crown.transform().localPosition = {0.0f, 2.0f, 0.0f};
            crown.AddComponent<engine::MeshRenderer>();
        }
    }
    engine::DrawLists lists;
    lists.Refresh(e);
    lists.Place();
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        moving->transform().localPosition.x = x;
        lists.Place();
        benchmark::DoNotOptimize(lists.WorldOf(static_cast<int>(lists.meshRenderers().size()) - 1));
    }
    state.counters["placed"] = static_cast<double>(lists.meshRenderers().size());
}
BENCHMARK(BM_PlaceAStillWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
