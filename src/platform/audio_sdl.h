// Sound through SDL2: the voices are mixed (audio_mixer.h) into the sound card's stream, 44.1 kHz
// float stereo. Sound is optional: on a machine without a sound card opening fails, the game is told
// so in the log and keeps the silent device. SDL_AUDIODRIVER picks the driver ("dummy" plays
// nothing, "disk" writes the mixed samples to the file named by SDL_DISKAUDIOFILE).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio.h"

namespace engine {

class Log;

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    using AudioDevice::Start;
    // Frames handed to the sound card so far (grows on the sound card's thread).
    virtual std::int64_t framesMixed() const = 0;
};

// Opens the default output device, or returns null (with a line in the log) when there is none.
std::unique_ptr<SdlAudioDevice> CreateSdlAudioDevice(Log& log);

}  // namespace engine
