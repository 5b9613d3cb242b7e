// The double-reward button's refresh, about once per second: ready, or counting down from 5:00.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

class DoubleRewardButton : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(dir.path());
        game->RunToWorld();
    }
    bool Active(const std::string& child) {
        return game->Run("get Gameplay/Canvas/ButtonX2Claim/" + child).Get("active").AsBool();
    }
    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(DoubleRewardButton, CountsDownWhileTheRewardRunsAndIsReadyWhenItEnds) {
    game->Run("clock 10:00:00");
    game->prefs().WriteText("X2Claim", "OK");
    game->prefs().WriteInt("TimeX2Claim", 10 * 3600 - 55);  // claimed 55 s ago
    game->Run("seconds 1.1");
    EXPECT_FALSE(Active("Ready"));
    EXPECT_TRUE(Active("Countdown"));
    const std::string shown = game->Run("get Gameplay/Canvas/ButtonX2Claim/Countdown").Get("text").AsString();
    // The refresh runs within the next second, at 10:00:00 or 10:00:01.
    EXPECT_TRUE(shown == "4:05" || shown == "4:04") << shown;
    EXPECT_FALSE(game->Run("click Gameplay/Canvas/ButtonX2Claim").Get("clicked").AsBool(true));

    game->Run("clock 10:04:05");  // 300 s after the claim
    game->Run("seconds 1.1");
    EXPECT_TRUE(Active("Ready"));
    EXPECT_FALSE(Active("Countdown"));
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "");
    EXPECT_EQ(game->prefs().ReadInt("TimeX2Claim"), -1);
}

TEST_F(DoubleRewardButton, ShowsSecondsWithTwoDigits) {
    game->Run("clock 10:00:00");
    game->prefs().WriteText("X2Claim", "OK");
    game->prefs().WriteInt("TimeX2Claim", 10 * 3600 - 295);
    game->Run("seconds 1.05");
    const std::string shown = game->Run("get Gameplay/Canvas/ButtonX2Claim/Countdown").Get("text").AsString();
    EXPECT_TRUE(shown == "0:05" || shown == "0:04") << shown;
}

TEST_F(DoubleRewardButton, AFreshProfileJustAfterMidnightIsReadyNotCountingDown) {
    game->Run("clock 00:01:00");
    game->Run("seconds 1.1");
    EXPECT_TRUE(Active("Ready"));
    EXPECT_FALSE(Active("Countdown"));
}

// Ready but with no rewarded ad to watch, the button shows itself not interactable and a click does
// nothing.
TEST_F(DoubleRewardButton, ReadyWithoutARewardedAdItCannotBeClicked) {
    game->Run("seconds 1.1");
    ASSERT_TRUE(Active("Ready"));
    EXPECT_FALSE(game->Run("click Gameplay/Canvas/ButtonX2Claim").Get("clicked").AsBool(true));
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "");
}

// The claim time is a time of day; a claim made just before midnight still runs its full 300 s.
TEST_F(DoubleRewardButton, ARewardClaimedJustBeforeMidnightRunsItsFullFiveMinutes) {
    game->Run("clock 23:58:00");
    game->prefs().WriteText("X2Claim", "OK");
    game->prefs().WriteInt("TimeX2Claim", 23 * 3600 + 58 * 60);
    game->Run("seconds 1.1");
    EXPECT_TRUE(Active("Countdown"));
    game->Run("clock 00:00:30");
    game->Run("seconds 1.05");
    EXPECT_TRUE(Active("Countdown"));
    const std::string shown = game->Run("get Gameplay/Canvas/ButtonX2Claim/Countdown").Get("text").AsString();
    EXPECT_TRUE(shown == "2:30" || shown == "2:29") << shown;
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "OK");
    game->Run("clock 00:03:00");
    game->Run("seconds 1.1");
    EXPECT_TRUE(Active("Ready"));
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "");
    EXPECT_EQ(game->prefs().ReadInt("TimeX2Claim"), -1);
}

// A claim at 10:00:00: 2:30 left at 10:02:30, over at 10:05:00.
TEST_F(DoubleRewardButton, AClaimAtTenIsHalfWayAtTwoThirtyAndOverAtFivePast) {
    game->Run("clock 10:00:00");
    game->Run("call GameManager.X2Claim");
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "OK");
    EXPECT_EQ(game->prefs().ReadInt("TimeX2Claim"), 10 * 3600);
    game->Run("clock 10:02:30");
    game->Run("seconds 1.05");
    const std::string shown = game->Run("get Gameplay/Canvas/ButtonX2Claim/Countdown").Get("text").AsString();
    EXPECT_TRUE(shown == "2:30" || shown == "2:29") << shown;
    game->Run("clock 10:05:00");
    game->Run("seconds 1.05");
    EXPECT_TRUE(Active("Ready"));
    EXPECT_EQ(game->prefs().ReadInt("TimeX2Claim"), -1);
}

// With an ad ready the button can be pressed, but not again while its double reward runs.
TEST_F(DoubleRewardButton, WithAnAdReadyItWatchesOneForTheDoubleRewardAndThenWaitsOutTheCountdown) {
    game->Run("clock 10:00:00");
    game->Run("ad load");
    game->Run("seconds 1.1");
    ASSERT_TRUE(game->Run("click Gameplay/Canvas/ButtonX2Claim").Get("clicked").AsBool());
    EXPECT_EQ(game->prefs().ReadInt("VideoAdRewarded"), 3);
    EXPECT_EQ(game->Run("ad").Get("shows").AsInt(), 1);
    game->Run("ad open");
    game->Run("ad reward");
    game->Run("ad close");
    game->Run("seconds 1.05");
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "OK");
    game->Run("ad load");  // the next ad, asked for after the payout
    for (int frame = 0; frame < 120; ++frame) {
        game->Run("frames 1");
        ASSERT_FALSE(game->Run("inspect Gameplay/Canvas/ButtonX2Claim")
                         .Get("components")
                         .Get("Button")
                         .Get("interactable")
                         .AsBool())
            << "frame " << frame;
    }
    EXPECT_TRUE(Active("Countdown"));
    EXPECT_FALSE(game->Run("click Gameplay/Canvas/ButtonX2Claim").Get("clicked").AsBool(true))
        << "an ad is ready, but the double reward is running";
}

}  // namespace
