// Sound: clips, sources that play them, and the output device behind an interface. The headless
// runner uses the silent device, which only records what would have been heard.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts a clip and returns a voice number (never 0). A looping voice plays until stopped.
    virtual int Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) = 0;
    int Start(std::shared_ptr<const AudioClip> clip, float gain) {
        return Start(std::move(clip), gain, false);
    }
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Changes the gain of a voice that is playing (a source muted while it plays goes silent).
    virtual void SetGain(int voice, float gain) = 0;
    // The global listener volume, 0..1, applied to everything heard.
    virtual void SetListenerVolume(float volume) = 0;
    virtual float ListenerVolume() const = 0;
};

// Plays nothing; remembers every start so tests can tell what the player would hear.
class SilentAudioDevice final : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float gain;
        bool loop;
    };
    using AudioDevice::Start;
    int Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) override;
    void Stop(int voice) override;
    // The last clip started plays until another starts; a loop plays until it is stopped.
    bool IsPlaying(int voice) const override;
    void SetGain(int voice, float gain) override;
    float GainOf(int voice) const;
    void SetListenerVolume(float volume) override { volume_ = volume; }
    float ListenerVolume() const override { return volume_; }

    const std::vector<Played>& played() const { return played_; }

private:
    std::vector<Played> played_;
    std::vector<float> gains_;  // by voice number - 1
    std::vector<int> loops_;    // looping voices not yet stopped
    int next_ = 1;
    int current_ = 0;
    float volume_ = 1.0f;
};

// Clips by name: the game makes its sounds itself and registers them here, and scene files name them.
class AudioClipLibrary {
public:
    void Add(std::shared_ptr<const AudioClip> clip) { clips_.push_back(std::move(clip)); }
    std::shared_ptr<const AudioClip> Find(const std::string& name) const {
        for (const auto& c : clips_) {
            if (c->name == name) return c;
        }
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<const AudioClip>> clips_;
};

// A source on an object. A new Play cuts off what the source was playing; muting or changing the
// volume reaches a clip that is playing at the end of the frame.
class AudioSource final : public ComponentOf<AudioSource, Behaviour> {
public:
    static constexpr const char* kTypeName = "AudioSource";

    std::string clipName;  // resolved through the AudioClipLibrary when the source wakes
    std::shared_ptr<const AudioClip> clip;
    bool mute = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    bool loop = false;

    void Play();
    void Stop();
    bool isPlaying() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    float Gain() const { return mute ? 0.0f : volume; }
    int voice_ = 0;
    float sentGain_ = 1.0f;
};

}  // namespace engine
