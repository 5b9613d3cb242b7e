// A sound output for tests that mixes what the game plays, as the sound card would, and hands the
// samples back on request instead of to a card.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_mixer.h"

namespace testing_support {

class MixingAudioDevice final : public engine::AudioDevice {
public:
    using AudioDevice::Start;
    int Start(std::shared_ptr<const engine::AudioClip> clip, float gain, bool loop) override {
        return mixer_.Start(std::move(clip), gain, loop);
    }
    void Stop(int voice) override { mixer_.Stop(voice); }
    bool IsPlaying(int voice) const override { return mixer_.IsPlaying(voice); }
    void SetGain(int voice, float gain) override { mixer_.SetGain(voice, gain); }
    void SetListenerVolume(float volume) override { mixer_.SetListenerVolume(volume); }
    float ListenerVolume() const override { return mixer_.ListenerVolume(); }

    // The next `frames` mono frames at 44.1 kHz.
    std::vector<float> Listen(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames));
        mixer_.Mix(out.data(), frames, 1, 44100);
        return out;
    }

private:
    engine::AudioMixer mixer_;
};

inline float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace testing_support
