#include "ui/show_fps.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/ui/text.h"

namespace game {

void ShowFPS::Update() {
    deltaTime += (engine().time().deltaTime() - deltaTime) * 0.1f;
    if (!fpsText) return;
    const double rate = std::ceil(1.0 / static_cast<double>(deltaTime));
    // With time standing still the smoothed frame time shrinks toward nothing and the rate grows
    // without bound.
    fpsText->text =
        "FPS: " + (std::isfinite(rate) && rate < 1e15 ? std::to_string(static_cast<long long>(rate))
                                                      : std::string("Infinity"));
}

void ShowFPS::Reflect(engine::Reflector& r) {
    r.Field("fpsText", fpsText);
    r.Field("deltaTime", deltaTime);
}

}  // namespace game
