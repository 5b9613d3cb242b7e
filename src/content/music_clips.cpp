#include "content/music_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace game {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;
constexpr int kRest = -99;

// One island's tune: a melody over a scale, a bass on the first beat of each bar, a tempo and a
// timbre. Each loop is 16 steps, so the tunes stay short and come round seamlessly.
struct Theme {
    const char* name;
    float root;                  // Hz of scale degree 0
    std::vector<int> scale;      // semitones above the root
    std::array<int, 16> melody;  // scale degrees (may run past the octave), kRest for silence
    float step;                  // seconds per step
    float brightness;            // share of the upper harmonics
    float decay;                 // of each note, per second
    bool drum;                   // a soft beat under the tune
};

float Degree(const Theme& theme, int degree) {
    const int size = static_cast<int>(theme.scale.size());
    int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
    const int index = degree - octave * size;
    const float semis = static_cast<float>(theme.scale[static_cast<std::size_t>(index)] + 12 * octave);
    return theme.root * std::pow(2.0f, semis / 12.0f);
}

void AddNote(std::vector<float>& out, std::size_t at, float hz, float seconds, float gain, float brightness,
             float decay) {
    const auto n = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < n && at + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.01f);
        // The note fades out before its end so that nothing clicks where the loop comes round.
        const float release = std::min(1.0f, (seconds - t) / 0.03f);
        const float envelope = attack * release * std::exp(-t * decay);
        const float phase = kTau * hz * t;
        const float wave =
            std::sin(phase) + brightness * (0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase));
        out[at + i] += gain * envelope * wave;
    }
}

void AddBeat(std::vector<float>& out, std::size_t at, float gain, std::uint32_t& noise) {
    const auto n = static_cast<std::size_t>(0.08f * kRate);
    float low = 0;
    for (std::size_t i = 0; i < n && at + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        low += 0.2f * (white - low);
        out[at + i] += gain * std::exp(-t * 40.0f) * (low + 0.6f * std::sin(kTau * 70 * t));
    }
}

std::shared_ptr<engine::AudioClip> Tune(const Theme& theme) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = theme.name;
    clip->sampleRate = kRate;
    const auto stepSamples = static_cast<std::size_t>(theme.step * kRate);
    clip->samples.assign(stepSamples * theme.melody.size(), 0.0f);
    std::uint32_t noise = 777;
    for (std::size_t s = 0; s < theme.melody.size(); ++s) {
        const std::size_t at = s * stepSamples;
        const int degree = theme.melody[s];
        if (degree != kRest)
            AddNote(clip->samples, at, Degree(theme, degree), theme.step * 0.95f, 0.22f, theme.brightness,
                    theme.decay);
        if (s % 4 == 0)
            AddNote(clip->samples, at, Degree(theme, 0) / 2, theme.step * 3.8f, 0.14f, 0.2f, 1.0f);
        if (theme.drum && s % 2 == 0) AddBeat(clip->samples, at, s % 4 == 0 ? 0.25f : 0.12f, noise);
    }
    for (float& v : clip->samples) v = std::clamp(v, -1.0f, 1.0f);
    return clip;
}

// Soft scuffs of grass and earth, two to a loop: one stride of the run.
std::shared_ptr<engine::AudioClip> Footsteps() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = kFootstepsClip;
    clip->sampleRate = kRate;
    const auto half = static_cast<std::size_t>(0.18f * kRate);
    clip->samples.assign(half * 2, 0.0f);
    std::uint32_t noise = 4242;
    for (std::size_t step = 0; step < 2; ++step) {
        float low = 0;
        for (std::size_t i = 0; i < half; ++i) {
            const float t = static_cast<float>(i) / kRate;
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
            low += 0.12f * (white - low);
            const float envelope = std::min(1.0f, t / 0.005f) * std::exp(-t * 35.0f);
            clip->samples[step * half + i] = 0.5f * envelope * (low * 2.5f + 0.3f * std::sin(kTau * 80 * t));
        }
    }
    return clip;
}

const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        // Meadow: a bright major pentatonic stroll.
        {"music_area0",
         523.25f,
         {0, 2, 4, 7, 9},
         {0, 2, 4, 2, 3, 4, 5, kRest, 4, 3, 2, 1, 2, 0, kRest, kRest},
         0.28f,
         0.3f,
         3.0f,
         false},
        // Autumn forest: a dorian minor, slower, warmer.
        {"music_area1",
         440.0f,
         {0, 2, 3, 5, 7, 9, 10},
         {0, 2, 4, 3, 2, kRest, 0, 1, 2, 4, 6, 4, 3, 2, 0, kRest},
         0.34f,
         0.5f,
         2.0f,
         false},
        // Desert: the raised third of the phrygian dominant over a low drone beat.
        {"music_area2",
         293.66f,
         {0, 1, 4, 5, 7, 8, 10},
         {0, 1, 2, 1, 0, kRest, 4, 3, 2, 3, 4, 5, 4, 2, 1, 0},
         0.3f,
         0.7f,
         2.5f,
         true},
        // Snow: high, sparse bells.
        {"music_area3",
         659.25f,
         {0, 4, 7, 11},
         {4, kRest, 2, kRest, 3, kRest, 1, kRest, 2, kRest, 0, kRest, 1, kRest, kRest, kRest},
         0.4f,
         0.15f,
         6.0f,
         false},
        // Volcanic: low and driving, minor, with the beat.
        {"music_area4",
         164.81f,
         {0, 3, 5, 6, 7, 10},
         {0, 0, 2, 0, 3, 2, 1, 0, 0, 0, 4, 3, 2, 1, 2, kRest},
         0.22f,
         0.9f,
         4.0f,
         true},
        // Twilight: a slow, floating lydian.
        {"music_area5",
         349.23f,
         {0, 2, 4, 6, 7, 9, 11},
         {4, 3, 2, 3, kRest, 6, 4, kRest, 3, 2, 1, 0, kRest, 1, 0, kRest},
         0.45f,
         0.2f,
         1.5f,
         false},
        // Stadium: a quick major march with the beat.
        {"music_stadium",
         392.0f,
         {0, 2, 4, 5, 7, 9, 11},
         {0, 0, 4, 4, 5, 4, 2, kRest, 3, 3, 2, 2, 1, 1, 0, kRest},
         0.2f,
         0.6f,
         4.0f,
         true},
    };
    return themes;
}

}  // namespace

std::string MusicClipOfArea(int idArea) {
    return "music_area" + std::to_string(idArea);
}

void AddGameMusicClips(engine::AudioClipLibrary& library) {
    for (const Theme& theme : Themes()) library.Add(Tune(theme));
    library.Add(Footsteps());
}

}  // namespace game
