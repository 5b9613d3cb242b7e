// What the pictures the game paints at start-up cost: the logo, the HUD icons and the panels'
// pictures (island views, backgrounds, lock, runes, stars), each painted once per start.
#include <benchmark/benchmark.h>

#include "content/hud_icons.h"
#include "content/logo_picture.h"
#include "content/panel_pictures.h"
#include "platform/engine.h"

namespace {

void BM_PaintLogo(benchmark::State& state) {
    engine::Engine e;
    for (auto _ : state) game::RegisterLogoPicture(e);
}
BENCHMARK(BM_PaintLogo)->Unit(benchmark::kMillisecond);

void BM_PaintHudIcons(benchmark::State& state) {
    engine::Engine e;
    for (auto _ : state) game::RegisterHudIcons(e);
}
BENCHMARK(BM_PaintHudIcons)->Unit(benchmark::kMillisecond);

void BM_PaintPanelPictures(benchmark::State& state) {
    engine::Engine e;
    for (auto _ : state) game::RegisterPanelPictures(e);
}
BENCHMARK(BM_PaintPanelPictures)->Unit(benchmark::kMillisecond);

}  // namespace
