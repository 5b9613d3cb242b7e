// The game's sounds, made by the game itself so that it ships no sound files.
#pragma once

namespace engine {
class AudioClipLibrary;
}

namespace game {

// Adds "click_right", "click_wrong", "jump", "gun_hit", "coin" and "catch_shake", and the music.
void AddGameSoundClips(engine::AudioClipLibrary& library);

}  // namespace game
