// The stadium's own tune, in place of the island's.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "stadium_match.h"
#include "world/background_music.h"

namespace {

using testing_support::StadiumMatch;

// Enters the stadium, then loads the world again, and in each scene checks which tune the music
// object holds and that its source is playing.
TEST(StadiumMusic, TheStadiumPlaysItsOwnTuneAndTheWorldItsIslandsAgainOnTheWayHome) {
    StadiumMatch match;
    match.Enter(0);
    engine::GameObject* music = match.Get("StadiumOffline/Music");
    ASSERT_NE(music, nullptr);
    const auto& tune = *music->GetComponent<game::BackgroundMusic>();
    EXPECT_EQ(tune.tempMusic, "music_stadium");
    EXPECT_TRUE(tune.audioSource->isPlaying());
    const auto& played = static_cast<engine::SilentAudioDevice&>(match.game().engine().audio()).played();
    int stadium = 0;
    // Counts only looping plays of this clip, so other sounds in the device's record do not
    // matter; exactly one shows that the tune was started once.
    for (const auto& p : played) stadium += p.clip == "music_stadium" && p.loop ? 1 : 0;
    EXPECT_EQ(stadium, 1);

    match.game().engine().LoadScene("Gameplay");
    match.Frames(3);
    engine::GameObject* world = match.Get("Gameplay/Music");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetComponent<game::BackgroundMusic>()->tempMusic, "music_area0");
    EXPECT_TRUE(world->GetComponent<game::BackgroundMusic>()->audioSource->isPlaying());
}

}  // namespace
