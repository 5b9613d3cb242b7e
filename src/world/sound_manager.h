// The game's short interface sounds. One manager lives for the whole run: the first one created
// keeps itself across scene loads, and every later one (each playing scene carries one) removes
// itself.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Operations;
class AudioSource;
}  // namespace engine

namespace game {

class SoundManager final : public engine::BehaviourOf<SoundManager> {
public:
    static constexpr const char* kTypeName = "SoundManager";
    // Binds this class's operations by their names ("SoundManager.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);
    static SoundManager* Instance;

    engine::Ref<engine::AudioSource> audioSource;
    std::string clickRight;  // clip names
    std::string clickWrong;
    engine::ObjectRef soundJump, soundGunHit, soundCoin;  // templates that play on creation
    engine::ObjectRef soundShake;                         // the catching device's rattle

    void PlayClickRight();
    void PlayClickWrong();
    // The click of the run's sound manager, when there is one (tests may run without it).
    static void ClickRight() {
        if (Instance != nullptr) Instance->PlayClickRight();
    }
    void PlaySoundJump() { PlayCopy(soundJump); }
    void PlaySoundGunHit() { PlayCopy(soundGunHit); }
    void PlaySoundCoin() { PlayCopy(soundCoin); }
    void PlaySoundShake() { PlayCopy(soundShake); }
    // The effect sounds of the run's manager, for the game's own moments (a landed hit, gold
    // gained, the device's throw and shakes); nothing when there is no manager.
    static void Jump() {
        if (Instance != nullptr) Instance->PlaySoundJump();
    }
    static void GunHit() {
        if (Instance != nullptr) Instance->PlaySoundGunHit();
    }
    static void Coin() {
        if (Instance != nullptr) Instance->PlaySoundCoin();
    }
    static void Shake() {
        if (Instance != nullptr) Instance->PlaySoundShake();
    }
    void Mute();
    void Normal();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

private:
    void PlayClip(const std::string& name);
    void PlayCopy(const engine::ObjectRef& original);
    bool duplicate_ = false;
};

}  // namespace game
