// Mixes the voices that are playing into one block of samples: each clip at its gain, all of them at
// the listener volume, clipped to [-1, 1]. A clip recorded at another rate is resampled (linear).
// The sound card's thread calls Mix while the game thread starts and stops voices, so every
// operation takes the mixer's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"

namespace engine {

class AudioMixer {
public:
    // A looping voice starts its clip again at the end, until it is stopped.
    int Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop = false);
    void Stop(int voice);
    bool IsPlaying(int voice) const;
    void SetGain(int voice, float gain);
    void SetListenerVolume(float volume);
    float ListenerVolume() const;

    // Fills `frames` frames of `channels` interleaved float samples at `sampleRate`; a mono clip goes
    // to every channel alike. Voices that reach their clip's end stop.
    void Mix(float* out, int frames, int channels, int sampleRate);
    // Frames mixed so far.
    std::int64_t framesMixed() const { return framesMixed_.load(); }

private:
    struct Voice {
        int id;
        std::shared_ptr<const AudioClip> clip;
        double position;  // in the clip's samples
        float gain;
        bool loop;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int next_ = 1;
    float volume_ = 1.0f;
    std::atomic<std::int64_t> framesMixed_{0};
};

}  // namespace engine
