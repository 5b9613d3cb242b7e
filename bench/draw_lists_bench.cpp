// What the renderer pays each frame to know what to draw, in a 200-monster fight in the first
// area with the whole open world loaded. Argument 0: the tree walked every frame, as the renderer
// gathered before it kept lists; 1: the kept lists, gathered again only when the tree changed
// shape, and placed. Only the gather is timed; the frames between run untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/render/draw_lists.h"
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
    const std::vector<game::Animal*>& all = world.monsters();
    e.Frame(1.0 / 60);
    for (game::Animal* a : all) {
        a->hp = a->maxHP = 1000000;  // nobody falls, so the fight lasts
        a->isDeath = false;
        a->atk = 10;
        a->status = game::Animal::Status::Battle;
    }
    for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);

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
