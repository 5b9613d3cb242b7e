/*
 * Turns a source's play, stop and volume settings into calls on the output device, and supplies
 * the device that only keeps records. A source holds the voice number Start gave it, 0 meaning
 * none, and passes it back in later calls. The silent device numbers voices from 1 and adds one
 * gain per start, so voice 3 has its gain at index 2.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"

namespace engine {

int SilentAudioDevice::Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    played_.push_back({clip ? clip->name : std::string(), gain, loop});
    gains_.push_back(gain);
    const int voice = next_++;
    if (loop) {
        loops_.push_back(voice);
    } else {
        current_ = voice;
    }
    return voice;
}

bool SilentAudioDevice::IsPlaying(int voice) const {
    if (voice == 0) return false;
    return voice == current_ || std::find(loops_.begin(), loops_.end(), voice) != loops_.end();
}

void SilentAudioDevice::SetGain(int voice, float gain) {
    if (voice >= 1 && static_cast<std::size_t>(voice) <= gains_.size())
        gains_[static_cast<std::size_t>(voice - 1)] = gain;
}

float SilentAudioDevice::GainOf(int voice) const {
    if (voice >= 1 && static_cast<std::size_t>(voice) <= gains_.size())
        return gains_[static_cast<std::size_t>(voice - 1)];
    return 0;
}

void SilentAudioDevice::Stop(int voice) {
    if (voice == current_) current_ = 0;
    loops_.erase(std::remove(loops_.begin(), loops_.end(), voice), loops_.end());
}

void AudioSource::Play() {
    AudioDevice& device = engine().audio();
    // The old voice is stopped before its number is overwritten; afterwards this source could no
    // longer stop it.
    if (voice_ != 0) device.Stop(voice_);
    sentGain_ = Gain();
    voice_ = clip ? device.Start(clip, sentGain_, loop) : 0;
}

void AudioSource::Awake() {
    // A clip already assigned wins over the name; without a library or a match, Play starts
    // nothing.
    if (!clip && !clipName.empty()) {
        if (const auto* library = engine().GetService<AudioClipLibrary>()) clip = library->Find(clipName);
    }
    if (playOnAwake) Play();
}

void AudioSource::LateUpdate() {
    if (voice_ != 0 && Gain() != sentGain_) {
        sentGain_ = Gain();
        engine().audio().SetGain(voice_, sentGain_);
    }
}

void AudioSource::OnDestroy() {
    // Without this a loop would play on after its source is gone.
    Stop();
}

void AudioSource::Stop() {
    if (voice_ != 0) engine().audio().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && engine().audio().IsPlaying(voice_);
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", clipName);
    r.Field("mute", mute);
    r.Field("volume", volume);
    r.Field("playOnAwake", playOnAwake);
    r.Field("loop", loop);
}

}  // namespace engine
