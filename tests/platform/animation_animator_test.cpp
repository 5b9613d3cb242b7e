// Animators in game time: normalized time, transitions by parameters and exit time, on-enter writes,
// events, and the game's two controllers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/animator_controllers.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Engine;
using Mode = AnimatorController::ConditionMode;

// 1/64 s is exact in binary, so that a state of 1 s ends on frame 64 and not one frame either side.
constexpr double kFrame = 1.0 / 64.0;

class Animators : public ::testing::Test {
protected:
    Animator& Make(std::shared_ptr<const AnimatorController> controller) {
        auto& animator = e.CreateObject("Model").AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
    Engine e;
};

TEST_F(Animators, NormalizedTimeGrowsByScaledFrameTimeOverLengthAndStandsStillWhenPaused) {
    Animator& a = Make(game::MonsterAnimatorController());  // "Walk" lasts 0.8 s
    a.SetInteger("animation", 1);
    Frames(1);
    ASSERT_EQ(a.GetCurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f) << "entered at its start";
    Frames(32);  // 0.5 s
    EXPECT_NEAR(a.normalizedTime(), 0.5f / 0.8f, 1e-5f);
    a.speed = 2.0f;
    Frames(16);  // 0.25 s at double speed
    EXPECT_NEAR(a.normalizedTime(), 1.0f / 0.8f, 1e-5f) << "a loop counts on past 1";
    e.time().timeScale = 0.0f;
    Frames(10);
    EXPECT_NEAR(a.normalizedTime(), 1.0f / 0.8f, 1e-5f);
    EXPECT_EQ(a.GetCurrentStateName(), "Walk");
}

TEST_F(Animators, TheMonsterWalksRunsAndStandsByItsAnimationNumber) {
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

TEST_F(Animators, RaisingIsAttackPlaysAttackNormalWhichLowersItAndReturnsByExitTime) {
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

TEST_F(Animators, DefeatLeadsFromAnyStateToDieWhichPlaysOnceAndDamageReturnsToIdle) {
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

TEST_F(Animators, ThePlayerStandsWalksAndRunsBySpeedThresholds) {
    Animator& a = Make(game::PlayerAnimatorController());
    struct Step {
        float speed;
        const char* state;
    };
    const std::vector<Step> table{{0.0f, "Idle"}, {0.09f, "Idle"}, {0.1f, "Walk"}, {0.49f, "Walk"},
                                  {0.5f, "Run"},  {1.0f, "Run"},   {0.3f, "Walk"}, {0.0f, "Idle"},
                                  {1.0f, "Run"},  {0.0f, "Idle"}};
    for (const Step& s : table) {
        a.SetFloat("Speed_f", s.speed);
        Frames(1);
        EXPECT_EQ(a.GetCurrentStateName(), s.state) << "Speed_f " << s.speed;
    }
    a.SetInteger("Animation_int", 1);
    EXPECT_EQ(a.GetInteger("Animation_int"), 1);
}

class Device : public engine::BehaviourOf<Device>, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kTypeName = "Device";
    std::vector<std::pair<std::int64_t, std::string>> heard;
    void OnAnimationEvent(std::string_view name) override {
        heard.emplace_back(engine().time().frameCount(), std::string(name));
    }
};

TEST_F(Animators, TriggersAreConsumedAndEventsReachTheObjectsBehavioursWhenCrossed) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Shake").AddTrigger("Throw");
    c->AddState("Idle", 1.0f);
    c->AddState("Fly", 0.5f, false);
    c->AddState("Shake", 0.25f, false);
    c->AddEvent("Fly", 1.0f, "Catch");
    c->AddTransition("Idle", "Fly").When("Throw", Mode::Trigger);
    c->AddTransition("Fly", "Idle").ExitTime(1.0f);
    c->AddTransition("Idle", "Shake").When("Shake", Mode::True);
    c->OnEnter("Shake", "Shake", 0.0f);
    c->AddTransition("Shake", "Idle").ExitTime(1.0f);
    EXPECT_THROW(c->AddTransition("Idle", "Nowhere"), std::invalid_argument);
    EXPECT_THROW(c->AddTransition("Idle", "Fly").When("Speed", Mode::True), std::invalid_argument);

    Animator& a = Make(c);
    Device& device = a.gameObject().AddComponent<Device>();
    a.SetTrigger("Throw");
    Frames(1);
    ASSERT_EQ(a.GetCurrentStateName(), "Fly");
    EXPECT_FALSE(a.GetBool("Throw")) << "consumed by the transition";
    const std::int64_t flying = e.time().frameCount();
    Frames(32);  // 0.5 s: the event at the end of the flight, once
    ASSERT_EQ(device.heard.size(), 1u);
    EXPECT_EQ(device.heard[0].first, flying + 32);
    EXPECT_EQ(device.heard[0].second, "Catch");
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");

    for (int shake = 0; shake < 3; ++shake) {
        a.SetBool("Shake", true);
        Frames(1);
        EXPECT_EQ(a.GetCurrentStateName(), "Shake");
        Frames(16);
        EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    }
    EXPECT_EQ(device.heard.size(), 1u);
}

}  // namespace
