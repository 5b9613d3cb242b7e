// Gamepads through SDL's game controller interface, turned into the engine's generic gamepad input
// (`Input::GetGamepadButton`, `Input::gamepadStick`): pads plugged in before or while the game runs
// are opened when SDL reports them (SDL_CONTROLLERDEVICEADDED) and closed when they go
// (SDL_CONTROLLERDEVICEREMOVED); the last pad to go lets every button go and the stick back to rest.
//
//   auto pads = engine::GamepadService::Create(engine, &error);  // registers itself with the engine
//
// It works with or without a window: the controller events are caught as SDL raises them (an event
// watch), so whoever empties SDL's queue, the window or this service, none is lost. Events are
// applied at the start of the next frame, like the window's keys.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"

namespace engine {

class GamepadService : public EngineService {
public:
    ~GamepadService() override = default;
    // How many pads are open now.
    virtual int connected() const = 0;

    // Starts SDL's game controller support and registers with `engine` (until destroyed, which must
    // be before the engine goes). Null, with the reason in `error`, when SDL cannot start it.
    static std::unique_ptr<GamepadService> Create(Engine& engine, std::string* error = nullptr);
};

}  // namespace engine
