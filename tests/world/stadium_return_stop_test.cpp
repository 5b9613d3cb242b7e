// Back from the stadium the player stands two units behind where the match was entered; where that
// is inside a trainer's volume, the stop there opens the trainer's panel as any stop does, and
// closing it lets the player walk again.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

const std::string kStation = "Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea1/Trainer0/TriggerNPC";

TEST(StadiumReturnStop, ComingBackInsideATrainersVolumeOpensItsPanelAndClosingItFreesThePlayer) {
    TempDir dir;
    engine::Json station;
    {
        HeadlessGame game(dir.path());
        game.RunToWorld();
        game.Run("seconds 1");
        station = game.Run("get " + kStation).Get("position");
        // As if the match had been entered two units north of the volume's middle.
        game.Run("pref set text IsInStadium OK");
        game.Run("pref set float CharPosX " + std::to_string(station[0].AsDouble()));
        game.Run("pref set float CharPosY 0.3");
        game.Run("pref set float CharPosZ " + std::to_string(station[2].AsDouble() + 2));
    }
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 2.5");
    ASSERT_TRUE(game.Run("player").Get("flags").Get("isFaceToNPC").AsBool()) << "stopped in the volume";
    ASSERT_TRUE(game.Run("get Gameplay/Canvas/NPCPopup").Get("active").AsBool()) << "the trainer's panel";
    ASSERT_TRUE(game.Run("click Gameplay/Canvas/NPCPopup/Panel/ButtonClose").Get("clicked").AsBool());
    game.Run("seconds 1");
    EXPECT_FALSE(game.Run("player").Get("flags").Get("isFaceToNPC").AsBool());
    const double z = game.Run("player").Get("position")[2].AsDouble();
    game.Run("joystick 0.01 -1");
    game.Run("seconds 1.5");
    game.Run("joystick release");
    EXPECT_LT(game.Run("player").Get("position")[2].AsDouble(), z - 3) << "the player walks away";
    EXPECT_EQ(game.Run("log errors").Get("log").Size(), 0U);
}

}  // namespace
