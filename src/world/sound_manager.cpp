/*
 * Plays the interface sounds in two ways. Clicks look up a clip by name and play it on the
 * manager's own audio source, while the other effects spawn a short-lived copy of a template
 * object. The mute flag on that one source governs both, since each new copy takes it over. Awake
 * settles which manager survives scene loads before any sound goes through Instance.
 */
#include "world/sound_manager.h"

#include "platform/audio.h"
#include "platform/engine.h"

namespace game {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Awake() {
    // The one that is already there wins; this one goes.
    if (!engine().FindObjectsOfType<SoundManager>().empty()) {
        // Keeps PlayClip silent on this object; Instance still points to the earlier manager.
        duplicate_ = true;
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void SoundManager::OnDestroy() {
    // A duplicate going away must not clear the survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayClip(const std::string& name) {
    if (duplicate_) return;
    // Covers a click that arrives before Start has filled the source.
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (!audioSource) return;
    const auto* library = engine().GetService<engine::AudioClipLibrary>();
    // There is one source, so a new click replaces the previous clip; without a library the clip
    // becomes null.
    audioSource->clip = library != nullptr ? library->Find(name) : nullptr;
    audioSource->Play();
}

void SoundManager::PlayClickRight() {
    PlayClip(clickRight);
}
void SoundManager::PlayClickWrong() {
    PlayClip(clickWrong);
}

void SoundManager::PlayCopy(const engine::ObjectRef& original) {
    if (!original) return;
    engine::GameObject& copy = engine().Instantiate(*original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // The copy sounds through its own source, so the mute is carried over here, once, at creation;
    // a later Mute doesn't reach it.
    if (audioSource && audioSource->mute) {
        if (auto* source = copy.GetComponent<engine::AudioSource>()) source->mute = true;
    }
    // The delayed removal keeps copies from piling up.
    engine().Destroy(copy, 1.0f);
}

void SoundManager::Mute() {
    if (audioSource) audioSource->mute = true;
}

void SoundManager::Normal() {
    if (audioSource) audioSource->mute = false;
}

void SoundManager::Reflect(engine::Reflector& r) {
    r.Field("audioSource", audioSource);
    r.Field("clickRight", clickRight);
    r.Field("clickWrong", clickWrong);
    r.Field("soundJump", soundJump);
    r.Field("soundGunHit", soundGunHit);
    r.Field("soundCoin", soundCoin);
    r.Field("soundShake", soundShake);
}

void SoundManager::BindOperations(engine::Operations& ops) {
    ops.Bind("SoundManager.PlayClickRight", &SoundManager::PlayClickRight);
    ops.Bind("SoundManager.PlayClickWrong", &SoundManager::PlayClickWrong);
    ops.Bind("SoundManager.PlaySoundJump", &SoundManager::PlaySoundJump);
    ops.Bind("SoundManager.PlaySoundGunHit", &SoundManager::PlaySoundGunHit);
    ops.Bind("SoundManager.PlaySoundCoin", &SoundManager::PlaySoundCoin);
    ops.Bind("SoundManager.PlaySoundShake", &SoundManager::PlaySoundShake);
    ops.Bind("SoundManager.Mute", &SoundManager::Mute);
    ops.Bind("SoundManager.Normal", &SoundManager::Normal);
}

}  // namespace game
