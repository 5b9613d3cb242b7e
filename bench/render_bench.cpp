// Frame time of the real renderer, software-rendered off screen: the showcase island (about 300
// shadow-casting objects, fog, the HUD-like canvas) at the portrait window size 540 x 960.
//
//   SDL_VIDEODRIVER=offscreen ./monster-isles-bench --benchmark_filter=Render --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench_window.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/showcase_scene.h"
#include "platform/window/window_service.h"

namespace {

struct Quality {
    int samples;
    bool effects;
    bool wide = false;  // pull the camera back until the whole island, all its objects, is in view
};

void RenderShowcase(benchmark::State& state, int objects, Quality quality) {
    engine::Engine e;
    auto window = bench::OpenBenchWindow(state, e);
    if (!window) return;
    engine::ShowcaseOptions showcase;
    showcase.objects = objects;
    const engine::Showcase island = engine::BuildShowcase(e, showcase);
    if (quality.wide) {
        island.camera->transform().localPosition = {0, 62, -58};
        island.camera->transform().LookAt({0, 0, 4});
        island.camera->GetComponent<engine::Camera>()->focalLength = 24.0f;
    }
    auto& rs = e.renderSettings();
    rs.fog = true;
    rs.shadows = engine::ShadowMode::Soft;  // the game's "all shadows"
    rs.shadowResolution = quality.effects ? engine::ShadowResolution::Medium : engine::ShadowResolution::Low;
    rs.antiAliasing = quality.samples;
    rs.post.ambientOcclusion = quality.effects;
    rs.post.vignette = quality.effects;
    rs.post.bloom = quality.effects;
    e.Frame(1.0 / 60.0);
    state.counters["first_frame_ms"] = window->TimeToFirstFrame() * 1e3;
    for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60.0);  // warm the caches
    for (auto _ : state) e.Frame(1.0 / 60.0);
    const engine::RenderStats& s = window->renderStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["objects"] = s.meshRenderers;
    state.counters["drawn"] = s.instancesDrawn;
    state.counters["shadow_casters"] = s.shadowCasters;
}

void BM_RenderIslandQuality1(benchmark::State& state) {
    RenderShowcase(state, 300, {0, false});
}
void BM_RenderIslandQuality4(benchmark::State& state) {
    RenderShowcase(state, 300, {4, true});
}
void BM_RenderIslandWideView(benchmark::State& state) {
    RenderShowcase(state, 300, {0, false, true});
}
void BM_RenderBigIsland(benchmark::State& state) {
    RenderShowcase(state, 2000, {0, false});
}
void BM_RenderBigIslandWideView(benchmark::State& state) {
    RenderShowcase(state, 2000, {0, false, true});
}

BENCHMARK(BM_RenderIslandQuality1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderIslandQuality4)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderIslandWideView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderBigIsland)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderBigIslandWideView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
