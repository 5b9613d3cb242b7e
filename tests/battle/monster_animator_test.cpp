// The monsters' animation controller in game time: walking, running and standing by "animation",
// attacking by "IsAttack", taking a hit and being defeated.
#include <gtest/gtest.h>

#include <vector>

#include "content/animator_controllers.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "support/animator_scene.h"

namespace {

using engine::Animator;

constexpr double kFrame = testing_support::kAnimatorFrame;

class MonsterAnimator : public testing_support::AnimatorScene {};

TEST_F(MonsterAnimator, TheMonsterWalksRunsAndStandsByItsAnimationNumber) {
    Animator& a = Make(game::MonsterAnimatorController());
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    struct Step {
        int animation;
        const char* state;
    };
    const std::vector<Step> table{{1, "Walk"}, {2, "Run"},  {1, "Walk"}, {0, "Idle"},
                                  {2, "Run"},  {0, "Idle"}, {5, "Idle"}};
    for (const Step& s : table) {
        a.SetInteger("animation", s.animation);
        Frames(1);
        EXPECT_EQ(a.GetCurrentStateName(), s.state) << "animation " << s.animation;
        EXPECT_EQ(a.GetInteger("animation"), s.animation);
    }
}

TEST_F(MonsterAnimator, RaisingIsAttackPlaysAttackNormalWhichLowersItAndReturnsByExitTime) {
    Animator& a = Make(game::MonsterAnimatorController());  // "Attack Normal" lasts 1 s
    a.SetInteger("animation", 1);
    Frames(3);
    a.SetBool("IsAttack", true);
    Frames(1);
    ASSERT_EQ(a.GetCurrentStateName(), "Attack Normal");
    EXPECT_FALSE(a.GetBool("IsAttack")) << "lowered as the attack starts";
    // A hit lands at 30 % of the attack: the first frame past 0.3 is the 20th (20 / 64 = 0.3125).
    Frames(19);
    EXPECT_LE(a.normalizedTime(), 0.3f);
    Frames(1);
    EXPECT_GT(a.normalizedTime(), 0.3f);
    Frames(63 - 20);
    EXPECT_EQ(a.GetCurrentStateName(), "Attack Normal") << "one frame before its end";
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Walk") << "back to what animation asks for";

    // Raised again while walking, it attacks again; a second raise during the attack is not lost.
    a.SetBool("IsAttack", true);
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Attack Normal");
    a.SetBool("IsAttack", true);
    Frames(64);
    EXPECT_EQ(a.GetCurrentStateName(), "Walk");
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Attack Normal");
}

TEST_F(MonsterAnimator, DefeatLeadsFromAnyStateToDieWhichPlaysOnceAndDamageReturnsToIdle) {
    Animator& a = Make(game::MonsterAnimatorController());
    a.Play("Damage Normal");
    EXPECT_EQ(a.GetCurrentStateName(), "Damage Normal") << "Play switches at once";
    Frames(31);  // 0.5 s lasts 32 frames
    EXPECT_EQ(a.GetCurrentStateName(), "Damage Normal");
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");

    a.SetBool("IsAttack", true);
    Frames(1);
    ASSERT_EQ(a.GetCurrentStateName(), "Attack Normal");
    // As a defeat does: play "Die" from its start, then set animation to 8.
    a.Play("Die");
    a.SetInteger("animation", 8);
    Frames(200);
    EXPECT_EQ(a.GetCurrentStateName(), "Die");
    EXPECT_NEAR(a.normalizedTime(), 200.0 * kFrame / 1.5, 1e-4) << "never restarted, not looped";
}

}  // namespace
