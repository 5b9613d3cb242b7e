// The stadium's start-up: the size of the match from the trainer's number, the slots, the trainer
// who stands there, the area's stadium, and both teams' cards and totals.
#include <gtest/gtest.h>

#include <string>

#include "camera/camera_follow.h"
#include "platform/render_settings.h"
#include "platform/ui/image.h"
#include "stadium/stadium_match.h"

namespace {

using testing_support::StadiumMatch;

// Writes a trainer number, an area or levels into the profile, enters the stadium and inspects it
// a couple of frames later, before any turn is fought. Sizes and lists come from the manager,
// while cards, slots and figures are found by path. Cases within a test share one StadiumMatch, so
// each Enter has to replace what the one before set up. Powers are worked out from the database's
// own numbers rather than written down here.
const std::string kSlots1 = "StadiumOffline/Canvas/SlotPanels/Team1Slots/Slot";
const std::string kSlots2 = "StadiumOffline/Canvas/SlotPanels/Team2Slots/Slot";

TEST(StadiumStartUp, TheTrainersNumberSetsTheTeamSizeTheTurnsTheSlotsAndTheTrainerWhoStandsThere) {
    StadiumMatch match;
    struct Case {
        int idNPC, teamSize, turns;
    };
    // Team size and turns part ways at the top: trainer 9 fields seven and trainer 10 eight, yet
    // both matches stop at six turns.
    for (const Case c : {Case{0, 3, 3}, Case{1, 3, 3}, Case{2, 4, 4}, Case{5, 5, 5}, Case{7, 6, 6},
                         Case{9, 7, 6}, Case{10, 8, 6}, Case{23, 8, 6}}) {
        SCOPED_TRACE("IDNPC " + std::to_string(c.idNPC));
        match.Enter(c.idNPC);
        EXPECT_EQ(match.manager().maxAnimalInStadium, c.teamSize);
        EXPECT_EQ(match.manager().maxTurn, c.turns);
        // All eight slots exist in the scene; those from the team size upwards must be hidden.
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(match.Shown(kSlots1 + std::to_string(k)), k < c.teamSize) << "player slot " << k;
            EXPECT_EQ(match.Shown(kSlots2 + std::to_string(k)), k < c.teamSize) << "trainer slot " << k;
            EXPECT_FALSE(match.Shown(kSlots1 + std::to_string(k) + "/KnockedOut"));
        }
        engine::GameObject* trainers = match.Get("StadiumOffline/TrainerTeam2");
        ASSERT_NE(trainers, nullptr);
        ASSERT_EQ(trainers->childCount(), 25) << "the podium and one figure per trainer";
        EXPECT_TRUE(trainers->GetChild(0)->activeSelf()) << "child 0 is left as it is";
        // Figure t belongs to trainer t - 1, so trainer 23 is child 24, the last of the 25.
        for (int t = 1; t < trainers->childCount(); ++t)
            EXPECT_EQ(trainers->GetChild(t)->activeSelf(), t == c.idNPC + 1) << "figure " << t;
    }
}

TEST(StadiumStartUp, ADamagedTrainerNumberIsMendedToTheNearestTrainerInsteadOfEndlessEmptyTurns) {
    StadiumMatch match;
    struct Case {
        int stored, mended, turns;
    };
    // One number below the range and one above it: -5 becomes 0 and 99 becomes 23, the last
    // trainer.
    for (const Case c : {Case{-5, 0, 3}, Case{99, 23, 6}}) {
        SCOPED_TRACE("IDNPC " + std::to_string(c.stored));
        match.Enter(c.stored);
        EXPECT_EQ(match.manager().maxTurn, c.turns);
        // The mended number is also stored, so later readers of the preference get the valid one.
        EXPECT_EQ(match.prefs().ReadInt("IDNPC"), c.mended);
        EXPECT_TRUE(match.Get("StadiumOffline/TrainerTeam2")->GetChild(c.mended + 1)->activeSelf());
    }
}

TEST(StadiumStartUp, OnlyTheCurrentAreasStadiumStandsAndTheShadowsReachFurther) {
    StadiumMatch match;
    // Set before Enter, since the stadium is chosen while the scene starts.
    match.prefs().WriteInt("AreaID", 3);
    match.Enter(0);
    const auto& list = match.manager().listStadium;
    // Makes sure there is an entry for area 3 and others to be hidden beside it.
    ASSERT_GE(list.size(), 6u);
    for (std::size_t a = 0; a < list.size(); ++a) EXPECT_EQ(list[a]->activeSelf(), a == 3) << "stadium " << a;
    EXPECT_FLOAT_EQ(match.game().engine().renderSettings().shadowDistance, 100.0f);
    EXPECT_FALSE(match.manager().isFighting) << "nothing starts before the camera's opening move";
    const auto errors = match.game().Run("log errors");
    EXPECT_EQ(errors.Get("log").Dump(), "[]") << "the stadium's files load cleanly";
}

TEST(StadiumStartUp, TheCardsShowEachMonstersPortraitPowerElementAndLevelAndTheTotalsAddThemUp) {
    StadiumMatch match;
    // Levels are stored counting from 0 and shown counting from 1, so 6 and 11 appear on the cards
    // as 7 and 12.
    match.Enter(2, 6, 11);  // four a side
    game::Database& db = *game::Database::Instance;
    int total1 = 0;
    int total2 = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const int mine = k;
        // Enter puts kind 10 + k into the trainer's slot k.
        const int theirs = 10 + k;
        const int power1 = db.ReturnTotalATK(mine) + db.ReturnTotalHP(mine) + db.ReturnTotalCTR(mine) +
                           db.ReturnTotalSPD(mine);
        // The trainer's monsters have records of their own, so their four stats come from other
        // calls than the player's.
        const int power2 = db.ReturnAtkAnimalForNPC(theirs) + db.ReturnHpAnimalForNPC(theirs) +
                           db.ReturnCtrAnimalForNPC(theirs) + db.ReturnSpdAnimalForNPC(theirs);
        total1 += power1;
        total2 += power2;
        const std::string card1 = kSlots1 + std::to_string(k) + "/Card";
        const std::string card2 = kSlots2 + std::to_string(k) + "/Card";
        EXPECT_EQ(match.TextAt(card1 + "/Power/Label"), std::to_string(power1) + " CP");
        EXPECT_EQ(match.TextAt(card2 + "/Power/Label"), std::to_string(power2) + " CP");
        EXPECT_EQ(match.TextAt(card1 + "/Level/Value"), "7");
        EXPECT_EQ(match.TextAt(card2 + "/Level/Value"), "12");
        // Each card holds all five element icons and shows just the one of its monster.
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(match.Shown(card1 + "/Elements/Element" + std::to_string(e)),
                      e == db.ReturnTypeElement(mine));
            EXPECT_EQ(match.Shown(card2 + "/Elements/Element" + std::to_string(e)),
                      e == db.ReturnTypeElement(theirs));
        }
        // Portraits are indexed by kind, not by slot: slot 0 of the trainer shows sprite 10.
        auto* portrait = match.Get(card2 + "/Portrait")->GetComponent<engine::Image>();
        EXPECT_EQ(portrait->sprite, match.manager().listAvatarSprite.at(static_cast<std::size_t>(theirs)));
    }
    // Rules out that the totals agree only because every stat is zero.
    EXPECT_GT(total1, 0);
    EXPECT_EQ(match.TextAt("StadiumOffline/Canvas/TotalTeam1/Value"), std::to_string(total1) + " CP");
    EXPECT_EQ(match.TextAt("StadiumOffline/Canvas/TotalTeam2/Value"), std::to_string(total2) + " CP");
}

}  // namespace
