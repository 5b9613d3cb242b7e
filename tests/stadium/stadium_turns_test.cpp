// The stadium's turns, played out: each turn fields as many monsters a side as its number, the
// slot panels show exactly those, every knock-out scores and fills the purse, and a turn in which
// both sides fall in the same second is one turn whose kills all count.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "platform/ui/rect_transform.h"
#include "stadium/stadium_match.h"

namespace {

using testing_support::StadiumMatch;

const std::string kCanvas = "StadiumOffline/Canvas";

int Living(const std::vector<engine::Ref<game::Animal>>& team) {
    int n = 0;
    for (const auto& a : team) n += (a && !a->isDeath) ? 1 : 0;
    return n;
}

TEST(StadiumTurns, TurnNFieldsNMonstersASideFromDistinctSlotsAndThePanelsShowExactlyThem) {
    StadiumMatch match;
    match.Enter(2);  // four turns of four
    game::GameManager& gm = match.manager();
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        ASSERT_TRUE(match.RunUntil([&] { return gm.isFighting && gm.countTurn == turn; }, 40));
        EXPECT_EQ(match.TextAt(kCanvas + "/TurnSign/Label"), "FIGHT!");
        EXPECT_EQ(match.TextAt(kCanvas + "/TurnBox/Turn"), "TURN " + std::to_string(turn));
        EXPECT_EQ(match.TextAt(kCanvas + "/Versus/Label"),
                  std::to_string(turn) + " VS " + std::to_string(turn));
        auto* bar = match.Get(kCanvas + "/Progress/Fill")->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(bar->sizeDelta.x, 212.0f * static_cast<float>(turn) / 4.0f);
        for (int team = 1; team <= 2; ++team) {
            const auto& list = team == 1 ? gm.listAnimalTeam1 : gm.listAnimalTeam2;
            ASSERT_EQ(static_cast<int>(list.size()), turn);
            std::set<int> slots;
            for (const auto& a : list) {
                ASSERT_TRUE(a);
                EXPECT_EQ(a->idTeam, team - 1);
                EXPECT_TRUE(a->isInStadium);
                EXPECT_EQ(a->status, game::Animal::Status::Battle);
                EXPECT_LT(a->idPosInTeam, 4);
                EXPECT_EQ(a->idAnimal, (team == 1 ? 0 : 10) + a->idPosInTeam);
                slots.insert(a->idPosInTeam);
            }
            EXPECT_EQ(static_cast<int>(slots.size()), turn) << "no monster twice in one turn";
            const std::string panel = kCanvas + "/SlotPanels/Team" + std::to_string(team) + "Slots/Slot";
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(match.Shown(panel + std::to_string(k)), slots.count(k) == 1) << "slot " << k;
        }
        // The sign has come down to its place.
        match.Frames(30);
        auto* sign = match.Get(kCanvas + "/TurnSign")->GetComponent<engine::RectTransform>();
        EXPECT_NEAR(sign->anchoredPosition.y, 30.0f, 1.0f);
    }
}

// Keeps account of every knock-out it sees, as the purse should.
struct KnockOutWitness {
    // A monster is known by its turn, side and slot: a new one may take a fallen one's memory.
    std::set<std::tuple<int, int, int>> seen;
    int mine = 0, theirs = 0, purse = 0;
    void Look(const game::GameManager& gm) {
        for (const auto* team : {&gm.listAnimalTeam1, &gm.listAnimalTeam2}) {
            for (const auto& a : *team) {
                if (!a || !a->isDeath || !seen.insert({gm.countTurn, a->idTeam, a->idPosInTeam}).second)
                    continue;
                if (a->idTeam == 0) {
                    ++mine;
                    purse += 5;
                } else {
                    ++theirs;
                    purse += game::Database::ReturnGoldReceive(a->level);
                }
            }
        }
    }
};

TEST(StadiumTurns, AWholeMatchEndsInTheResultWithEveryKnockOutScoredAndThePursePaid) {
    StadiumMatch match;
    match.Enter(0, 3, 6);  // three turns of three against stronger monsters
    game::GameManager& gm = match.manager();
    game::Database& db = *game::Database::Instance;
    const int goldBefore = db.ReturnGold();
    KnockOutWitness witness;
    const bool ended = match.RunUntil(
        [&] {
            witness.Look(gm);
            return match.Shown(kCanvas + "/ResultPanel");
        },
        400);
    ASSERT_TRUE(ended) << "turn " << gm.countTurn << " of " << gm.maxTurn;
    EXPECT_EQ(gm.countTurn, 3);
    EXPECT_EQ(gm.countScoreTeam1, witness.theirs);
    EXPECT_EQ(gm.countScoreTeam2, witness.mine);
    EXPECT_GT(witness.mine + witness.theirs, 0);
    EXPECT_EQ(gm.goldResult, witness.purse);
    EXPECT_EQ(db.ReturnGold(), goldBefore + witness.purse);
    EXPECT_EQ(match.TextAt(kCanvas + "/TurnBox/ScoreTeam1"), std::to_string(gm.countScoreTeam1));
    EXPECT_EQ(match.TextAt(kCanvas + "/TurnBox/ScoreTeam2"), std::to_string(gm.countScoreTeam2));
    const std::string board = kCanvas + "/ResultPanel/Board";
    EXPECT_EQ(match.TextAt(board + "/Rows/ScoreRow/ScoreTeam1"), std::to_string(gm.countScoreTeam1));
    EXPECT_EQ(match.TextAt(board + "/Rows/ScoreRow/ScoreTeam2"), std::to_string(gm.countScoreTeam2));
    EXPECT_EQ(match.TextAt(board + "/Rows/CPTeam1/Value"), match.TextAt(kCanvas + "/TotalTeam1/Value"));
    EXPECT_EQ(match.TextAt(board + "/Rows/CPTeam2/Value"), match.TextAt(kCanvas + "/TotalTeam2/Value"));
    EXPECT_EQ(match.TextAt(board + "/Rewards/Box/RewardArea/GoldRow/Gold"), std::to_string(witness.purse));
    // The last turn's monsters stay; no fourth turn starts.
    match.Frames(300);
    EXPECT_EQ(gm.countTurn, 3);
    EXPECT_EQ(db.ReturnGold(), goldBefore + witness.purse) << "the purse is paid once";
}

TEST(StadiumTurns, BothSidesFallingInTheSameSecondIsOneTurnAndAllItsKnockOutsCount) {
    // The trainer's side falls that many frames after the player's.
    for (const int gap : {0, 18, 50}) {
        SCOPED_TRACE("frames apart: " + std::to_string(gap));
        StadiumMatch match;
        match.Enter(2);
        game::GameManager& gm = match.manager();
        ASSERT_TRUE(match.RunUntil([&] { return gm.isFighting && gm.countTurn == 2; }, 60));
        const int score1 = gm.countScoreTeam1;
        const int score2 = gm.countScoreTeam2;
        ASSERT_EQ(Living(gm.listAnimalTeam1), 2);
        ASSERT_EQ(Living(gm.listAnimalTeam2), 2);
        for (const auto& a : gm.listAnimalTeam1) a->hp = 0;
        match.Frames(gap);
        for (const auto& a : gm.listAnimalTeam2) a->hp = 0;
        // One turn ends and the next one fights, three a side.
        ASSERT_TRUE(match.RunUntil([&] { return !gm.isFighting; }, 3));
        ASSERT_TRUE(match.RunUntil([&] { return gm.isFighting; }, 10));
        EXPECT_EQ(gm.countTurn, 3);
        EXPECT_EQ(gm.listAnimalTeam1.size(), 3u);
        EXPECT_EQ(gm.countScoreTeam1, score1 + 2);
        EXPECT_EQ(gm.countScoreTeam2, score2 + 2);
        // The new turn's slots show no knock-out marker.
        for (int k = 0; k < 4; ++k) {
            EXPECT_FALSE(
                match.Shown(kCanvas + "/SlotPanels/Team1Slots/Slot" + std::to_string(k) + "/KnockedOut"));
            EXPECT_FALSE(
                match.Shown(kCanvas + "/SlotPanels/Team2Slots/Slot" + std::to_string(k) + "/KnockedOut"));
        }
    }
}

TEST(StadiumTurns, AKnockOutMarksTheFallenMonstersSlot) {
    StadiumMatch match;
    match.Enter(0);
    game::GameManager& gm = match.manager();
    ASSERT_TRUE(match.RunUntil([&] { return gm.isFighting; }, 20));
    game::Animal& fallen = *gm.listAnimalTeam2.at(0);
    const std::string marker =
        kCanvas + "/SlotPanels/Team2Slots/Slot" + std::to_string(fallen.idPosInTeam) + "/KnockedOut";
    EXPECT_FALSE(match.Shown(marker));
    fallen.hp = 0;
    match.Frames(3);
    EXPECT_TRUE(match.Shown(marker));
    EXPECT_EQ(gm.countScoreTeam1, 1);
    EXPECT_EQ(gm.goldResult, game::Database::ReturnGoldReceive(fallen.level));
}

}  // namespace
