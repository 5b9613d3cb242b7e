// What a defeat pays and what a field-team member does with it: the experience share among the
// living members, the doubled rewards, the gold, the removal of the body, and the level-ups worked
// off one level per frame up to the top level.
#include <gtest/gtest.h>

#include "battle_scene.h"
#include "platform/ui/text.h"
#include "world/player.h"

namespace {

using battle_test::BattleScene;
using game::Animal;
using game::Database;

// The fixture works on a BattleScene of its own for each test, so records, gold and preferences
// start afresh. Team members come from Member, which also fills in their database record, and wild
// ones from s.Spawn with side 1. The tests bring a defeat about by writing hit points or flags and
// stepping frames, because the defeat is noticed in one frame and handled in the next.
class AnimalDefeat : public ::testing::Test {
protected:
    // A field-team member of kind `kind` in team slot `slot`, with a fresh record at level index
    // `level` and some hit points left.
    Animal& Member(int kind, int slot, int level, glm::vec3 at) {
        // The record is completed before the spawn because a team member copies its level and hit
        // points from the database in its first frame. A test that wants other saved values has to
        // write them before that frame.
        s.db->CreateDatabaseAnimal(kind);
        s.db->SetLevelAnimal(kind, level);
        s.db->SetCurrentHPAnimal(kind, 50);
        s.db->SetIDAnimalInTeam(slot, kind);
        return s.Spawn(kind, 0, at, true);
    }
    // A level index whose experience reward is odd, so that doubling before or after the division
    // by two differs.
    static int OddRewardLevel() {
        // Only level indexes 0 to 29 are tried. If none has an odd reward the result is -1, which
        // the callers rule out with ASSERT_GE before using it as a level.
        for (int level = 0; level < 30; ++level) {
            if (Database::ReturnExpReceive(level) % 2 == 1) return level;
        }
        return -1;
    }

    // One recorded call of the experience hook. The hook passes the level-up flag before the slot
    // while this struct holds it last, so the initializer has to swap the two.
    struct ExpShown {
        int kind, exp, slot;
        bool isLevelUp;
    };

    void DefeatWild(Animal& wild) {
        // A value below 0 stands for a blow larger than the hit points left, so the clamping to 0
        // is exercised as well.
        wild.hp = -5;
        s.Frames(2);  // the refresh sees it defeated, the next frame's defeat step pays
    }

    BattleScene s;
};

// Three members stand in slots 1 to 3 and the third is down, so the reward is divided by two. A
// reward of 51 would give 25 to each living member, and the odd point is lost.
TEST_F(AnimalDefeat, AWildVictorySharesTheExperienceAmongTheLivingMembersAndPaysGold) {
    const int level = OddRewardLevel();
    ASSERT_GE(level, 0);
    // Slot 0 stays at -1 after the members are entered. The first member therefore has list index
    // 0 but team slot 1, and a mix-up of the two would show.
    for (int i = 0; i < 4; ++i) s.db->SetIDAnimalInTeam(i, -1);
    Animal& a = Member(0, 1, 0, {0, 0.5f, 0});
    Animal& b = Member(1, 2, 0, {2, 0.5f, 0});
    Animal& down = Member(2, 3, 0, {4, 0.5f, 0});
    Animal& wild = s.Spawn(20, 1, {0, 0.5f, 3});
    // Both the experience and the gold of the defeat are looked up by this level.
    wild.level = level;
    std::vector<ExpShown> shown;
    // The list is captured by reference and the hook stays set in s.e, so no frame may run once
    // this test body has returned.
    game::BattleHooks::Of(s.e).showExpAnimalReceive = [&](Animal& m, int exp, bool up, int slot) {
        shown.push_back({m.idAnimal, exp, slot, up});
    };
    s.Frames(1);
    // The flag is set by hand after the set-up frame and before the wild monster falls, so this
    // member already counts as fallen when the reward is divided.
    down.isDeath = true;
    const int gold = s.db->ReturnGold();
    const int rated = s.e.prefs().ReadInt("CountRateGame");
    DefeatWild(wild);

    // Whole-number division by the two living members, not by the three in the team.
    const int share = Database::ReturnExpReceive(level) / 2;
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(0), share);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(1), share);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(2), 0) << "a fallen member gets nothing";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, 0);
    EXPECT_EQ(shown[0].slot, 1) << "the member's team slot, not its place in the list";
    EXPECT_EQ(shown[1].slot, 2);
    EXPECT_EQ(shown[0].exp, share);
    // Both receivers start at level 0 without experience, so a single share decides whether the
    // level is full. Reaching the maximum exactly counts as full.
    EXPECT_EQ(shown[0].isLevelUp, share >= Database::ReturnMaxExp(0));
    // Gold is paid once for the defeat and is not divided among the members.
    EXPECT_EQ(s.db->ReturnGold(), gold + Database::ReturnGoldReceive(level));
    EXPECT_EQ(s.e.prefs().ReadInt("CountRateGame"), rated + 1);
    (void)a;
    (void)b;
}

// The order of the two steps matters only for an odd reward. With 51 the share is 51 / 2 = 25 and
// doubles to 50, while doubling first would give 102 / 2 = 51.
TEST_F(AnimalDefeat, TheDoubleRewardDoublesTheShareAfterTheDivisionAndTheGold) {
    const int level = OddRewardLevel();
    ASSERT_GE(level, 0);
    // The doubling is switched on by this preference text, which has to be there before the defeat
    // is paid.
    s.e.prefs().WriteText("X2Claim", "OK");
    Member(0, 0, 0, {0, 0.5f, 0});
    Member(1, 1, 0, {2, 0.5f, 0});
    Animal& wild = s.Spawn(20, 1, {0, 0.5f, 3});
    wild.level = level;
    std::vector<int> credited;
    game::BattleHooks::Of(s.e).createGoldReceiveElement = [&](int g) { credited.push_back(g); };
    s.Frames(1);
    DefeatWild(wild);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(0), (Database::ReturnExpReceive(level) / 2) * 2);
    // Doubling before the division would give back the whole reward, so this check fails if the
    // two steps change places.
    EXPECT_NE(s.db->ReturnCurrentExpAnimal(0), Database::ReturnExpReceive(level));
    ASSERT_EQ(credited.size(), 1u);
    EXPECT_EQ(credited[0], 2 * Database::ReturnGoldReceive(level));
}

// With nobody standing there is no one to share the experience, but the gold does not depend on a
// living member.
TEST_F(AnimalDefeat, AWildMonsterDefeatedWhileTheWholeTeamIsDownStillPaysItsGoldOnce) {
    Animal& member = Member(0, 0, 0, {0, 0.5f, 0});
    Animal& wild = s.Spawn(20, 1, {0, 0.5f, 3});
    wild.level = 4;
    s.Frames(1);
    member.isDeath = true;
    member.onceTimeDeath = false;  // its own defeat has been handled
    const int gold = s.db->ReturnGold();
    DefeatWild(wild);
    // The extra frames give a second payment the chance to show up in the gold.
    s.Frames(10);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(0), 0);
    EXPECT_EQ(s.db->ReturnGold(), gold + Database::ReturnGoldReceive(4));
    EXPECT_EQ(wild.hp, 0) << "hit points below 0 show as 0";
}

TEST_F(AnimalDefeat, ADefeatedWildMonsterIsRemovedTwoSecondsLater) {
    Animal& wild = s.Spawn(20, 1, {0, 0.5f, 3});
    // The reference turns false once the monster is destroyed. The plain reference `wild` must not
    // be used after that point.
    engine::Ref<Animal> ref(&wild);
    s.Frames(1);
    DefeatWild(wild);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->animator->GetInteger("animation"), 8);
    // DefeatWild has already used two frames, so this ends 97 frames, or 1.94 s, after the hit
    // points were written. The next ten frames reach 2.14 s, which puts the removal between the
    // two.
    s.Seconds(1.9f);
    EXPECT_TRUE(ref);
    s.Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(AnimalDefeat, AFallenMemberSavesItsHitPointsIsHiddenAndTheLastOneStopsThePlayer) {
    // The player is held as a template, so only its fields take part and its own behaviour does
    // not run.
    game::Player& player = s.e.CreateTemplate("Player").AddComponent<game::Player>();
    s.manager->player = &player;
    Animal& a = Member(0, 0, 0, {0, 0.5f, 0});
    Animal& b = Member(1, 1, 0, {2, 0.5f, 0});
    int redraws = 0;
    game::BattleHooks::Of(s.e).updateUIAnimalInTeam = [&] { ++redraws; };
    s.Frames(1);
    a.hp = -3;
    s.Frames(2);
    EXPECT_TRUE(a.isDeath);
    EXPECT_EQ(s.db->ReturnCurrentHPAnimal(0), 0) << "the fall is saved";
    EXPECT_GT(redraws, 0);
    EXPECT_FALSE(player.isStop) << "one member still stands";
    s.Seconds(2.1f);
    EXPECT_FALSE(a.gameObject().activeSelf()) << "a fallen member is hidden, not destroyed";
    // Exactly 0 is the other edge of the rule: it counts as a defeat just as -3 did for the first
    // member.
    b.hp = 0;
    s.Frames(2);
    EXPECT_TRUE(player.isStop) << "the whole team is down";
}

// The gain is the maximum of level 3 plus the maximum of level 4 plus 5. The first frame takes off
// the former, the second the latter, and 5 points remain at level 5.
TEST_F(AnimalDefeat, AGainWorthTwoLevelsIsWorkedOffOneLevelPerFrameAndHealsFully) {
    Animal& m = Member(5, 0, 3, {0, 0.5f, 0});
    int effects = 0;
    game::BattleHooks::Of(s.e).createLevelUpEffect = [&](Animal&) { ++effects; };
    s.Frames(1);
    ASSERT_EQ(m.level, 3);
    s.db->SetCurrentExpAnimal(5, Database::ReturnMaxExp(3) + Database::ReturnMaxExp(4) + 5);
    s.Frames(1);
    EXPECT_EQ(m.level, 4);
    EXPECT_EQ(s.db->ReturnLevelAnimal(5), 4);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(5), Database::ReturnMaxExp(4) + 5);
    // The member came in with 50 hit points. The level-up raises them to the total of the new
    // level and writes the same number to the record.
    EXPECT_EQ(m.hp, s.db->ReturnTotalHP(5));
    EXPECT_EQ(s.db->ReturnCurrentHPAnimal(5), m.hp);
    s.Frames(1);
    EXPECT_EQ(m.level, 5);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(5), 5);
    // A remainder of 5 does not fill level 5, so further frames must change neither the level nor
    // the effect count.
    s.Frames(3);
    EXPECT_EQ(m.level, 5);
    EXPECT_EQ(effects, 2);
}

// The edge of the rule: experience equal to the maximum is enough, and subtracting the maximum
// leaves 0. The second frame shows that 0 does not trigger another level.
TEST_F(AnimalDefeat, ExperienceExactlyAtTheMaximumLevelsUpAndLeavesNothing) {
    Animal& m = Member(5, 0, 7, {0, 0.5f, 0});
    s.Frames(1);
    s.db->SetCurrentExpAnimal(5, Database::ReturnMaxExp(7));
    s.Frames(2);
    EXPECT_EQ(m.level, 8);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(5), 0);
}

TEST_F(AnimalDefeat, AMemberAtTheTopLevelNeverLevelsUpAndHoldsOneBelowTheMaximum) {
    Animal& m = Member(6, 0, 29, {0, 0.5f, 0});
    int effects = 0;
    game::BattleHooks::Of(s.e).createLevelUpEffect = [&](Animal&) { ++effects; };
    s.Frames(1);
    // The surplus of 100 is cut to one below the maximum, so the condition for a level-up is not
    // met in later frames either.
    s.db->SetCurrentExpAnimal(6, Database::ReturnMaxExp(29) + 100);
    s.Frames(4);
    EXPECT_EQ(m.level, 29);
    EXPECT_EQ(s.db->ReturnLevelAnimal(6), 29);
    EXPECT_EQ(s.db->ReturnCurrentExpAnimal(6), Database::ReturnMaxExp(29) - 1);
    EXPECT_EQ(effects, 0);
}

TEST_F(AnimalDefeat, ATeamMemberTakesItsSavedHitPointsAndTheWildOneItsGeneratedStats) {
    Animal& m = Member(7, 0, 2, {0, 0.5f, 0});
    // This replaces the 50 that Member saved, in time for the first frame to read it.
    s.db->SetCurrentHPAnimal(7, 13);
    Animal& wild = s.Spawn(21, 1, {0, 0.5f, 3});
    wild.level = 6;
    s.Frames(1);
    EXPECT_EQ(m.hp, 13);
    EXPECT_EQ(m.maxHP, s.db->ReturnTotalHP(7));
    EXPECT_EQ(m.atk, s.db->ReturnTotalATK(7));
    EXPECT_EQ(m.level, 2);
    EXPECT_EQ(m.idElement, s.db->ReturnTypeElement(7));
    EXPECT_EQ(wild.level, 6);
    // The database holds the generated enemy stats in plain fields. With a single wild monster in
    // the scene, the values left there are the ones it was given.
    EXPECT_EQ(wild.hp, s.db->hpEnemy);
    EXPECT_EQ(wild.maxHP, s.db->hpEnemy);
    EXPECT_EQ(wild.atk, s.db->atkEnemy);
    EXPECT_GT(wild.hp, 0);
}

}  // namespace

namespace {

// The stadium's main canvas as far as the knock-outs use it: two rosters of four cards under
// child 0, each card with its knocked-out marker as child 4, and the two score labels under child 3.
engine::GameObject& StadiumCanvas(engine::Engine& e) {
    // The game reaches these objects by child index, so the order of creation is what counts and
    // the names are free.
    engine::GameObject& canvas = e.CreateObject("MainCanvas");
    engine::GameObject& rosters = e.CreateObject("Rosters", &canvas);
    for (int side = 0; side < 2; ++side) {
        engine::GameObject& roster = e.CreateObject("Roster" + std::to_string(side), &rosters);
        for (int card = 0; card < 4; ++card) {
            engine::GameObject& c = e.CreateObject("Card" + std::to_string(card), &roster);
            for (int k = 0; k < 5; ++k) e.CreateObject("Part" + std::to_string(k), &c).SetActive(k != 4);
        }
    }
    // Two empty children keep the scores at index 3.
    e.CreateObject("Child1", &canvas);
    e.CreateObject("Child2", &canvas);
    engine::GameObject& scores = e.CreateObject("Scores", &canvas);
    // The title takes index 0, so the labels of sides 0 and 1 sit at 1 and 2. Score adds 1 to the
    // side for this reason.
    e.CreateObject("Title", &scores);
    e.CreateObject("Score1", &scores).AddComponent<engine::Text>().text = "0";
    e.CreateObject("Score2", &scores).AddComponent<engine::Text>().text = "0";
    return canvas;
}

bool Marked(engine::GameObject& canvas, int side, int card) {
    return canvas.GetChild(0)->GetChild(side)->GetChild(card)->GetChild(4)->activeSelf();
}

std::string Score(engine::GameObject& canvas, int side) {
    return canvas.GetChild(3)->GetChild(side + 1)->GetComponent<engine::Text>()->text;
}

}  // namespace

TEST_F(AnimalDefeat, AStadiumKnockOutMarksTheCardScoresForTheOtherSideAndFillsThePurse) {
    engine::GameObject& canvas = StadiumCanvas(s.e);
    s.manager->mainCanvas = &canvas;
    s.manager->typeGame = game::GameManager::TypeGame::Stadium;
    Animal& ours = s.Spawn(0, 0, {0, 0.5f, 0});
    Animal& theirs = s.Spawn(21, 1, {0, 0.5f, 3});
    for (Animal* a : {&ours, &theirs}) a->isInStadium = true;
    // The position in the team picks the card to mark, so the two sides use different positions to
    // tell a right card from a default of 0.
    ours.idPosInTeam = 0;
    theirs.idPosInTeam = 2;
    s.Frames(1);
    // Stats and level are written after the set-up frame, which would otherwise replace the stats.
    // The level of 4 decides what this knock-out adds to the purse.
    BattleScene::SetStats(theirs, 40, 5, 5, 5, 0);
    theirs.level = 4;
    s.Frames(1);
    const int gold = s.db->ReturnGold();
    const int rated = s.e.prefs().ReadInt("CountRateGame");

    theirs.hp = 0;
    s.Frames(2);
    EXPECT_TRUE(Marked(canvas, 1, 2)) << "the trainer's roster, the fallen monster's own card";
    EXPECT_FALSE(Marked(canvas, 1, 0));
    EXPECT_EQ(s.manager->countScoreTeam1, 1);
    EXPECT_EQ(Score(canvas, 0), "1");
    EXPECT_EQ(s.manager->goldResult, Database::ReturnGoldReceive(4));

    ours.hp = 0;
    s.Frames(2);
    EXPECT_TRUE(Marked(canvas, 0, 0));
    EXPECT_EQ(s.manager->countScoreTeam2, 1);
    EXPECT_EQ(Score(canvas, 1), "1");
    // The fall of our own monster adds a flat 5 to what the first knock-out put in the purse.
    EXPECT_EQ(s.manager->goldResult, Database::ReturnGoldReceive(4) + 5);

    EXPECT_EQ(s.db->ReturnGold(), gold) << "the purse is paid by the match's end, not by each knock-out";
    EXPECT_EQ(s.e.prefs().ReadInt("CountRateGame"), rated);
}
