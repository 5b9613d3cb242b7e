// Animators in game time: normalized time, transitions by parameters and exit time, any-state
// transitions, on-enter writes and events, on controllers made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "support/animator_scene.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using Mode = AnimatorController::ConditionMode;

// Steps animators through a fixed number of frames and checks state, normalized time and events
// exactly. Frames last 1/64 s, as 32 of them make 0.5 s, so the sums come out without rounding.
// Controllers are built in code, given to an animator through Make and then driven by parameters
// or Play. The frame in which a parameter starts a transition only enters the new state, and its
// time begins to count with the next frame, which is why many tests run one frame first.
constexpr double kFrame = testing_support::kAnimatorFrame;

class Animators : public testing_support::AnimatorScene {};

// "Idle" and a looping "Walk" of 0.8 s picked by "animation"; a one-shot "Hit" of 0.5 s that returns
// to "Idle"; "Fall" of 1.5 s, reached from any state when "animation" is 8.
std::shared_ptr<const AnimatorController> Walker() {
    // No transition leads into "Hit", so a test has to enter it with Play. The false on "Hit" and
    // "Fall" makes them one-shot, and an exit time of 1 means after the whole length.
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("animation");
    c->AddState("Idle", 1.0f);
    c->AddState("Walk", 0.8f);
    c->AddState("Hit", 0.5f, false);
    c->AddState("Fall", 1.5f, false);
    c->AddAnyStateTransition("Fall").When("animation", Mode::IntEquals, 8);
    c->AddTransition("Idle", "Walk").When("animation", Mode::IntEquals, 1);
    c->AddTransition("Walk", "Idle").When("animation", Mode::IntEquals, 0);
    c->AddTransition("Hit", "Idle").ExitTime(1.0f);
    return c;
}

TEST_F(Animators, NormalizedTimeGrowsByScaledFrameTimeOverLengthAndStandsStillWhenPaused) {
    Animator& a = Make(Walker());
    a.SetInteger("animation", 1);
    Frames(1);
    ASSERT_EQ(a.GetCurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f) << "entered at its start";
    // 0.5 s of a 0.8 s state gives 0.625. The next step adds 0.25 s at double speed, another 0.5
    // s, which makes 1.25.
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

TEST_F(Animators, PlaySwitchesAtOnceExitTimeReturnsAndAnAnyStateTransitionNeverRestartsItsState) {
    Animator& a = Make(Walker());
    a.Play("Hit");
    EXPECT_EQ(a.GetCurrentStateName(), "Hit") << "Play switches at once";
    // One frame short of the end, so that the single frame after it shows exactly when the exit
    // time is reached.
    Frames(31);  // 0.5 s lasts 32 frames
    EXPECT_EQ(a.GetCurrentStateName(), "Hit");
    Frames(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");

    a.SetInteger("animation", 1);
    Frames(1);
    ASSERT_EQ(a.GetCurrentStateName(), "Walk");
    a.SetInteger("animation", 8);
    // "animation" stays 8 throughout, so the any-state condition holds in every frame. The first
    // frame enters "Fall" and 199 count: 199 / 64 / 1.5 is about 2.07, so the time goes past 1 for
    // a one-shot state too. A restart would have put it back to 0.
    Frames(200);
    EXPECT_EQ(a.GetCurrentStateName(), "Fall");
    EXPECT_NEAR(a.normalizedTime(), 199.0 * kFrame / 1.5, 1e-4)
        << "entered once, never restarted, not looped";
}

// Notes the frame number with each event name, so a test can check when an event came and not just
// that it did.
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
    // The event sits at the very end of "Fly", where the exit transition also falls due. It must
    // still be raised in the frame that leaves the state.
    c->AddEvent("Fly", 1.0f, "Catch");
    c->AddTransition("Idle", "Fly").When("Throw", Mode::Trigger);
    c->AddTransition("Fly", "Idle").ExitTime(1.0f);
    c->AddTransition("Idle", "Shake").When("Shake", Mode::True);
    // Writes 0, that is false, to the "Shake" parameter on entering the state. Unlike a trigger, a
    // bool is not consumed, so without this the return to "Idle" would lead straight back into
    // "Shake".
    c->OnEnter("Shake", "Shake", 0.0f);
    c->AddTransition("Shake", "Idle").ExitTime(1.0f);
    // Names of states and parameters are checked while the controller is built, so a misspelt one
    // throws here and does not become a transition that never happens.
    EXPECT_THROW(c->AddTransition("Idle", "Nowhere"), std::invalid_argument);
    EXPECT_THROW(c->AddTransition("Idle", "Fly").When("Speed", Mode::True), std::invalid_argument);

    Animator& a = Make(c);
    Device& device = a.gameObject().AddComponent<Device>();
    a.SetTrigger("Throw");
    Frames(1);
    ASSERT_EQ(a.GetCurrentStateName(), "Fly");
    EXPECT_FALSE(a.GetBool("Throw")) << "consumed by the transition";
    // The frame in which "Fly" was entered; 32 frames on, its 0.5 s are over.
    const std::int64_t flying = e.time().frameCount();
    Frames(32);  // 0.5 s: the event at the end of the flight, once
    ASSERT_EQ(device.heard.size(), 1u);
    EXPECT_EQ(device.heard[0].first, flying + 32);
    EXPECT_EQ(device.heard[0].second, "Catch");
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");

    // Repeated to show that the bool is cleared on each entry and can start the state again. 0.25
    // s takes 16 frames.
    for (int shake = 0; shake < 3; ++shake) {
        a.SetBool("Shake", true);
        Frames(1);
        EXPECT_EQ(a.GetCurrentStateName(), "Shake");
        Frames(16);
        EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    }
    // Still the one event from the flight: "Shake" has none of its own, and going back to "Idle"
    // does not raise "Catch" again.
    EXPECT_EQ(device.heard.size(), 1u);
}

}  // namespace
