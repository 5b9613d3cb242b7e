// A team that falls is brought back with the player at the checkpoint even when it stood up again
// while the screen went black (a heal, or a new team from the team panel): the player is never left
// held for good and answers the joystick again. Played through the runner.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "support/headless_game.h"
#include "support/world_queries.h"
#include "support/world_starts.h"

namespace {

using testing_support::CheckpointAreaPath;
using testing_support::HeadlessGame;
using testing_support::RunUntilTheTeamFalls;
using testing_support::StandBesideTheNearestWild;
using testing_support::StartWithALoneMemberOnItsLastHitPoint;
using testing_support::TeamMember;
using testing_support::TempDir;

bool Stopped(HeadlessGame& game) {
    return game.Run("player").Get("flags").Get("isStop").AsBool();
}

struct StandUp {
    const char* name;
    const char* what;
    std::vector<std::string> commands;  // run while the last member is still falling
};

void PrintTo(const StandUp& standUp, std::ostream* os) {
    *os << standUp.what;
}

class StandUpDuringTheFall : public ::testing::TestWithParam<StandUp> {};

TEST_P(StandUpDuringTheFall, StillBringsThePlayerBackAndTheJoystickMovesItAgain) {
    TempDir dir;
    HeadlessGame game(dir.path(), 4);
    StartWithALoneMemberOnItsLastHitPoint(game);
    ASSERT_TRUE(TeamMember(game).IsObject());

    ASSERT_TRUE(StandBesideTheNearestWild(game, 23.9, 7.4));
    // In small steps, to act while the last member is still falling.
    ASSERT_TRUE(RunUntilTheTeamFalls(game, "frames 6", 600)) << "the team lost the fight";
    ASSERT_TRUE(Stopped(game)) << "the defeat holds the player";

    for (const std::string& command : GetParam().commands) game.Run(command);
    ASSERT_FALSE(TeamMember(game).Get("isDeath").AsBool()) << GetParam().what << " stands the team up";

    // The black screen, then the way back to the active checkpoint.
    const std::string area0 = CheckpointAreaPath(game, 0);
    const auto checkpoint0 = game.Run("get " + area0 + "/Checkpoint0").Get("position");
    game.Run("seconds 3");
    EXPECT_FALSE(Stopped(game)) << "after " << GetParam().what;
    const engine::Json back = game.Run("player").Get("position");
    EXPECT_NEAR(back[0].AsDouble(), checkpoint0[0].AsDouble(), 0.1);
    EXPECT_NEAR(back[2].AsDouble(), checkpoint0[2].AsDouble() - 1, 0.1);

    // The joystick walks the character away from the checkpoint.
    game.Run("joystick 0.7 0.7");
    game.Run("seconds 1.5");
    game.Run("joystick release");
    const engine::Json moved = game.Run("player").Get("position");
    EXPECT_GT(std::hypot(moved[0].AsDouble() - back[0].AsDouble(), moved[2].AsDouble() - back[2].AsDouble()),
              1.0)
        << "the character answers the joystick after " << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    HealOrNewTeam, StandUpDuringTheFall,
    ::testing::Values(StandUp{"Heal", "a full heal", {"call GameManager.FullHP"}},
                      StandUp{"NewTeam",
                              "a new team from the team panel",
                              {"pref set int Animal3CurrentHP 40", "call GameManager.UpdateAnimalInTeam"}}),
    [](const ::testing::TestParamInfo<StandUp>& param) { return std::string(param.param.name); });

}  // namespace
