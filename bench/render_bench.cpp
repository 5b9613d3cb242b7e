// Frame time of the real renderer, software-rendered off screen: the showcase island (about 300
// shadow-casting objects, fog, the HUD-like canvas) at the portrait window size 540 x 960.
//
//   SDL_VIDEODRIVER=offscreen ./monster-isles-bench --benchmark_filter=Render --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_window.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/showcase_scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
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

// A team-panel preview on top of the island at quality 1: a camera far below it drawing a
// 15-part model on its own layer into a 512 x 512 texture, shown by a RawImage on the HUD. The same
// scene with the preview camera off is timed first in the same process: "ratio" is the frame time
// with the preview over the frame time without it, "preview_ms" the difference.
void BM_RenderIslandWithPreview(benchmark::State& state) {
    constexpr int kPreviewLayer = 8;
    engine::Engine e;
    auto window = bench::OpenBenchWindow(state, e);
    if (!window) return;
    const engine::Showcase island = engine::BuildShowcase(e, {});
    island.camera->GetComponent<engine::Camera>()->cullingMask = ~(1 << kPreviewLayer);
    auto& rs = e.renderSettings();
    rs.fog = true;
    rs.shadows = engine::ShadowMode::Soft;
    rs.shadowResolution = engine::ShadowResolution::Low;
    rs.antiAliasing = 0;
    rs.post.ambientOcclusion = false;
    rs.post.vignette = false;
    rs.post.bloom = false;

    const glm::vec3 rig(500, -300, 500);
    engine::GameObject& cameraObject = e.CreateObject("PreviewCamera");
    cameraObject.transform().localPosition = rig + glm::vec3(0, 1.25f, 3.8f);
    cameraObject.transform().LookAt(rig + glm::vec3(0, 0.9f, 0));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.focalLength = 35;
    camera.cullingMask = 1 << kPreviewLayer;
    camera.targetTexture = "preview";
    camera.targetWidth = camera.targetHeight = 512;
    engine::GameObject& model = e.CreateObject("Model");
    model.transform().localPosition = rig;
    model.SetLayer(kPreviewLayer);
    for (int i = 0; i < 15; ++i) {
        engine::GameObject& part = e.CreateObject("Part" + std::to_string(i), &model);
        part.SetLayer(kPreviewLayer);
        // Five parts a row, three rows.
        const int row = i / 5;
        const int column = i % 5;
        part.transform().localPosition = {0.15f * static_cast<float>(column - 2),
                                          0.3f + 0.3f * static_cast<float>(row), 0};
        auto& mr = part.AddComponent<engine::MeshRenderer>();
        mr.shape = i % 3 == 0 ? engine::MeshShape::Capsule : engine::MeshShape::Sphere;
        mr.size = glm::vec3(0.35f);
        mr.color = {0.8f, 0.3f, 0.2f, 1};
    }
    engine::GameObject& spot = e.CreateObject("Preview", island.hud);
    auto& rt = spot.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {600, 600};
    spot.AddComponent<engine::RawImage>().texture = "preview";

    // The baseline: the same frames with the preview camera off.
    cameraObject.SetActive(false);
    for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60.0);
    constexpr int kBaselineFrames = 60;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBaselineFrames; ++i) e.Frame(1.0 / 60.0);
    const double baseline =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kBaselineFrames;

    cameraObject.SetActive(true);
    for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60.0);
    const auto timed = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        e.Frame(1.0 / 60.0);
        ++frames;
    }
    const double withPreview =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - timed).count() /
        static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["baseline_ms"] = baseline * 1e3;
    state.counters["preview_ms"] = (withPreview - baseline) * 1e3;
    state.counters["ratio"] = withPreview / baseline;
    state.counters["render_textures"] = window->renderStats().renderTextures;
}

BENCHMARK(BM_RenderIslandQuality1)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderIslandQuality4)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderIslandWideView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderBigIsland)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderIslandWithPreview)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderBigIslandWideView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
