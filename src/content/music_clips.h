// The background tunes and the footstep loop: short loops the game synthesises itself, one tune
// per island theme and one for the stadium.
#pragma once

#include <string>

namespace engine {
class AudioClipLibrary;
}

namespace game {

// The tune of area `idArea` (0..5): meadow, autumn forest, desert, snow, volcanic, twilight.
std::string MusicClipOfArea(int idArea);
inline constexpr const char* kMusicStadium = "music_stadium";
inline constexpr const char* kFootstepsClip = "footsteps";

// Adds the six island tunes, the stadium tune and the footstep loop.
void AddGameMusicClips(engine::AudioClipLibrary& library);

}  // namespace game
