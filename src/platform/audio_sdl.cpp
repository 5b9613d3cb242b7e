/*
 * Opens an SDL audio device whose callback pulls samples from an AudioMixer. The game's calls pass
 * straight through to that mixer while SDL calls Fill on its own thread, and the mixer's lock
 * keeps the two apart. The audio subsystem is started before the device object is built and
 * released by its destructor, so the two must stay paired.
 */
#include "platform/audio_sdl.h"

#include <string>

#include <SDL.h>  // Required for: the audio device and its thread

#include "platform/audio_mixer.h"
#include "platform/log.h"

namespace engine {

namespace {

class SdlAudio final : public SdlAudioDevice {
public:
    ~SdlAudio() override {
        // Closing waits for the sound card's thread, so the mixer outlives its last call.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(Log& log) {
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = 1024;
        want.callback = &SdlAudio::Fill;
        // The callback gets this pointer back, so the object must stay at its address while the
        // device is open.
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the card wants behind the callback.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            log.Warning(std::string("no sound: the audio device cannot be opened: ") + SDL_GetError());
            return false;
        }
        // SDL opens a device paused; this starts the callbacks.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    int Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) override {
        return mixer_.Start(std::move(clip), gain, loop);
    }
    void Stop(int voice) override { mixer_.Stop(voice); }
    bool IsPlaying(int voice) const override { return mixer_.IsPlaying(voice); }
    void SetGain(int voice, float gain) override { mixer_.SetGain(voice, gain); }
    void SetListenerVolume(float volume) override { mixer_.SetListenerVolume(volume); }
    float ListenerVolume() const override { return mixer_.ListenerVolume(); }
    std::int64_t framesMixed() const override { return mixer_.framesMixed(); }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes) {
        // SDL counts in bytes: 8192 bytes are 1024 stereo frames of two 4-byte floats.
        const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
        static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), frames, kChannels,
                                                 kSampleRate);
    }

    AudioMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<SdlAudioDevice> CreateSdlAudioDevice(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    // Built only once the subsystem has started, because the destructor shuts it down even when
    // Open failed.
    auto device = std::make_unique<SdlAudio>();
    if (!device->Open(log)) return nullptr;  // its destructor gives the subsystem back
    return device;
}

}  // namespace engine
