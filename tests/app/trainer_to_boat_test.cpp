// The island's goal played through as a player would, with the runner's commands: walk onto a
// trainer's station, fill the trainer panel's slots, fight the stadium match to its result, come back
// to the world, and with the island's four medals and ten kinds take the boat to the next island.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

const std::string kTrainerPanel = "Gameplay/Canvas/NPCPopup";
const std::string kStations = "Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea1/";

double Coord(const engine::Json& player, int axis) {
    return player.Get("position")[static_cast<std::size_t>(axis)].AsDouble();
}

std::string Walk(double h, double v) {
    return "joystick " + std::to_string(h) + " " + std::to_string(v);
}

TEST(IslandGoal, ATrainerBeatenInTheStadiumGivesItsMedalAndGoldAndTheBoatThenOpensTheNextIsland) {
    TempDir dir;
    HeadlessGame game(dir.path(), 3);
    game.RunToWorld();
    // The island's ten wild kinds, as this profile drew them; three of them caught and trained.
    std::vector<int> kinds;
    kinds.reserve(10);
    for (int i = 0; i < 10; ++i)
        kinds.push_back(game.prefs().ReadInt("ListIDAnimalEnemyInArea" + std::to_string(i)));
    for (int k = 0; k < 3; ++k) {
        const std::string kind = "Animal" + std::to_string(kinds[static_cast<std::size_t>(k)]);
        game.Run("pref set text " + kind + "IsCatched OK");
        game.Run("pref set int " + kind + "Level 20");
        game.Run("pref set int " + kind + "HPLevel 300");
        game.Run("pref set int " + kind + "ATKLevel 80");
    }
    const int goldBefore = game.prefs().ReadInt("Gold");

    // Up to the first trainer's station: the player is stopped and the panel opens a second later.
    const engine::Json station = game.Run("get " + kStations + "Trainer0");
    const double sx = station.Get("position")[0].AsDouble();
    const double sz = station.Get("position")[2].AsDouble();
    game.Run("teleport " + std::to_string(sx - 6) + " 0.3 " + std::to_string(sz - 5));
    game.Run(Walk(0.6, 0.6));
    game.Run("seconds 1.5");
    game.Run("joystick release");
    const engine::Json stopped = game.Run("player");
    EXPECT_TRUE(stopped.Get("flags").Get("isFaceToNPC").AsBool());
    game.Run("seconds 1.5");
    ASSERT_TRUE(game.Run("get " + kTrainerPanel).Get("active").AsBool());

    for (int slot = 0; slot < 3; ++slot) {
        game.Run("click " + kTrainerPanel + "/Panel/Slots/Slot" + std::to_string(slot));
        game.Run("click " + kTrainerPanel + "/Panel/Catalogue/Content/Card" +
                 std::to_string(kinds[static_cast<std::size_t>(slot)]) + "/Frame/Content");
    }
    ASSERT_TRUE(game.Run("click " + kTrainerPanel + "/Panel/ButtonFight").Get("clicked").AsBool());
    const double leftX = game.prefs().ReadFloat("CharPosX");
    const double leftZ = game.prefs().ReadFloat("CharPosZ");
    game.Run("seconds 2");
    ASSERT_EQ(game.Run("scene").Get("scenes")[0].AsString(), "StadiumOffline");

    // The match runs its three turns to the result by itself.
    bool turnsSeen[4] = {};
    for (int s = 0; s < 120 && !game.Run("get StadiumOffline/Canvas/ResultPanel").Get("active").AsBool();
         ++s) {
        const std::string turn = game.Run("get StadiumOffline/Canvas/TurnBox/Turn").Get("text").AsString();
        for (int n = 1; n <= 3; ++n) turnsSeen[n] |= turn == "TURN " + std::to_string(n);
        game.Run("seconds 1");
    }
    ASSERT_TRUE(game.Run("get StadiumOffline/Canvas/ResultPanel").Get("active").AsBool());
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(turnsSeen[n]) << "turn " << n;
    EXPECT_TRUE(game.Run("get StadiumOffline/Canvas/ResultPanel/Board/Titles/Win").Get("active").AsBool());
    EXPECT_EQ(game.prefs().ReadText("NPC0Medal"), "OK");
    EXPECT_GT(game.prefs().ReadInt("Gold"), goldBefore) << "the purse is paid";

    // Home, two units short of where the player left, facing back.
    game.Run("click StadiumOffline/Canvas/ResultPanel/Board/ButtonHome");
    game.Run("seconds 1.5");
    game.RunToWorld();
    const engine::Json back = game.Run("player");
    EXPECT_NEAR(Coord(back, 0), leftX, 0.05);
    EXPECT_NEAR(Coord(back, 2), leftZ - 2, 0.05);
    EXPECT_NEAR(std::fmod(std::abs(back.Get("yaw").AsDouble()), 360.0), 180, 0.5);
    EXPECT_EQ(game.prefs().ReadText("Area1Unlock"), "");

    // The other three medals and the other seven kinds, and the boat takes the player on.
    for (int t = 1; t < 4; ++t) game.Run("pref set text NPC" + std::to_string(t) + "Medal OK");
    for (int k = 3; k < 10; ++k)
        game.Run("pref set text Animal" + std::to_string(kinds[static_cast<std::size_t>(k)]) +
                 "IsCatched OK");
    const engine::Json boat = game.Run("get " + kStations + "Boat");
    const double bx = boat.Get("position")[0].AsDouble();
    const double bz = boat.Get("position")[2].AsDouble();
    game.Run("teleport " + std::to_string(bx - 3) + " 0.3 " + std::to_string(bz - 9));
    game.Run("seconds 1");
    game.Run(Walk(0.3, 1));
    game.Run("seconds 1.5");
    game.Run("joystick release");
    game.Run("seconds 2");
    EXPECT_EQ(game.prefs().ReadText("Area1Unlock"), "OK");
    EXPECT_TRUE(game.Run("get Gameplay/Canvas/AreaPopup").Get("active").AsBool());
    EXPECT_EQ(game.Run("log errors").Get("log").Size(), 0U);
}

}  // namespace
