// The window the rendering benchmarks draw into: off-screen when there is no display, no vsync, and
// every frame finished on the GPU before the clock stops, so a frame's time is its whole cost.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/window/window_service.h"

namespace bench {

// Empty, with the benchmark marked skipped and the reason given, when no window can be made.
inline std::unique_ptr<engine::WindowService> OpenBenchWindow(benchmark::State& state, engine::Engine& e) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions options;
    options.vsync = false;
    options.finishEachFrame = true;
    std::string error;
    auto window = engine::CreateWindowService(e, options, &error);
    if (!window) state.SkipWithError(("no window: " + error).c_str());
    return window;
}

}  // namespace bench
