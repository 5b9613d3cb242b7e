// The soft footsteps of the player's run: a loop that starts when the run starts and stops when it
// stops. One per playing scene, reached through its `Instance`.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class FootstepLoop final : public engine::BehaviourOf<FootstepLoop> {
public:
    static constexpr const char* kTypeName = "FootstepLoop";
    static FootstepLoop* Instance;

    engine::Ref<engine::AudioSource> audioSource;  // a looping source with the footstep clip
    bool isRunning = false;

    void StartSteps();
    void StopSteps();
    // The running player's calls, when the scene has footsteps.
    static void Running(bool on) {
        if (Instance == nullptr) return;
        if (on) {
            Instance->StartSteps();
        } else {
            Instance->StopSteps();
        }
    }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
