// A gamepad's left stick walks the character: it holds the on-screen joystick with the stick's
// direction, as a finger would, so the character turns and runs exactly as with touch. Inside the
// dead zone (a radius, in stick units) the stick is at rest and lets the joystick go; beyond it
// the length grows from 0 at the dead zone's edge to 1 at full tilt, so a resting pad's drift
// never walks. A joystick held by a finger or the runner is left to them while the stick rests.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class DynamicJoystick;
}

namespace game {

class GamepadJoystick final : public engine::BehaviourOf<GamepadJoystick> {
public:
    static constexpr const char* kTypeName = "GamepadJoystick";

    engine::Ref<engine::DynamicJoystick> joystick;  // the on-screen movement joystick
    float deadZone = 0.2f;

    void Update() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

private:
    bool holding_ = false;  // whether the stick holds the joystick now
};

}  // namespace game
