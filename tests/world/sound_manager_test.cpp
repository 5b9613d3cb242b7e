// One sound manager for the whole run, and how its clicks and effect sounds play.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/engine.h"
#include "support/headless_game.h"
#include "world/sound_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Plays sounds through the manager of a headless game and reads the results from its silent audio
// device, which lists what was played and gives the gain of each voice. The cast holds only while
// the headless game runs on that device.
engine::SilentAudioDevice& Device(HeadlessGame& game) {
    return static_cast<engine::SilentAudioDevice&>(game.engine().audio());
}

TEST(SoundManager, LoadingTheWorldAgainKeepsExactlyTheFirstManager) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game::SoundManager* first = game::SoundManager::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(game.Run("objects SoundManager").Get("objects")[0].Get("path").AsString(),
              "DontDestroyOnLoad/SoundManager");
    // The scene brings its objects in again; the frames that follow give a second manager time to
    // go before the count.
    game.engine().LoadScene("Gameplay");
    game.Run("frames 3");
    EXPECT_EQ(game.Run("objects SoundManager").Get("objects").Size(), 1u);
    EXPECT_EQ(game::SoundManager::Instance, first);
}

TEST(SoundManager, ANewClickCutsOffThePlayingOneAndEffectCopiesFollowTheMute) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game::SoundManager& sounds = *game::SoundManager::Instance;
    engine::SilentAudioDevice& device = Device(game);
    // Starting the world may have played sounds already, so the checks count from here.
    const std::size_t before = device.played().size();

    sounds.PlayClickRight();
    sounds.PlayClickWrong();
    ASSERT_EQ(device.played().size(), before + 2);
    EXPECT_EQ(device.played()[before].clip, "click_right");
    EXPECT_EQ(device.played()[before + 1].clip, "click_wrong");
    EXPECT_TRUE(sounds.audioSource->isPlaying()) << "the new click plays";

    sounds.Mute();
    EXPECT_EQ(game.Run("call SoundManager.PlaySoundCoin").Get("called").AsString(),
              "SoundManager.PlaySoundCoin");
    ASSERT_EQ(device.played().size(), before + 3);
    EXPECT_EQ(device.played().back().clip, "coin");
    game.Run("frames 1");
    // Voices are numbered from 1 in the order of play, so the size of the list is the number of
    // the latest one, the coin.
    const int voice = static_cast<int>(device.played().size());
    EXPECT_EQ(device.GainOf(voice), 0.0f) << "an effect sound made while muted is silent";
    EXPECT_NE(game.engine().FindObjectByName("SoundCoin"), nullptr);
    game.Run("frames 58");  // 59 frames of 1/60 s: not yet a second
    EXPECT_NE(game.engine().FindObjectByName("SoundCoin"), nullptr);
    // The 60th frame since the coin was played completes the second: 59 / 60 is about 0.98, 60 /
    // 60 is 1.
    game.Run("frames 1");
    EXPECT_EQ(game.engine().FindObjectByName("SoundCoin"), nullptr) << "gone after one second";
    sounds.Normal();
    EXPECT_FALSE(sounds.audioSource->mute);
}

}  // namespace
