// What the engine itself costs per frame: behaviour updates and routine resumes.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

class Ticker : public engine::BehaviourOf<Ticker> {
public:
    static constexpr const char* kTypeName = "Ticker";
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public engine::BehaviourOf<Waiter> {
public:
    static constexpr const char* kTypeName = "Waiter";
    int resumes = 0;
    engine::Routine Loop() {
        for (;;) {
            ++resumes;
            co_await engine::NextFrame{};
        }
    }
};

// Cost of one frame with N behaviours whose Update does almost nothing; the per-behaviour figure is
// the frame time divided by N (reported as the "per_behaviour" counter, in ns).
void BM_FrameWithBehaviours(benchmark::State& state) {
    engine::Engine e;
    const auto n = static_cast<int>(state.range(0));
    engine::GameObject& root = e.CreateObject("root");
    for (int i = 0; i < n; ++i) e.CreateObject("t", &root).AddComponent<Ticker>();
    e.Frame(0.001);
    for (auto _ : state) e.Frame(0.001);  // a short frame: no physics step in most frames
    if (n == 0) return;
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(0)->Arg(10000);

// Cost of resuming N routines that wait for the next frame.
void BM_RoutineResumes(benchmark::State& state) {
    engine::Engine e;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& w = e.CreateObject("w").AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    e.Frame(0.001);
    for (auto _ : state) e.Frame(0.001);
    state.counters["per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumes)->Arg(1000);

}  // namespace
