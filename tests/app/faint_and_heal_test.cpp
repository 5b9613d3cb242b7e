// A team that falls in a fight too hard for it comes back with the player at the checkpoint, stays
// down, and is whole again once the player touches a checkpoint: played through the runner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

TEST(FaintAndHeal, AFallenTeamComesBackDownAtTheCheckpointAndStandsUpWhenTheNextOneIsTouched) {
    TempDir dir;
    HeadlessGame game(dir.path(), 4);
    StartWithALoneMemberOnItsLastHitPoint(game);
    ASSERT_TRUE(TeamMember(game).IsObject());

    ASSERT_TRUE(StandBesideTheNearestWild(game, 23.9, 7.4));
    ASSERT_TRUE(RunUntilTheTeamFalls(game, "seconds 0.5", 120)) << "the team lost the fight";

    // The fade to black, then the player is back at the active checkpoint with the team still down.
    const std::string area0 = CheckpointAreaPath(game, 0);
    const engine::Json checkpoint0 = game.Run("get " + area0 + "/Checkpoint0");
    game.Run("seconds 3");
    const engine::Json back = game.Run("player").Get("position");
    EXPECT_NEAR(back[0].AsDouble(), checkpoint0.Get("position")[0].AsDouble(), 0.1);
    EXPECT_NEAR(back[2].AsDouble(), checkpoint0.Get("position")[2].AsDouble() - 1, 0.1);
    const engine::Json down = TeamMember(game);
    ASSERT_TRUE(down.IsObject());
    EXPECT_TRUE(down.Get("isDeath").AsBool()) << "a fallen member stays down until healed";

    const engine::Json checkpoint1 = game.Run("get " + area0 + "/Checkpoint1");
    const auto& at = checkpoint1.Get("position");
    game.Run("teleport " + std::to_string(at[0].AsDouble()) + " " + std::to_string(at[1].AsDouble() + 0.2) +
             " " + std::to_string(at[2].AsDouble()));
    game.Run("frames 4");
    const engine::Json healed = TeamMember(game);
    EXPECT_FALSE(healed.Get("isDeath").AsBool());
    EXPECT_EQ(healed.Get("hp").AsInt(), healed.Get("maxHP").AsInt());
    EXPECT_GT(healed.Get("hp").AsInt(), 1);
    EXPECT_EQ(game.Run("pref get Animal3CurrentHP").Get("value").AsInt(), healed.Get("maxHP").AsInt());
    EXPECT_EQ(game.Run("pref get Area0Checkpoint1").Get("value").AsString(), "OK");
    EXPECT_EQ(game.Run("pref get Area0Checkpoint0").Get("value").AsString(), "");
}

}  // namespace
