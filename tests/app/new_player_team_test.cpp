// A new player's way from the first catch to the first fight, through the runner as a player plays
// it and without touching the save: catch the first game's monster, follow the hint to the team
// panel, put the monster into the first slot, close the panel, run into the first wild group and win.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

const std::string kPoint = "Gameplay/World/SpawnAreas/SpawnArea1/Group0/Point1";
const std::string kThrow = "Gameplay/Canvas/CatchAnimalPopup/Panel/Content/ButtonCatch";
const std::string kPanel = "Gameplay/Canvas/PetPopup";
const std::string kHint = "Gameplay/Canvas/TeamHint/Hint";

engine::Json Monster(HeadlessGame& game, int team, int status) {
    const engine::Json answer = game.Run("animals");
    for (const engine::Json& a : answer.Get("animals").AsArray()) {
        if (a.Get("team").AsInt() == team && (status < 0 || a.Get("status").AsInt() == status)) return a;
    }
    return engine::Json();
}

// The wild monster standing at the first group's point of the first island.
engine::Json FirstGroupMonster(HeadlessGame& game) {
    const engine::Json answer = game.Run("animals");
    for (const engine::Json& a : answer.Get("animals").AsArray()) {
        if (a.Get("team").AsInt() != 1 || a.Get("status").AsInt() == 2) continue;
        const auto& p = a.Get("position");
        if (std::hypot(p[0].AsDouble() - 23.9, p[2].AsDouble() - 7.4) < 5) return a;
    }
    return engine::Json();
}

bool Shown(HeadlessGame& game, const std::string& path) {
    return game.Run("get " + path).Get("activeInHierarchy").AsBool();
}

bool Click(HeadlessGame& game, const std::string& path) {
    return game.Run("click " + path).Get("clicked").AsBool();
}

TEST(NewPlayerTeam, CatchTheFirstMonsterPutItInTheTeamAndWinTheFirstFight) {
    TempDir dir;
    HeadlessGame game(dir.path(), 3);
    game.RunToWorld();
    game.Run("seconds 2");
    ASSERT_FALSE(Monster(game, 0, -1).IsObject()) << "a new player has no team";

    // The first game's catch.
    const engine::Json offered = Monster(game, 1, 2);
    ASSERT_TRUE(offered.IsObject()) << "a monster waits at the first game's point";
    const int kind = static_cast<int>(offered.Get("kind").AsInt());
    const engine::Json point = game.Run("get " + kPoint);
    const auto& at = point.Get("position");
    game.Run("teleport " + std::to_string(at[0].AsDouble()) + " " + std::to_string(at[1].AsDouble() + 0.1) +
             " " + std::to_string(at[2].AsDouble()));
    game.Run("seconds 1.25");
    ASSERT_TRUE(Click(game, kThrow));
    game.Run("seconds 10");
    ASSERT_EQ(game.Run("pref get Animal" + std::to_string(kind) + "IsCatched").Get("value").AsString(), "OK");
    EXPECT_TRUE(Shown(game, kHint)) << "caught, and the team still empty: the hint shows the way";

    // The team panel: the card of the caught kind goes into slot 0, selected on opening.
    ASSERT_TRUE(Click(game, "Gameplay/Canvas/SideButtons/ButtonPet"));
    game.Run("seconds 1");
    ASSERT_TRUE(Shown(game, kPanel));
    ASSERT_TRUE(
        Click(game, kPanel + "/Panel/Catalogue/Content/Card" + std::to_string(kind) + "/Frame/Content"));
    EXPECT_EQ(game.Run("pref get Team0").Get("value").AsInt(), kind);
    ASSERT_TRUE(Click(game, kPanel + "/Panel/ButtonClose"));
    game.Run("seconds 0.5");
    EXPECT_FALSE(Shown(game, kPanel));
    EXPECT_FALSE(Shown(game, kHint));
    const engine::Json member = Monster(game, 0, -1);
    ASSERT_TRUE(member.IsObject()) << "the new member walks with the player";
    EXPECT_EQ(member.Get("kind").AsInt(), kind);

    // Into the first wild group, with the joystick.
    const engine::Json wild = FirstGroupMonster(game);
    ASSERT_TRUE(wild.IsObject());
    const std::string wildPath = wild.Get("path").AsString();
    const auto& to = wild.Get("position");
    game.Run("teleport " + std::to_string(to[0].AsDouble() - 8) + " 0.5 " +
             std::to_string(to[2].AsDouble() - 12));
    game.Run("frames 2");
    game.Run("joystick 0.5547 0.8321");
    for (int i = 0; i < 40 && !game.Run("player").Get("flags").Get("isInBattle").AsBool(); ++i)
        game.Run("seconds 0.25");
    game.Run("joystick release");
    ASSERT_TRUE(game.Run("player").Get("flags").Get("isInBattle").AsBool()) << "the fight begins";

    bool won = false;
    for (int s = 0; s < 180 && !won; ++s) {
        game.Run("seconds 1");
        const engine::Json answer = game.Run("animals");
        for (const engine::Json& a : answer.Get("animals").AsArray()) {
            if (a.Get("path").AsString() == wildPath) won = a.Get("isDeath").AsBool();
        }
    }
    EXPECT_TRUE(won);
    EXPECT_GT(game.Run("pref get Animal" + std::to_string(kind) + "CurrentExp").Get("value").AsInt(), 0)
        << "the winner's experience";
    EXPECT_TRUE(game.Run("log errors").Get("log").AsArray().empty());
}

}  // namespace
