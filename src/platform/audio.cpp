#include "platform/audio.h"

#include "platform/engine.h"

namespace engine {

int SilentAudioDevice::Start(std::shared_ptr<const AudioClip> clip, float gain) {
    played_.push_back({clip ? clip->name : std::string(), gain});
    current_ = next_++;
    return current_;
}

void SilentAudioDevice::Stop(int voice) {
    if (voice == current_) current_ = 0;
}

void AudioSource::Play() {
    AudioDevice& device = engine().audio();
    if (voice_ != 0) device.Stop(voice_);
    voice_ = clip ? device.Start(clip, mute ? 0.0f : volume) : 0;
}

void AudioSource::Stop() {
    if (voice_ != 0) engine().audio().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && engine().audio().IsPlaying(voice_); }

void AudioSource::Reflect(Reflector& r) {
    r.Field("mute", mute);
    r.Field("volume", volume);
    r.Field("playOnAwake", playOnAwake);
}

}  // namespace engine
