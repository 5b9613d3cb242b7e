// Frame time of the battle effects: the showcase island (as in render_bench) with copies of the
// game's effect and skill templates playing on its meadow, every emitter looping so that the count
// holds still while it is measured. Compare with the zero-copy case of the same run.
//
//   SDL_VIDEODRIVER=offscreen ./monster-isles-bench --benchmark_filter=Effects --benchmark_repetitions=5
//
// With MONSTER_ISLES_SCREENSHOT_DIR set, each case also writes its picture there, to look at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/timed_removal.h"
#include "bench_window.h"
#include "content/effect_templates.h"
#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/render/particle_system.h"
#include "platform/render/showcase_scene.h"
#include "platform/window/window_service.h"

namespace {

struct Placed {
    engine::ObjectRef effect;
    glm::vec3 lift;  // where the template's root goes above the ground spot, as the game hangs it
};

void RenderEffects(benchmark::State& state, int copies) {
    engine::Engine e;
    auto window = bench::OpenBenchWindow(state, e);
    if (!window) return;
    engine::ShowcaseOptions showcase;
    showcase.objects = 300;
    engine::BuildShowcase(e, showcase);
    auto& rs = e.renderSettings();
    rs.fog = true;
    rs.shadows = engine::ShadowMode::Soft;
    rs.shadowResolution = engine::ShadowResolution::Low;
    rs.antiAliasing = 0;

    // The hit effects hang where the pool puts them (an anchor's offset above its anchor), the one-off
    // effects over the head, the skills on the ground.
    const game::EffectTemplates t = game::BuildEffectTemplates(e, game::EffectComponentTypes());
    const std::vector<Placed> kinds = {
        {t.hitEffect, {0, 2.0f, 1.0f}},  {t.criticalEffect, {0, 4.0f, 0}}, {t.hitSkillEffect, {0, 3.4f, 0}},
        {t.levelUpEffect, {0, 2.0f, 0}}, {t.evolveEffect, {0, 2.0f, 0}},   {t.healingSkill, {0, 2.0f, 0}},
        {t.fireSkill, {0, 0, 0}},        {t.waterSkill, {0, 0, 0}},        {t.electricSkill, {0, 0, 0}},
        {t.groundSkill, {0, 0, 0}},      {t.natureSkill, {0, 0, 0}},
    };
    // The meadow in front of the camera, where the island's player stands.
    const engine::GameObject* player = e.FindObjectByName("Player");
    const float ground = player != nullptr ? player->transform().position().y : 0.0f;
    int emitters = 0;
    for (int i = 0; i < copies; ++i) {
        const Placed& kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
        // Six to a row.
        const int rowIndex = i / 6;
        const float column = static_cast<float>(i % 6) - 2.5f;
        const float row = static_cast<float>(rowIndex);
        const glm::vec3 spot(column * 4.0f, ground, 2.0f + row * 4.0f);
        engine::GameObject& o = e.Instantiate(*kind.effect, spot + kind.lift, glm::quat(1, 0, 0, 0));
        if (auto* removal = o.GetComponent<game::TimedRemoval>()) removal->lifetime = 1e6f;
        for (auto* ps : o.GetComponentsInChildren<engine::ParticleSystem>(true)) {
            ps->looping = true;
            ps->duration = std::max(ps->duration, 0.6f);
            ++emitters;
        }
    }
    for (int i = 0; i < 40; ++i) e.Frame(1.0 / 60.0);  // every effect well into its play
    if (const char* dir = std::getenv("MONSTER_ISLES_SCREENSHOT_DIR")) {
        window->Screenshot(std::string(dir) + "/effects_" + std::to_string(copies) + ".png");
    }
    for (auto _ : state) e.Frame(1.0 / 60.0);
    const engine::RenderStats& s = window->renderStats();
    state.counters["emitters"] = emitters;
    state.counters["particles"] = s.particles;
    state.counters["draw_calls"] = s.drawCalls;
}

void BM_RenderEffectsNone(benchmark::State& state) {
    RenderEffects(state, 0);
}
void BM_RenderEffectsOneOfEach(benchmark::State& state) {
    RenderEffects(state, 11);
}
void BM_RenderEffectsLongFight(benchmark::State& state) {
    RenderEffects(state, 44);
}

BENCHMARK(BM_RenderEffectsNone)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderEffectsOneOfEach)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_RenderEffectsLongFight)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
