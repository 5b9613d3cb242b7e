// The player character's animation controller: standing, walking and running by "Speed_f".
#include <gtest/gtest.h>

#include <vector>

#include "content/animator_controllers.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Engine;

// 1/64 s is exact in binary, so that a state of 1 s ends on frame 64 and not one frame either side.
constexpr double kFrame = 1.0 / 64.0;

class PlayerAnimator : public ::testing::Test {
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

TEST_F(PlayerAnimator, ThePlayerStandsWalksAndRunsBySpeedThresholds) {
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

}  // namespace
