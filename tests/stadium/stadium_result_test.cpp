// The match's result: win, draw or lose by the scores, the medal for a win or a draw, the purse paid
// whatever the outcome and doubled once while the double reward is claimed; and the way home.
#include <gtest/gtest.h>

#include <string>

#include "stadium/stadium_match.h"

namespace {

using testing_support::StadiumMatch;

// Brings the match to its end in three ways: by setting scores and purse by hand and asking for
// the result, by leaving after one knock-out, and by using up the turns. What counts afterwards is
// read from the preferences, the player's gold and the labels found by path. Gold is compared with
// a reading taken earlier in the same test, never with a fixed sum.
const std::string kBoard = "StadiumOffline/Canvas/ResultPanel/Board";
// Built from kBoard, which therefore has to be defined above it.
const std::string kReward = kBoard + "/Rewards/Box/RewardArea";

TEST(StadiumResult, TheScoresDecideTheLabelTheMedalAndTheDoubleRewardDoublesThePurseOnce) {
    struct Case {
        int score1, score2;
        bool doubled;
        const char* label;
        bool medal;
        // What the match earned and what must reach the player: a purse of 15 pays 30 when the
        // double reward is claimed.
        int purse, paid;
    };
    const Case cases[] = {
        {3, 1, false, "Win", true, 120, 120}, {2, 2, false, "Draw", true, 80, 80},
        {0, 3, false, "Lose", false, 15, 15}, {0, 3, true, "Lose", false, 15, 30},
        {2, 2, true, "Draw", true, 80, 160},
    };
    // Shared by all the cases, so medal, claim and gold carry over from one to the next unless
    // they are reset or measured afresh.
    StadiumMatch match;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.doubled ? ", doubled" : ""));
        // The win in the first case stores "OK" here; without clearing it the lost matches would
        // still find a medal.
        match.prefs().WriteText("NPC7Medal", "");
        match.prefs().WriteText("X2Claim", c.doubled ? "OK" : "");
        match.Enter(7);
        // Taken after Enter, because the stadium scene brings its own GameManager.
        game::GameManager& gm = match.manager();
        game::Database& db = *game::Database::Instance;
        const int goldBefore = db.ReturnGold();
        gm.countScoreTeam1 = c.score1;
        gm.countScoreTeam2 = c.score2;
        gm.goldResult = c.purse;
        gm.ShowStadiumResult();
        match.Frames(1);
        EXPECT_TRUE(match.Shown("StadiumOffline/Canvas/ResultPanel"));
        for (const char* title : {"Win", "Draw", "Lose"})
            EXPECT_EQ(match.Shown(kBoard + "/Titles/" + title), std::string(title) == c.label) << title;
        EXPECT_TRUE(match.Shown(kReward + "/GoldRow"));
        EXPECT_EQ(match.Shown(kReward + "/Medal"), c.medal);
        // A match against a trainer shows no rating row.
        EXPECT_FALSE(match.Shown(kReward + "/EloRow"));
        EXPECT_EQ(match.prefs().ReadText("NPC7Medal"), c.medal ? "OK" : "");
        EXPECT_EQ(match.Shown(kReward + "/GoldRow/DoubleBadge"), c.doubled);
        EXPECT_EQ(match.TextAt(kReward + "/GoldRow/Gold"), std::to_string(c.paid));
        EXPECT_EQ(db.ReturnGold(), goldBefore + c.paid);
        EXPECT_EQ(match.TextAt(kBoard + "/Rows/ScoreRow/ScoreTeam1"), std::to_string(c.score1));
        EXPECT_EQ(match.TextAt(kBoard + "/Rows/ScoreRow/ScoreTeam2"), std::to_string(c.score2));
    }
}

TEST(StadiumResult, LeavingBeforeTheResultKeepsNeitherMedalNorGold) {
    StadiumMatch match;
    match.Enter(0);
    game::GameManager& gm = match.manager();
    ASSERT_TRUE(match.RunUntil([&] { return gm.isFighting; }, 20));
    gm.listAnimalTeam2.at(0)->hp = 0;
    match.Frames(3);
    // Without gold in the purse the last comparison would prove nothing.
    ASSERT_GT(gm.goldResult, 0);
    const int gold = game::Database::Instance->ReturnGold();
    gm.ButtonReturnHome();
    // The scene changes some frames later; once it has, gm belongs to the scene left behind and
    // must not be used.
    ASSERT_TRUE(match.RunUntil([&] { return match.Get("Gameplay/GameManager") != nullptr; }, 5));
    EXPECT_EQ(match.prefs().ReadText("NPC0Medal"), "");
    EXPECT_EQ(game::Database::Instance->ReturnGold(), gold);
}

TEST(StadiumResult, TheResultPanelsHomeButtonTakesThePlayerBackToTheWorld) {
    StadiumMatch match;
    match.Enter(1);
    game::GameManager& gm = match.manager();
    // Declares every turn played, which brings the result without a fight.
    gm.countTurn = gm.maxTurn;
    ASSERT_TRUE(match.RunUntil([&] { return match.Shown("StadiumOffline/Canvas/ResultPanel"); }, 10))
        << "the result follows the camera's opening move when the turns are used up";
    const auto clicked = match.game().Run("click " + kBoard + "/ButtonHome");
    EXPECT_TRUE(clicked.Get("clicked").AsBool()) << clicked.Dump();
    ASSERT_TRUE(match.RunUntil([&] { return match.Get("Gameplay/GameManager") != nullptr; }, 5));
    EXPECT_EQ(match.Get("StadiumOffline/GameManager"), nullptr);
    match.Frames(60 * 3);
    EXPECT_EQ(game::GameManager::Instance->typeGame, game::GameManager::TypeGame::Normal);
}

}  // namespace
