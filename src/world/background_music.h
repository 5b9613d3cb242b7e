// The quiet tune under the game: the island's own while walking its areas, the stadium's in a match.
// It follows the current area as it changes; the settings' sound switch and volume reach it through
// the listener volume, as they reach every sound.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class BackgroundMusic final : public engine::BehaviourOf<BackgroundMusic> {
public:
    static constexpr const char* kTypeName = "BackgroundMusic";

    engine::Ref<engine::AudioSource> audioSource;  // a looping source of this object
    bool isForStadium = false;
    std::string tempMusic;  // the tune playing

    // The tune this scene wants now.
    std::string ReturnMusic() const;

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Play(const std::string& name);
};

}  // namespace game
