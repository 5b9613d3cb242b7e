// A player's first fight in the open world, through the runner as a player plays it: put monsters in
// the team, run with the joystick into the first group of the first island, and let the team win.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "profile/database.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Two electric monsters and a water one: the first group is a fire monster, which a water one outmatches.
constexpr int kTeam[] = {3, 8, 1};

struct FightResult {
    bool won = false;
    int wildLevel = -1;
    int goldBefore = 0, goldAfter = 0;
    std::vector<int> expAfter;
    engine::Json battlelog;
    bool bodyRemoved = false;
    bool teamAlive = false;
};

// The wild monster standing at the first group's point, as `animals` reports it.
engine::Json FirstGroupMonster(HeadlessGame& game) {
    const engine::Json answer = game.Run("animals");
    for (const engine::Json& a : answer.Get("animals").AsArray()) {
        if (a.Get("team").AsInt() != 1) continue;
        const auto& p = a.Get("position");
        if (std::hypot(p[0].AsDouble() - 23.9, p[2].AsDouble() - 7.4) < 5) return a;
    }
    return engine::Json();
}

engine::Json Find(HeadlessGame& game, const std::string& path) {
    const engine::Json answer = game.Run("animals");
    for (const engine::Json& a : answer.Get("animals").AsArray()) {
        if (a.Get("path").AsString() == path) return a;
    }
    return engine::Json();
}

FightResult FightTheFirstGroup(std::uint64_t seed) {
    TempDir dir;
    HeadlessGame game(dir.path(), seed);
    game.RunToWorld();
    for (int slot = 0; slot < 3; ++slot) {
        game.Run("pref set int Team" + std::to_string(slot) + " " + std::to_string(kTeam[slot]));
    }
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("seconds 1");

    FightResult r;
    const engine::Json wild = FirstGroupMonster(game);
    if (!wild.IsObject()) return r;
    const std::string wildPath = wild.Get("path").AsString();
    r.wildLevel = static_cast<int>(wild.Get("level").AsInt());
    r.goldBefore = static_cast<int>(game.Run("pref get Gold").Get("value").AsInt());

    // Run toward it over the last stretch of open grass, until the team sees the fight coming, then stand.
    const auto& to = wild.Get("position");
    const double x = to[0].AsDouble(), z = to[2].AsDouble();
    game.Run("teleport " + std::to_string(x - 8) + " 0.5 " + std::to_string(z - 12));
    game.Run("frames 2");
    game.Run("joystick 0.5547 0.8321");
    for (int i = 0; i < 40 && !game.Run("player").Get("flags").Get("isInBattle").AsBool(); ++i)
        game.Run("seconds 0.25");
    game.Run("joystick release");

    for (int s = 0; s < 180 && !r.won; ++s) {
        game.Run("seconds 1");
        const engine::Json now = Find(game, wildPath);
        r.won = now.IsObject() && now.Get("isDeath").AsBool();
    }
    game.Run("frames 2");
    r.goldAfter = static_cast<int>(game.Run("pref get Gold").Get("value").AsInt());
    for (int kind : kTeam) {
        r.expAfter.push_back(static_cast<int>(
            game.Run("pref get Animal" + std::to_string(kind) + "CurrentExp").Get("value").AsInt()));
    }
    r.battlelog = game.Run("battlelog");
    game.Run("seconds 2.5");
    // Paths name children by index and shift as monsters come and go, so the body is looked for
    // as any fallen wild monster.
    const engine::Json after = game.Run("animals");
    r.bodyRemoved = true;
    for (const engine::Json& a : after.Get("animals").AsArray()) {
        if (a.Get("team").AsInt() == 0 && !a.Get("isDeath").AsBool()) r.teamAlive = true;
        if (a.Get("team").AsInt() == 1 && a.Get("isDeath").AsBool()) r.bodyRemoved = false;
    }
    return r;
}

TEST(FirstFight, TheTeamBeatsTheFirstGroupAndEarnsItsExperienceAndGold) {
    const FightResult r = FightTheFirstGroup(3);
    ASSERT_GE(r.wildLevel, 0) << "the first group stands at its point";
    ASSERT_TRUE(r.won);
    EXPECT_TRUE(r.teamAlive);
    EXPECT_EQ(r.goldAfter - r.goldBefore, game::Database::ReturnGoldReceive(r.wildLevel));
    // Every member that still stood at the blow got the same share; a fallen one got nothing.
    const int whole = game::Database::ReturnExpReceive(r.wildLevel);
    int standing = 0;
    for (int exp : r.expAfter) standing += exp > 0 ? 1 : 0;
    ASSERT_GT(standing, 0);
    for (int exp : r.expAfter) {
        if (exp > 0) {
            EXPECT_EQ(exp, whole / standing);
        }
    }
    EXPECT_TRUE(r.bodyRemoved) << "the body is gone two seconds after the blow";

    // The record tells the fight: hits both ways, and the last one took the wild monster to 0.
    const auto& entries = r.battlelog.Get("entries").AsArray();
    ASSERT_FALSE(entries.empty());
    bool theyHitBack = false;
    for (const engine::Json& e : entries) theyHitBack |= e.Get("attacker").Get("team").AsInt() == 1;
    EXPECT_TRUE(theyHitBack);
    const engine::Json* last = nullptr;
    for (const engine::Json& e : entries) {
        if (e.Get("defender").Get("team").AsInt() == 1 && !e.Get("evaded").AsBool()) last = &e;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Get("hpLeft").AsInt(), 0);
}

TEST(FirstFight, TheSameSeedFightsTheSameBattleHitForHit) {
    const FightResult a = FightTheFirstGroup(11);
    const FightResult b = FightTheFirstGroup(11);
    ASSERT_TRUE(a.won);
    EXPECT_EQ(a.battlelog.Dump(), b.battlelog.Dump());
}

}  // namespace
