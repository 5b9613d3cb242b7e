// The sound output: voices mixed at their gains and the listener volume, and the samples reaching a
// real SDL audio device (its disk driver writes them to a file we read back).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/audio_sdl.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

// Short mono clips made by hand are mixed, and the samples that come out are compared with values
// worked out beforehand. The mixer tests call Mix themselves and so decide how many frames pass
// between changes of gain, volume or voices. With a real device another thread does the mixing:
// the test waits on the frame counter, closes the device and only then reads the written file. The
// environment variables that choose the SDL driver must be set before the device is created.
std::shared_ptr<const engine::AudioClip> Clip(std::vector<float> samples, int rate = 44100) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "test";
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

// The buffer starts at -9, outside the clipped range, so a sample the mixer left unwritten or
// merely added to would stand out.
std::vector<float> MixFrames(engine::AudioMixer& mixer, int frames, int channels = 2) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels), -9.0f);
    mixer.Mix(out.data(), frames, channels, 44100);
    return out;
}

TEST(AudioMixer, AddsVoicesAtTheirGainsTimesTheListenerVolumeAndClips) {
    engine::AudioMixer mixer;
    const int a = mixer.Start(Clip({0.5f, 0.5f, 0.5f, 0.5f}), 0.5f);
    mixer.Start(Clip({0.2f, 0.2f}), 1.0f);
    // A voice at gain 0 still moves on: the first call uses up two of its three samples, leaving
    // one for the second.
    const int loud = mixer.Start(Clip({0.9f, 0.9f, 0.9f}), 0.0f);
    mixer.SetListenerVolume(0.5f);
    const auto first = MixFrames(mixer, 2);
    EXPECT_FLOAT_EQ(first[0], (0.25f + 0.2f) * 0.5f);
    EXPECT_FLOAT_EQ(first[1], first[0]) << "a mono clip goes to both channels";

    mixer.SetGain(loud, 4.0f);
    mixer.SetListenerVolume(1.0f);
    // The first clip has two samples left, the short one none and the loud one its last: 0.5 * 0.5
    // + 0.9 * 4 = 3.85 in frame 0, 0.25 in frame 1, nothing in frame 2. The indexes step by two
    // because the output is stereo.
    const auto second = MixFrames(mixer, 3);
    EXPECT_FLOAT_EQ(second[0], 1.0f) << "0.25 + 3.6 is clipped";
    EXPECT_FLOAT_EQ(second[2], 0.25f) << "the loud clip has ended";
    EXPECT_FLOAT_EQ(second[4], 0.0f) << "and so has the first";
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(loud));
    EXPECT_EQ(mixer.framesMixed(), 5);
}

TEST(AudioMixer, AStoppedVoiceIsSilentAndAnotherRateIsResampled) {
    engine::AudioMixer mixer;
    const int stopped = mixer.Start(Clip({1, 1, 1, 1}), 1.0f);
    const int slow = mixer.Start(Clip({0.0f, 0.4f}, 22050), 1.0f);  // half the device's rate
    mixer.Stop(stopped);
    EXPECT_FALSE(mixer.IsPlaying(stopped));
    EXPECT_TRUE(mixer.IsPlaying(slow));
    // Each output frame advances half a clip sample: positions 0, 0.5, 1 and 1.5 give 0, 0.2, 0.4
    // and 0.4 again, as no later sample is there to blend with; position 2 is past the end.
    const auto out = MixFrames(mixer, 5, 1);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.4f, 0.0f})) << "twice as long, in between";
    EXPECT_FALSE(mixer.IsPlaying(slow));
    EXPECT_EQ(mixer.Start(nullptr, 1.0f) != 0, true) << "a voice number even for nothing";
}

TEST(AudioMixer, ALoopComesRoundUntilStoppedWhileAPlainClipEnds) {
    engine::AudioMixer mixer;
    const int loop = mixer.Start(Clip({0.1f, 0.2f, 0.3f}), 1.0f, true);
    const int once = mixer.Start(Clip({0.5f, 0.5f}), 1.0f);
    // The loop gives 0.1, 0.2, 0.3 and starts over, while the plain clip adds its 0.5 to the first
    // two frames only.
    const auto out = MixFrames(mixer, 7, 1);
    EXPECT_EQ(out, (std::vector<float>{0.6f, 0.7f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "round and round";
    EXPECT_FALSE(mixer.IsPlaying(once));
    MixFrames(mixer, 100000, 1);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    mixer.Stop(loop);
    EXPECT_EQ(MixFrames(mixer, 3, 1), (std::vector<float>{0, 0, 0}));
}

// ---------------------------------------------------------------- a real SDL device

// The samples the disk driver wrote: float stereo frames.
std::vector<float> ReadFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division rounds down, so the bytes of a sample cut off at the end are dropped.
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// Waits for the sound card's thread to have taken `frames` frames; false after a generous time.
bool WaitForFrames(const engine::SdlAudioDevice& device, std::int64_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device.framesMixed() < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(SdlAudioOutput, APlayedClipsSamplesReachTheDeviceScaledAndMutedVoicesAreSilent) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds per block: faster than real time
    engine::Log log;
    log.SetEcho(false);
    std::unique_ptr<engine::SdlAudioDevice> device = engine::CreateSdlAudioDevice(log);
    ASSERT_NE(device, nullptr) << (log.Messages().empty() ? "" : log.Messages().back());

    // A ramp that is never 0, so its first frame is easy to find.
    std::vector<float> ramp(3000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.2f + 0.6f * static_cast<float>(i % 100) / 100.0f;
    device->SetListenerVolume(0.5f);
    // Its 20000 frames outlast the ramp's 3000, so it is still playing when the ramp ends.
    device->Start(Clip(std::vector<float>(20000, 0.9f)), 0.0f);  // muted: must add nothing
    // Read before the ramp starts, so the ramp cannot begin earlier than this count; the 4096
    // extra frames waited for leave room for blocks mixed in between.
    const std::int64_t before = device->framesMixed();
    const int voice = device->Start(Clip(ramp), 0.8f);
    EXPECT_TRUE(device->IsPlaying(voice));
    ASSERT_TRUE(
        WaitForFrames(*device, before + static_cast<std::int64_t>(ramp.size()) + std::int64_t{4} * 1024));
    EXPECT_FALSE(device->IsPlaying(voice));
    device.reset();  // closes the device: everything mixed is in the file

    const std::vector<float> samples = ReadFloats(file);
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0.0f) ++first;
    // Keeps the comparison below within the file, and asks for at least one sample after the
    // ramp's 6000.
    ASSERT_LT(first + ramp.size() * 2, samples.size()) << "the clip arrived";
    EXPECT_EQ(first % 2, 0u) << "frames start on the left channel";
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        const float expected = ramp[i] * 0.8f * 0.5f;
        ASSERT_FLOAT_EQ(samples[first + 2 * i], expected) << "frame " << i;
        ASSERT_FLOAT_EQ(samples[first + 2 * i + 1], expected) << "frame " << i;
    }
    for (std::size_t i = first + 2 * ramp.size(); i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], 0.0f) << "silence after the clip, whatever the muted voice holds";
    }
}

TEST(SdlAudioOutput, NoDeviceMeansNoOutputAndALogLine) {
    // Replaces the disk driver that the test above leaves set when both run in one process.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Log log;
    log.SetEcho(false);
    EXPECT_EQ(engine::CreateSdlAudioDevice(log), nullptr);
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_NE(log.Messages().back().find("no sound"), std::string::npos) << log.Messages().back();
}

}  // namespace
