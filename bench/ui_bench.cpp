// Cost of turning a busy screen canvas into quads, once per frame: a HUD-like bar of coin and gem
// counters and buttons, and a few hundred nested name labels of the kind a big fight shows.
//
//   ./monster-isles-bench --benchmark_filter=UiCanvas --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/render/font_atlas.h"
#include "platform/render/sprites.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

engine::GameObject& Element(engine::Engine& e, engine::GameObject& parent, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    engine::GameObject& o = e.CreateObject("E", &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

void Label(engine::GameObject& o, const std::string& text, int fontSize) {
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
}

void UiCanvas(benchmark::State& state) {
    const int labels = static_cast<int>(state.range(0));
    const bool changing = state.range(1) != 0;
    engine::FontAtlas fonts;
    std::string error;
    if (!fonts.Load(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine e;
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The HUD: a top bar with counters, a row of round buttons at the bottom.
    engine::GameObject& bar = Element(e, canvas, {0.5f, 1.0f}, {0, -80}, {1040, 140});
    bar.AddComponent<engine::Image>().sprite = "rounded";
    engine::Text* coins = nullptr;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& slot =
            Element(e, bar, {0.2f + 0.3f * static_cast<float>(i), 0.5f}, {0, 0}, {280, 100});
        slot.AddComponent<engine::Image>().sprite = "rounded";
        engine::GameObject& count = Element(e, slot, {0.5f, 0.5f}, {30, 0}, {200, 90});
        Label(count, "12,345", 48);
        if (i == 0) coins = count.GetComponent<engine::Text>();
    }
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& button =
            Element(e, canvas, {0.1f + 0.2f * static_cast<float>(i), 0.0f}, {0, 120}, {170, 170});
        button.AddComponent<engine::Image>().sprite = "circle";
        Label(Element(e, button, {0.5f, 0.0f}, {0, -20}, {200, 50}), "Team", 34);
    }
    // The fight's labels, each a name over a bar inside a small panel.
    for (int i = 0; i < labels; ++i) {
        const glm::vec2 at{static_cast<float>(i % 10) / 10.0f + 0.05f,
                           static_cast<float>(i / 10 % 20) / 20.0f};
        engine::GameObject& panel = Element(e, canvas, at, {0, 40}, {100, 60});
        panel.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
        engine::GameObject& fill = Element(e, panel, {0.5f, 0.0f}, {0, 8}, {90, 10});
        fill.AddComponent<engine::Image>().fillAmount = 0.7f;
        Label(Element(e, panel, {0.5f, 1.0f}, {0, -20}, {100, 30}),
              "Lv " + std::to_string(i % 50 + 1) + " Monster", 22);
    }
    const engine::Sprites& sprites = engine::Sprites::Of(e);
    const glm::vec2 size{1080.0f, 1920.0f};
    engine::UiDrawList list;
    int frame = 0;
    for (auto _ : state) {
        // One counter ticks each frame, as coins do in a fight.
        if (changing) coins->text = std::to_string(10000 + frame++);
        list.Clear();
        engine::AppendCanvas(canvas, size, nullptr, &fonts, &sprites, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}

}  // namespace

BENCHMARK(UiCanvas)->Args({300, 0})->Args({300, 1})->Unit(benchmark::kMicrosecond);
