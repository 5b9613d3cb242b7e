/*
 * Keeps the audio source on the tune the scene wants. Update asks ReturnMusic for a name each
 * frame and calls Play only when it differs from tempMusic.
 */
#include "world/background_music.h"

#include "content/music_clips.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "profile/database.h"

namespace game {

std::string BackgroundMusic::ReturnMusic() const {
    if (isForStadium) return kMusicStadium;
    const Database* db = Database::Instance;
    // Without a profile, or with an area out of range, the wanted name is empty, which Play turns
    // into silence.
    if (db == nullptr) return {};
    const int area = db->ReturnCurrentIDArea();
    if (area < 0 || area >= Database::kAreaCount) return {};
    return MusicClipOfArea(area);
}

void BackgroundMusic::Start() {
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
}

// Change-driven: a new tune starts only when the area (and so the wanted tune) changes.
void BackgroundMusic::Update() {
    const std::string wanted = ReturnMusic();
    if (wanted != tempMusic) Play(wanted);
}

void BackgroundMusic::Play(const std::string& name) {
    // Recorded before the source is checked, so a missing source or clip is not tried again every
    // frame.
    tempMusic = name;
    if (!audioSource) return;
    audioSource->Stop();
    const auto* library = engine().GetService<engine::AudioClipLibrary>();
    audioSource->clipName = name;
    audioSource->clip = library != nullptr && !name.empty() ? library->Find(name) : nullptr;
    audioSource->loop = true;
    if (audioSource->clip) audioSource->Play();
}

void BackgroundMusic::Reflect(engine::Reflector& r) {
    r.Field("audioSource", audioSource);
    r.Field("isForStadium", isForStadium);
    r.Field("tempMusic", tempMusic);
}

}  // namespace game
