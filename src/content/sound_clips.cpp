#include "content/sound_clips.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "content/music_clips.h"
#include "platform/audio.h"

namespace game {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

// A tone whose pitch glides from `from` to `to` Hz, with a quick attack and an exponential decay.
std::shared_ptr<engine::AudioClip> Tone(const char* name, float seconds, float from, float to, float decay,
                                        float gain) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    const int n = static_cast<int>(seconds * kRate);
    clip->samples.resize(static_cast<std::size_t>(n));
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = from + (to - from) * (t / seconds);
        phase += kTau * f / kRate;
        const float attack = std::min(1.0f, t / 0.004f);
        const float envelope = attack * std::exp(-t * decay);
        // A touch of the octave makes the tone rounder than a bare sine.
        clip->samples[static_cast<std::size_t>(i)] =
            gain * envelope * (std::sin(phase) + 0.3f * std::sin(2 * phase));
    }
    return clip;
}

// A burst of noise through a falling low-pass: a soft thud.
std::shared_ptr<engine::AudioClip> Thud(const char* name, float seconds, float gain) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    const int n = static_cast<int>(seconds * kRate);
    clip->samples.resize(static_cast<std::size_t>(n));
    std::uint32_t noise = 22222;
    float low = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        const float cutoff = 0.35f * std::exp(-t * 18.0f) + 0.02f;
        low += cutoff * (white - low);
        clip->samples[static_cast<std::size_t>(i)] =
            gain * std::exp(-t * 14.0f) * (low * 3.0f + 0.4f * std::sin(kTau * 90 * t));
    }
    return clip;
}

}  // namespace

void AddGameSoundClips(engine::AudioClipLibrary& library) {
    library.Add(Tone("click_right", 0.09f, 1400, 1700, 45, 0.35f));
    library.Add(Tone("click_wrong", 0.16f, 300, 220, 20, 0.35f));
    library.Add(Tone("jump", 0.22f, 380, 900, 10, 0.3f));
    library.Add(Thud("gun_hit", 0.25f, 0.6f));
    // Two quick bright notes, as coins ring.
    auto coin = Tone("coin", 0.3f, 1320, 1320, 9, 0.25f);
    const auto second = Tone("coin_high", 0.22f, 1760, 1760, 11, 0.25f);
    const std::size_t offset = static_cast<std::size_t>(0.07f * kRate);
    for (std::size_t i = 0; i + offset < coin->samples.size() && i < second->samples.size(); ++i) {
        coin->samples[i + offset] += second->samples[i];
    }
    library.Add(coin);
    // The catching device rattling as the monster inside struggles.
    auto shake = Thud("catch_shake", 0.18f, 0.45f);
    const auto rattle = Tone("catch_rattle", 0.12f, 700, 520, 25, 0.2f);
    for (std::size_t i = 0; i < shake->samples.size() && i < rattle->samples.size(); ++i)
        shake->samples[i] += rattle->samples[i];
    library.Add(shake);
    AddGameMusicClips(library);
}

}  // namespace game
