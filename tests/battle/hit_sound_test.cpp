// The hit sound of a fight: every landed blow is heard once, and a miss is not.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_log.h"
#include "battle_scene.h"
#include "platform/audio.h"
#include "world/sound_manager.h"

namespace {

using battle_test::BattleScene;
using game::Animal;

// Lets two monsters fight for 40 seconds with a hit sound wired into the sound manager, then
// compares two records of the fight: the battle log's entries that are not evaded and the audio
// device's plays of the clip. The counts must be equal, so one silent hit or one extra sound fails
// the test.
TEST(HitSound, EveryLandedHitPlaysTheHitSoundAndAMissPlaysNone) {
    BattleScene s(1, true);
    auto clip = std::make_shared<engine::AudioClip>();
    // The plays are counted by this name, so it must equal the string in the last check.
    clip->name = "gun_hit";
    clip->samples.assign(100, 0.5f);
    engine::GameObject& hit = s.e.CreateTemplate("SoundGunHit");
    auto& hitSource = hit.AddComponent<engine::AudioSource>();
    hitSource.clip = clip;
    hitSource.playOnAwake = true;
    engine::GameObject& sounds = s.e.CreateObject("SoundManager");
    sounds.AddComponent<engine::AudioSource>();
    sounds.AddComponent<game::SoundManager>().soundGunHit = &hit;

    // Quick monsters, so that some blows are evaded.
    Animal& a = s.Spawn(0, 0, {0, 0.5f, 0});
    Animal& b = s.Spawn(2, 1, {0, 0.5f, 2.5f});
    s.Frames(1);
    BattleScene::SetStats(a, 100000, 10, 0, 300, 0);
    BattleScene::SetStats(b, 100000, 10, 0, 300, 2);
    for (Animal* m : {&a, &b}) m->status = Animal::Status::Battle;
    s.Seconds(40);

    const auto& log = game::BattleLog::Of(s.e).entries();
    const auto landed = std::count_if(log.begin(), log.end(), [](const auto& e) { return !e.evaded; });
    ASSERT_GT(landed, 2) << "the fight went on: " << log.size() << " blows";
    // Without an evaded blow, the equality below would hold even if misses made the sound.
    ASSERT_LT(landed, static_cast<long>(log.size())) << "and some blows missed";
    const auto& played = static_cast<engine::SilentAudioDevice&>(s.e.audio()).played();
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "gun_hit"; }),
              landed);
}

}  // namespace
