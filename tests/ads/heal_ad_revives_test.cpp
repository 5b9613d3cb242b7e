// The HEAL button's ad, watched to its reward in the real game headless, heals the whole team: a
// fallen member stands up again beside the player and a hurt one is whole again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "support/headless_game.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

TEST(HealAd, WatchedToItsRewardItStandsAFallenMemberUpBesideThePlayerAndHealsTheHurtOne) {
    TempDir dir;
    HeadlessGame game(dir.path(), 1);
    game.RunToWorld();
    game.Run("seconds 1");
    // Kind 3 fell in an earlier fight; kind 5 stands on its last hit point.
    game.Run("pref set int Team0 3");
    game.Run("pref set int Team1 5");
    game.Run("pref set int Animal3CurrentHP 0");
    game.Run("pref set int Animal5CurrentHP 1");
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("frames 2");
    game::GameManager& gm = *game::GameManager::Instance;
    ASSERT_EQ(gm.myAnimals.size(), 2u);
    game::Animal& fallen = *gm.myAnimals[0];
    game::Animal& hurt = *gm.myAnimals[1];
    ASSERT_TRUE(fallen.isDeath);
    ASSERT_FALSE(fallen.gameObject().activeSelf());
    ASSERT_EQ(hurt.hp, 1);

    game.Run("ad load");
    game.Run("seconds 1.1");  // the button's readiness check runs once a second
    ASSERT_TRUE(game.Run("click Gameplay/Canvas/ButtonFullHP").Get("clicked").AsBool());
    game.Run("ad open");
    game.Run("ad reward");
    game.Run("ad close");
    game.Run("seconds 1.05");

    EXPECT_FALSE(fallen.isDeath) << "the fallen member is part of the team that is healed";
    EXPECT_TRUE(fallen.gameObject().activeSelf());
    EXPECT_EQ(fallen.hp, fallen.maxHP);
    EXPECT_GT(fallen.hp, 0);
    EXPECT_EQ(game.Run("pref get Animal3CurrentHP").Get("value").AsInt(), fallen.maxHP);
    const glm::vec3 player = gm.player->transform().position();
    const glm::vec3 at = fallen.transform().position();
    EXPECT_LE(std::hypot(at.x - player.x, at.z - player.z), 6.0f) << "it stands beside the player";
    EXPECT_EQ(hurt.hp, hurt.maxHP);
    EXPECT_EQ(game.Run("pref get Animal5CurrentHP").Get("value").AsInt(), hurt.maxHP);
}

}  // namespace
