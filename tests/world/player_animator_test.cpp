// The player character's animation controller: standing, walking and running by "Speed_f".
#include <gtest/gtest.h>

#include <vector>

#include "content/animator_controllers.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "support/animator_scene.h"

namespace {

using engine::Animator;

// Drives the player's controller through its speed parameter alone, one frame per value, and
// compares the state it is in after each frame.
class PlayerAnimator : public testing_support::AnimatorScene {};

TEST_F(PlayerAnimator, ThePlayerStandsWalksAndRunsBySpeedThresholds) {
    Animator& a = Make(game::PlayerAnimatorController());
    struct Step {
        float speed;
        const char* state;
    };
    // The values sit on both sides of each threshold: 0.09 still stands and 0.1 walks, 0.49 still
    // walks and 0.5 runs. The last rows jump between Idle and Run without a Walk between.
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
