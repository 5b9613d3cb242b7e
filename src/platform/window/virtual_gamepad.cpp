/*
 * Attaches a software controller to SDL's joystick subsystem and feeds it axis and button values,
 * which SDL then reports like those of a real pad. Plug starts the subsystem, attaches the device
 * and opens it; from then on joystick_ is the mark of being plugged in, and SetStick and SetButton
 * do nothing while it is null. A failed Plug undoes the steps already taken, and Unplug gives
 * everything back, so the pad can be plugged in again.
 */
#include "platform/window/virtual_gamepad.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>  // Required for: virtual joysticks

namespace engine::injected {

namespace {

SDL_GameControllerButton SdlButton(GamepadButton button) {
    switch (button) {
        case GamepadButton::A:
            return SDL_CONTROLLER_BUTTON_A;
        case GamepadButton::B:
            return SDL_CONTROLLER_BUTTON_B;
        case GamepadButton::X:
            return SDL_CONTROLLER_BUTTON_X;
        case GamepadButton::Y:
            return SDL_CONTROLLER_BUTTON_Y;
        case GamepadButton::LeftShoulder:
            return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case GamepadButton::RightShoulder:
            return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case GamepadButton::Back:
            return SDL_CONTROLLER_BUTTON_BACK;
        case GamepadButton::Start:
            return SDL_CONTROLLER_BUTTON_START;
        case GamepadButton::Count:
            break;
    }
    // Count is no real button; it ends here as INVALID, which SetButton ignores.
    return SDL_CONTROLLER_BUTTON_INVALID;
}

Sint16 RawAxis(float value) {
    // The clamp comes first because a larger value would not fit a Sint16. Scaling by 32767 keeps
    // both directions equal: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

SDL_Joystick* Stick(void* joystick) {
    return static_cast<SDL_Joystick*>(joystick);
}

}  // namespace

bool VirtualGamepad::Plug(std::string* error) {
    // A second start of the subsystem would need a second quit, and Unplug makes only one.
    if (joystick_ != nullptr) return true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        if (error != nullptr) *error = std::string("no joysticks: ") + SDL_GetError();
        return false;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Monster Isles virtual pad";
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex_ < 0) {
        if (error != nullptr) *error = std::string("no virtual pad: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    joystick_ = SDL_JoystickOpen(deviceIndex_);
    if (joystick_ == nullptr) {
        if (error != nullptr) *error = std::string("the virtual pad does not open: ") + SDL_GetError();
        SDL_JoystickDetachVirtual(deviceIndex_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    return true;
}

void VirtualGamepad::Unplug() {
    if (joystick_ == nullptr) return;
    // The instance id has to be read while the joystick is still open; it is the only handle left
    // for finding the device after the close.
    const SDL_JoystickID id = SDL_JoystickInstanceID(Stick(joystick_));
    SDL_JoystickClose(Stick(joystick_));
    joystick_ = nullptr;
    // The device index may have moved since the pad was plugged in: find it by its instance.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualGamepad::SetStick(glm::vec2 stick) {
    if (joystick_ == nullptr) return;
    SDL_JoystickSetVirtualAxis(Stick(joystick_), SDL_CONTROLLER_AXIS_LEFTX, RawAxis(stick.x));
    // SDL's y grows downwards.
    SDL_JoystickSetVirtualAxis(Stick(joystick_), SDL_CONTROLLER_AXIS_LEFTY, RawAxis(-stick.y));
}

void VirtualGamepad::SetButton(GamepadButton button, bool down) {
    const SDL_GameControllerButton b = SdlButton(button);
    if (joystick_ == nullptr || b == SDL_CONTROLLER_BUTTON_INVALID) return;
    SDL_JoystickSetVirtualButton(Stick(joystick_), b, down ? SDL_PRESSED : SDL_RELEASED);
}

}  // namespace engine::injected
