#include "platform/window/gamepad_service.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <SDL.h>  // Required for: the game controller interface and its events

namespace engine {

namespace {

bool MapButton(Uint8 button, GamepadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        default:
            return false;
    }
}

// An axis as SDL gives it (-32768..32767) in [-1, 1].
float AxisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

bool IsControllerEvent(Uint32 type) {
    return type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERDEVICEREMAPPED;
}

class SdlGamepadService final : public GamepadService {
public:
    explicit SdlGamepadService(Engine& engine) : engine_(engine) {}

    ~SdlGamepadService() override {
        if (!started_) return;
        engine_.RemoveService(this);
        SDL_DelEventWatch(&SdlGamepadService::Watch, this);
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        pads_.clear();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool Start(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            if (error != nullptr) *error = std::string("no game controller support: ") + SDL_GetError();
            return false;
        }
        started_ = true;
        SDL_AddEventWatch(&SdlGamepadService::Watch, this);
        // Pads already plugged in are reported as added ones; so are those that come later.
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
            if (SDL_IsGameController(i) == SDL_TRUE) Open(i);
        }
        engine_.AddService(this);
        return true;
    }

    int connected() const override { return static_cast<int>(pads_.size()); }

    void BeginFrame(Engine& engine) override {
        // Without a window nobody else asks SDL for its events, and with one this costs nothing.
        SDL_PumpEvents();
        // Joystick and controller events are this service's alone: emptied here so that a run
        // without a window does not fill SDL's queue with them.
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED);
        std::vector<SDL_Event> events;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            events.swap(pending_);
        }
        for (const SDL_Event& e : events) Handle(engine.input(), e);
        engine.input().SetGamepadCount(connected());
    }

private:
    // Called by SDL as each event is raised (on the thread that raises it).
    static int Watch(void* self, SDL_Event* e) {
        if (IsControllerEvent(e->type)) {
            auto* service = static_cast<SdlGamepadService*>(self);
            const std::lock_guard<std::mutex> lock(service->mutex_);
            service->pending_.push_back(*e);
        }
        return 1;
    }

    void Open(int deviceIndex) {
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (pad == nullptr) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id) != 0) {
            // Opened already (it was there at the start and then reported): one hold is enough.
            SDL_GameControllerClose(pad);
            return;
        }
        pads_[id] = pad;
    }

    void Handle(Input& input, const SDL_Event& e) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                Open(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                const auto it = pads_.find(e.cdevice.which);
                if (it == pads_.end()) break;
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                if (pads_.empty()) {
                    // No pad holds anything any more.
                    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                        input.SetGamepadButton(static_cast<GamepadButton>(b), false);
                    input.SetGamepadStick(glm::vec2(0.0f));
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                if (pads_.count(e.caxis.which) == 0) break;
                glm::vec2 stick = input.gamepadStick();
                // SDL's y grows downwards; the engine's grows up, like the screen's.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = AxisValue(e.caxis.value);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -AxisValue(e.caxis.value);
                input.SetGamepadStick(stick);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton button{};
                if (pads_.count(e.cbutton.which) == 0 || !MapButton(e.cbutton.button, button)) break;
                input.SetGamepadButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default:
                break;
        }
    }

    Engine& engine_;
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::mutex mutex_;
    std::vector<SDL_Event> pending_;
};

}  // namespace

std::unique_ptr<GamepadService> GamepadService::Create(Engine& engine, std::string* error) {
    auto service = std::make_unique<SdlGamepadService>(engine);
    if (!service->Start(error)) return nullptr;
    return service;
}

}  // namespace engine
