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
// nothing (the ad that earns the double reward comes with the ads).
TEST_F(DoubleRewardButton, ReadyWithoutARewardedAdItCannotBeClicked) {
    game->Run("seconds 1.1");
    ASSERT_TRUE(Active("Ready"));
    EXPECT_FALSE(game->Run("click Gameplay/Canvas/ButtonX2Claim").Get("clicked").AsBool(true));
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "");
}

TEST_F(DoubleRewardButton, ARewardClaimedJustBeforeMidnightEndsAtMidnight) {
    game->Run("clock 23:58:00");
    game->prefs().WriteText("X2Claim", "OK");
    game->prefs().WriteInt("TimeX2Claim", 23 * 3600 + 58 * 60);
    game->Run("seconds 1.1");
    EXPECT_TRUE(Active("Countdown"));
    game->Run("clock 00:00:00");
    game->Run("seconds 1.1");
    EXPECT_TRUE(Active("Ready"));
    EXPECT_EQ(game->prefs().ReadText("X2Claim"), "");
}

}  // namespace
