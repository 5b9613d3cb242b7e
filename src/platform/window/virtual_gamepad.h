// A gamepad that exists only in software (SDL's virtual joysticks, seen by SDL as a real game
// controller): plugging it in, moving its stick and pressing its buttons raise the same controller
// events a pad in the USB port would, so the game's gamepad handling can be tested and driven
// without one.
//
//   engine::injected::VirtualGamepad pad;
//   pad.Plug(&error);                  // reported as added at the next frame
//   pad.SetStick({0.0f, 1.0f});        // the left stick pushed fully up
//   pad.SetButton(engine::GamepadButton::B, true);
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/input.h"

namespace engine::injected {

class VirtualGamepad {
public:
    VirtualGamepad() = default;
    ~VirtualGamepad() { Unplug(); }
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // False, with the reason, when SDL has no virtual joysticks to offer.
    bool Plug(std::string* error = nullptr);
    void Unplug();
    bool plugged() const { return joystick_ != nullptr; }

    // The left stick, each axis in [-1, 1], y up (as the engine reads it).
    void SetStick(glm::vec2 stick);
    void SetButton(GamepadButton button, bool down);

private:
    void* joystick_ = nullptr;  // the SDL joystick this pad is
    int deviceIndex_ = -1;
};

}  // namespace engine::injected
