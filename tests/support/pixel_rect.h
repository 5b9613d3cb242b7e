// Where an interface element lands on the screen, in pixels, as the render tests look it up in a
// screenshot.
#pragma once

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/layout.h"

namespace testing_support {

// The element's pixel rectangle (x0, y0, x1, y1), counted from the bottom left of the screen.
inline glm::vec4 PixelRectFromBottom(engine::Engine& e, const engine::GameObject& o) {
    const glm::vec2 screen(e.screen().width, e.screen().height);
    const engine::UiLayout l = engine::ComputeLayout(o, engine::CanvasSize(screen));
    const float s = engine::CanvasScale(screen);
    const glm::vec2 a = l.CanvasPoint(l.localMin) * s;
    const glm::vec2 b = l.CanvasPoint(l.localMax) * s;
    return {a, b};
}

}  // namespace testing_support
