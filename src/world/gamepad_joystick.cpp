/*
 * Update turns the stick into an override on the joystick each frame, and holding_ remembers it so
 * that an override set elsewhere is never released here.
 */
#include "world/gamepad_joystick.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/ui/dynamic_joystick.h"

namespace game {

void GamepadJoystick::Update() {
    if (!joystick) return;
    const glm::vec2 stick = engine().input().gamepadStick();
    const float length = glm::length(stick);
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    if (length <= zone) {
        if (holding_) joystick->ReleaseOverride();
        holding_ = false;
        return;
    }
    // With a dead zone of 0.2, a stick length of 0.6 gives 0.4 / 0.8 = 0.5; the 0.99 cap keeps the
    // divisor above zero.
    const float tilt = std::min(1.0f, (length - zone) / (1.0f - zone));
    const glm::vec2 value = stick / length * tilt;
    joystick->SetOverride(value.x, value.y);
    holding_ = true;
}

void GamepadJoystick::OnDisable() {
    if (holding_ && joystick) joystick->ReleaseOverride();
    holding_ = false;
}

void GamepadJoystick::Reflect(engine::Reflector& r) {
    r.Field("joystick", joystick);
    r.Field("deadZone", deadZone);
}

}  // namespace game
