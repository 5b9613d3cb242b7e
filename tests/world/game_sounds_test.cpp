// The sounds of playing: the coin of gold gained, the footsteps of a run, each island's own tune,
// and the music under the settings' sound switch and volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "profile/database.h"
#include "support/headless_game.h"
#include "support/mixing_audio_device.h"
#include "world/background_music.h"
#include "world/footstep_loop.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::MixingAudioDevice;
using testing_support::Rms;
using testing_support::TempDir;

// The cast is not checked at run time, so a test may call this only while the engine's audio
// device is a SilentAudioDevice or a class derived from it.
engine::SilentAudioDevice& Device(HeadlessGame& game) {
    return static_cast<engine::SilentAudioDevice&>(game.engine().audio());
}

// Counts from index `from` to the end of the list of played sounds. A caller notes the list's size
// first and passes it here, so that only sounds added since then count; `from` must not exceed the
// present size.
int CountPlayed(HeadlessGame& game, const std::string& clip, std::size_t from = 0) {
    const auto& played = Device(game).played();
    return static_cast<int>(std::count_if(played.begin() + static_cast<std::ptrdiff_t>(from), played.end(),
                                          [&](const auto& p) { return p.clip == clip; }));
}

// Neither the object nor its component is tested for null, so the world must be loaded before this
// is called.
game::BackgroundMusic& Music(HeadlessGame& game) {
    return *game.engine().FindObjectByName("Music")->GetComponent<game::BackgroundMusic>();
}

TEST(GameSounds, GoldGainedRingsTheCoinAndGoldSpentDoesNot) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 1");
    struct Case {
        int gold;
        int coins;
    };
    // One unit is the smallest gain that rings, zero is silent like a payment, and 50 gold rings
    // once, not once per coin. The list's size is taken anew for each case, so earlier rings are
    // not counted again.
    for (const Case c : {Case{50, 1}, Case{1, 1}, Case{0, 0}, Case{-20, 0}}) {
        const std::size_t before = Device(game).played().size();
        game::GameManager::Instance->CreateGoldReceiveElement(c.gold);
        EXPECT_EQ(CountPlayed(game, "coin", before), c.coins) << "gold " << c.gold;
    }
}

TEST(GameSounds, FootstepsLoopFromTheRunsStartToItsStop) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 1");
    engine::Input& keys = game.engine().input();
    engine::AudioSource& steps = *game::FootstepLoop::Instance->audioSource;
    EXPECT_FALSE(steps.isPlaying()) << "standing still is silent";

    keys.SetKey(engine::Key::W, true);
    game.Run("seconds 1");
    EXPECT_TRUE(steps.isPlaying()) << "still stepping a second into the run";
    const auto& played = Device(game).played();
    const auto loop =
        std::find_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "footsteps"; });
    ASSERT_NE(loop, played.end());
    EXPECT_TRUE(loop->loop);
    // Counted from the start of the game, so standing still must not have started the loop either.
    EXPECT_EQ(CountPlayed(game, "footsteps"), 1) << "one stride loop, not restarted";

    keys.SetKey(engine::Key::W, false);
    game.Run("frames 1");
    EXPECT_FALSE(steps.isPlaying()) << "the stop ends the steps";
    keys.SetKey(engine::Key::W, true);
    game.Run("frames 1");
    EXPECT_TRUE(steps.isPlaying()) << "and the next run starts them again";
    // The count still covers the whole game: one start for the first run and one for the second.
    EXPECT_EQ(CountPlayed(game, "footsteps"), 2);
}

TEST(GameSounds, EachIslandPlaysItsOwnLoopingTune) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("frames 2");
    EXPECT_EQ(Music(game).tempMusic, "music_area0") << "the first island's tune from the start";
    ASSERT_TRUE(Music(game).audioSource->isPlaying());

    const auto* library = game.engine().GetService<engine::AudioClipLibrary>();
    std::set<std::size_t> lengths;
    // The world opens on area 0, so beginning at 5 makes the first step a real change of tune too,
    // and ending at 0 checks the return to the first island's tune.
    for (int area = 5; area >= 0; --area) {
        game::Database::Instance->SetCurrentIDArea(area);
        game.Run("frames 1");
        const std::string tune = "music_area" + std::to_string(area);
        EXPECT_EQ(Music(game).tempMusic, tune);
        ASSERT_FALSE(Device(game).played().empty());
        const auto& last = Device(game).played().back();
        EXPECT_EQ(last.clip, tune) << "area " << area;
        EXPECT_TRUE(last.loop) << "area " << area;
        EXPECT_TRUE(Music(game).audioSource->isPlaying());
        const auto clip = library->Find(tune);
        ASSERT_NE(clip, nullptr) << tune;
        EXPECT_GT(clip->length(), 2.0f) << tune;
        // The number of samples stands in for the tempo. Six tunes must give at least five
        // different lengths, so one pair may happen to match.
        lengths.insert(clip->samples.size());
    }
    EXPECT_GE(lengths.size(), 5u) << "the islands' tunes differ in their tempo";
    // The size of the whole list is compared, so a sound of any kind started in these frames would
    // fail the check, not just a restarted tune.
    const std::size_t before = Device(game).played().size();
    game.Run("frames 30");
    EXPECT_EQ(Device(game).played().size(), before) << "a tune is not started again while it plays";
}

// Listens to the first second of the world's sound at a stored volume, sound on or off.
float ListenAt(float volume, bool soundOn, float* musicGain) {
    TempDir dir;
    HeadlessGame game(dir.path());
    auto device = std::make_unique<MixingAudioDevice>();
    // The reference is taken before the pointer is moved into the engine, which owns the device
    // from then on; it is good for as long as `game` lives. The device goes in before the world is
    // loaded, so the world's sounds reach it.
    MixingAudioDevice& mixing = *device;
    game.engine().SetAudioDevice(std::move(device));
    game.RunToWorld();
    game.Run("seconds 1");
    game.prefs().WriteFloat("SoundSlider", volume);
    game.prefs().WriteText("Sound", soundOn ? "OK" : "");
    game.engine().LoadScene("Gameplay");  // a new scene applies the stored settings
    game.Run("seconds 1");
    *musicGain = Music(game).audioSource->volume;
    return Rms(mixing.Listen(44100));
}

TEST(GameSounds, TheMusicIsHeardAtTheSlidersVolumeAndSoundOffIsSilence) {
    float gain = 0;
    const float full = ListenAt(1.0f, true, &gain);
    EXPECT_GT(full, 0.005f) << "the tune is heard";
    EXPECT_LE(gain, 0.5f) << "and it is quiet";
    // Each call plays a new game in its own directory, so the two levels differ only by the stored
    // volume. Their ratio is compared, which keeps the check free of the tune's own loudness: 0.48
    // to 0.52 passes.
    const float half = ListenAt(0.5f, true, &gain);
    EXPECT_NEAR(half / full, 0.5f, 0.02f) << "the slider scales the music";
    EXPECT_EQ(ListenAt(1.0f, false, &gain), 0.0f) << "sound off is silence";
}

}  // namespace
