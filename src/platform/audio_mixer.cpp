/*
 * Keeps a list of playing voices and adds them together into a caller's buffer of floats. Start
 * puts a voice on the list under a fresh id; the other calls look it up by that id and do nothing,
 * or answer false, once it has gone. Mix moves each voice's position through its clip and drops
 * the voices that have finished.
 */
#include "platform/audio_mixer.h"

#include <algorithm>

namespace engine {

int AudioMixer::Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int id = next_++;
    // A null, empty or rateless clip still gets an id, which names no voice, so later calls with
    // it find nothing.
    if (clip && !clip->samples.empty() && clip->sampleRate > 0)
        voices_.push_back({id, std::move(clip), 0.0, gain, loop});
    return id;
}

void AudioMixer::Stop(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
        voices_.end());
}

bool AudioMixer::IsPlaying(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetGain(int voice, float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) v.gain = gain;
    }
}

void AudioMixer::SetListenerVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = volume;
}

float AudioMixer::ListenerVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    std::fill(out, out + count, 0.0f);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Voice& v : voices_) {
            const std::vector<float>& s = v.clip->samples;
            // Clip samples per output frame: a 22050 Hz clip mixed at 44100 Hz moves 0.5 a frame,
            // so positions run 0, 0.5, 1.
            const double step = static_cast<double>(v.clip->sampleRate) / static_cast<double>(sampleRate);
            const float gain = v.gain * volume_;
            for (int f = 0; f < frames; ++f) {
                // Subtracting the length keeps the fraction: in a loop of 4 samples, 4.25 goes on
                // at 0.25.
                if (v.loop && v.position >= static_cast<double>(s.size()))
                    v.position -= static_cast<double>(s.size());
                const auto i = static_cast<std::size_t>(v.position);
                if (i >= s.size()) break;
                const float frac = static_cast<float>(v.position - static_cast<double>(i));
                // The last sample blends towards the first in a loop and towards itself otherwise,
                // so nothing is read past the end.
                const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : s[i]);
                const float sample = (s[i] + (next - s[i]) * frac) * gain;
                float* frame = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
                for (int c = 0; c < channels; ++c) frame[c] += sample;
                v.position += step;
            }
        }
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [](const Voice& v) {
                                         return !v.loop && static_cast<std::size_t>(v.position) >=
                                                               v.clip->samples.size();
                                     }),
                      voices_.end());
    }
    // Clamped after the sum, since a voice may bring back into range what another pushed out.
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    framesMixed_ += frames;
}

}  // namespace engine
