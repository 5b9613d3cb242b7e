// The first game's catch: near the start of the first island a monster waits to be caught for as
// long as the player takes, and once it is caught its point is gone for good.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

const std::string kPoint = "Gameplay/World/SpawnAreas/SpawnArea1/Group0/Point1";
const std::string kThrow = "Gameplay/Canvas/CatchAnimalPopup/Panel/Content/ButtonCatch";

// The monster offered for catching, as `animals` reports it.
engine::Json Offered(HeadlessGame& game) {
    const engine::Json answer = game.Run("animals");
    for (const engine::Json& a : answer.Get("animals").AsArray()) {
        if (a.Get("status").AsInt() == 2) return a;  // Status::Catch
    }
    return engine::Json();
}

TEST(FirstGameCatch, TheOfferNeverRunsOutAndTheCaughtKindTakesThePointAway) {
    TempDir dir;
    {
        HeadlessGame game(dir.path());
        game.RunToWorld();
        game.Run("seconds 2");
        const engine::Json offered = Offered(game);
        ASSERT_TRUE(offered.IsObject()) << "a monster waits at the first game's point";
        const std::string kind = std::to_string(offered.Get("kind").AsInt());
        game.Run("seconds 15");
        ASSERT_TRUE(Offered(game).IsObject()) << "no ten-second limit for the first catch";

        const engine::Json point = game.Run("get " + kPoint);
        const auto& at = point.Get("position");
        game.Run("teleport " + std::to_string(at[0].AsDouble()) + " " +
                 std::to_string(at[1].AsDouble() + 0.1) + " " + std::to_string(at[2].AsDouble()));
        game.Run("seconds 1.25");
        ASSERT_TRUE(game.Run("get Gameplay/Canvas/CatchAnimalPopup").Get("active").AsBool())
            << "the catch panel";
        ASSERT_TRUE(game.Run("click " + kThrow).Get("clicked").AsBool());
        EXPECT_EQ(game.Run("pref get Animal" + kind + "IsCatched").Get("value").AsString(), "OK");
        EXPECT_EQ(game.Run("pref get CatchObject").Get("value").AsInt(), 4);

        game.Run("seconds 10");  // the shakes, the finish, and the point's next check
        EXPECT_TRUE(game.Run("get " + kPoint).Has("error")) << "the point is removed once its kind is caught";
        EXPECT_FALSE(game.Run("player").Get("flags").Get("isCatch").AsBool()) << "back to normal play";
    }
    HeadlessGame again(dir.path());
    again.RunToWorld();
    again.Run("seconds 2");
    EXPECT_TRUE(again.Run("get " + kPoint).Has("error")) << "and it stays gone in the next game";
    EXPECT_FALSE(Offered(again).IsObject());
}

}  // namespace
