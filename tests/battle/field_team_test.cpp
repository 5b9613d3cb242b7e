// The player's field team next to the player, its cards in the team bar, and the experience
// read-outs after a wild victory, in the real game.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/animal.h"
#include "battle/team_placement.h"
#include "platform/object.h"
#include "platform/operations.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "support/headless_game.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Works on the live objects of a headless game. Tests save a team in the database, have the
// controller create it, then compare members and cards with the saved values; time passes only
// when a test runs frames.
class FieldTeam : public ::testing::Test {
protected:
    FieldTeam() : game(dir.path()) { game.RunToWorld(); }

    game::GameManager& gm() { return *game::GameManager::Instance; }
    game::Database& db() { return *game::Database::Instance; }

    // Saves a team: one kind (or -1) per slot, each member healthy at `level` with no experience.
    void SaveTeam(const std::vector<int>& slots, int level = 4) {
        // Writes to the database only, so the field and the cards change after UpdateAnimalInTeam
        // or a scene load. The vector must hold four entries.
        for (int slot = 0; slot < 4; ++slot) {
            const int id = slots[static_cast<std::size_t>(slot)];
            // Empty slots are written too, as -1, so nothing of an earlier team stays behind. The
            // values below are kept per kind and have no meaning for -1.
            db().SetIDAnimalInTeam(slot, id);
            if (id < 0) continue;
            db().SetLevelAnimal(id, level);
            db().SetEvolveAnimal(id, 0);
            // The total is read after level and stage are saved, so full health belongs to the new
            // values and not to the kind's former ones.
            db().SetCurrentHPAnimal(id, db().ReturnTotalHP(id));
            db().SetCurrentExpAnimal(id, 0);
        }
    }

    // Cards are indexed by slot, not by place in myAnimals. The children used here are 0 evolve
    // button, 1 face, 2 hit point bar, 3 experience bar, 4 fainted mark, 5 experience label and 6
    // level-up box.
    engine::GameObject& Card(int slot) { return *gm().listAnimalInTeamUI->GetChild(slot); }
    std::string TextOf(engine::GameObject* o) { return o->GetComponent<engine::Text>()->text; }
    float WidthOf(engine::GameObject* o) { return o->GetComponent<engine::RectTransform>()->sizeDelta.x; }

    void RunSeconds(float seconds) {
        // Rounding keeps the frame count exact where float error could lose a frame to truncation:
        // 1.1 s gives 66 frames, 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) game.engine().Frame(1.0 / 60);
    }

    TempDir dir;
    HeadlessGame game;
};

TEST_F(FieldTeam, TheControllerHoldsOneTemplatePerKindInKindOrder) {
    ASSERT_EQ(gm().listAnimal.size(), 60u);
    for (int id = 0; id < 60; ++id) {
        // The place in the list must equal the kind, because other code and tests index these
        // lists by kind directly.
        EXPECT_EQ(gm().listAnimal[static_cast<std::size_t>(id)]->GetComponent<game::Animal>()->idAnimal, id);
        EXPECT_EQ(gm().ReturnAnimalGOByID(id), gm().listAnimal[static_cast<std::size_t>(id)].get());
    }
    EXPECT_EQ(gm().ReturnAnimalGOByID(60), nullptr);
    EXPECT_EQ(gm().listAvatarSprite.size(), 60u);
}

TEST_F(FieldTeam, TheSavedTeamIsCreatedWithTheWorld) {
    SaveTeam({-1, 9, 11, -1});
    // The reference is taken by value before the load and turns false once its object is
    // destroyed, which proves that the scene was really built anew.
    const engine::ObjectRef oldBar = gm().listAnimalInTeamUI;
    game.engine().LoadScene("Gameplay");
    RunSeconds(0.1f);
    ASSERT_FALSE(oldBar) << "the world was built again";
    // Empty slots leave no gaps in myAnimals: slots 1 and 2 become entries 0 and 1, while their
    // cards keep the slot numbers.
    ASSERT_EQ(gm().myAnimals.size(), 2u);
    EXPECT_EQ(gm().myAnimals[0]->idAnimal, 9);
    EXPECT_EQ(gm().myAnimals[1]->idAnimal, 11);
    for (const auto& member : gm().myAnimals) {
        EXPECT_EQ(member->idTeam, 0);
        // Field members carry no position in the team; a stadium member gets the one passed to
        // CreateAnimal.
        EXPECT_EQ(member->idPosInTeam, -1);
    }
    EXPECT_FALSE(Card(0).activeSelf());
    EXPECT_TRUE(Card(2).activeSelf());
}

TEST_F(FieldTeam, AMemberInSlotOneBehindAnEmptySlotZeroUsesSlotOneEverywhere) {
    SaveTeam({-1, 7, -1, -1});
    gm().UpdateAnimalInTeam();
    game.engine().Frame(1.0 / 60);  // the old members go at the end of the frame

    ASSERT_EQ(gm().myAnimals.size(), 1u);
    game::Animal& member = *gm().myAnimals[0];
    EXPECT_EQ(member.idAnimal, 7);
    int sideOfPlayer = 0;
    for (const game::Animal* a : game.engine().FindObjectsOfType<game::Animal>())
        sideOfPlayer += a->idTeam == 0;
    EXPECT_EQ(sideOfPlayer, 1) << "the old team is gone";

    EXPECT_FALSE(Card(0).activeSelf());
    EXPECT_TRUE(Card(1).activeSelf());
    EXPECT_FALSE(Card(2).activeSelf());
    engine::GameObject* face = Card(1).GetChild(1);
    // The card shows the saved level plus one, so the default 4 reads as 5.
    EXPECT_EQ(TextOf(face->GetChild(8)->GetChild(1)), "5");
    const int power =
        db().ReturnTotalHP(7) + db().ReturnTotalATK(7) + db().ReturnTotalCTR(7) + db().ReturnTotalSPD(7);
    EXPECT_EQ(TextOf(face->GetChild(6)->GetChild(0)), std::to_string(power) + " CP");
    // Just the icon of the kind's own element may be on, so the other four are checked to be off.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(face->GetChild(7)->GetChild(k)->activeSelf(), k == db().ReturnTypeElement(7))
            << "icon " << k;
    }
    EXPECT_EQ(face->GetChild(2)->GetComponent<engine::Image>()->sprite, gm().listAvatarSprite[7]);
    EXPECT_TRUE(face->GetChild(9)->GetChild(0)->GetChild(0)->activeSelf());
    EXPECT_FALSE(face->GetChild(9)->GetChild(1)->GetChild(0)->activeSelf());

    // The last argument is the slot, 1, although the member is entry 0 of myAnimals. Passing the
    // entry would open the label on the hidden card 0.
    gm().ShowExpAnimalReceive(member, 23, false, 1);
    engine::GameObject* expBox = Card(1).GetChild(5);
    EXPECT_TRUE(expBox->activeSelf());
    EXPECT_EQ(TextOf(expBox->GetChild(0)), "+23 EXP");
    EXPECT_FALSE(expBox->GetChild(1)->activeSelf()) << "no double reward running";
    EXPECT_FALSE(Card(1).GetChild(6)->activeSelf());
    // The handle of the running display is kept by slot as well, so entry 0 has to stay empty.
    EXPECT_EQ(gm().listHandleUI[1].get(), expBox);
    EXPECT_FALSE(gm().listHandleUI[0]);

    // The checks fall at 1.1 s, 3.6 s and 4.2 s after the display began, on either side of its end
    // at about 4 s.
    RunSeconds(1.1f);
    EXPECT_NEAR(expBox->transform().localScale.x, 0.7f, 0.01f) << "the label has grown in";
    RunSeconds(2.5f);
    EXPECT_TRUE(expBox->activeSelf()) << "still shown 3.6 s after";
    RunSeconds(0.6f);
    EXPECT_FALSE(expBox->activeSelf()) << "closed about 4 s after";
}

TEST_F(FieldTeam, TheBarsFollowTheSavedHitPointsAndExperience) {
    SaveTeam({12, -1, -1, -1}, 6);
    const int total = db().ReturnTotalHP(12);
    const int hp = total / 3;
    db().SetCurrentHPAnimal(12, hp);
    // For saved level 6 this is 14 * 85 = 1190. A quarter is 297 after integer division, so the
    // bar should be 212 * 297 / 1190, about 52.9 wide.
    const int maxExp = (6 * 2 + 2) * (6 * 10 + 25);
    const int exp = maxExp / 4;
    db().SetCurrentExpAnimal(12, exp);
    gm().UpdateAnimalInTeam();
    EXPECT_NEAR(WidthOf(Card(0).GetChild(2)->GetChild(1)), 212.0f * static_cast<float>(hp) / total, 1e-3);
    EXPECT_NEAR(WidthOf(Card(0).GetChild(3)->GetChild(1)), 212.0f * static_cast<float>(exp) / maxExp, 1e-3);
    EXPECT_EQ(Card(0).GetChild(3)->GetChild(1)->GetComponent<engine::RectTransform>()->sizeDelta.y, 14.0f);

    // Saved values may exceed the maximum, here 3570 experience of 1190 and twice the total hit
    // points; the bars must stop at their full width of 212.
    db().SetCurrentExpAnimal(12, maxExp * 3);
    db().SetCurrentHPAnimal(12, total * 2);
    gm().UpdateUIAnimalInTeam();
    EXPECT_EQ(WidthOf(Card(0).GetChild(3)->GetChild(1)), 212.0f) << "clamped";
    EXPECT_EQ(WidthOf(Card(0).GetChild(2)->GetChild(1)), 212.0f) << "clamped";
}

TEST_F(FieldTeam, AMemberSavedAtZeroHitPointsStaysDownWithAFaintedCard) {
    SaveTeam({3, 5, -1, -1}, 9);
    db().SetCurrentHPAnimal(3, 0);
    // Written before the team is created, because the button's state is worked out when the cards
    // are drawn.
    game.prefs().WriteText("RequestRewardAds", "OK");
    gm().UpdateAnimalInTeam();

    // A fainted member still takes its place in myAnimals, with its object switched off, so
    // entries keep matching the occupied slots.
    ASSERT_EQ(gm().myAnimals.size(), 2u);
    game::Animal& fainted = *gm().myAnimals[0];
    EXPECT_EQ(fainted.idAnimal, 3);
    EXPECT_TRUE(fainted.isDeath);
    EXPECT_FALSE(fainted.gameObject().activeSelf());
    EXPECT_TRUE(Card(0).GetChild(4)->activeSelf());
    EXPECT_FALSE(Card(0).GetChild(0)->GetComponent<engine::Button>()->interactable);

    game::Animal& healthy = *gm().myAnimals[1];
    EXPECT_FALSE(healthy.isDeath);
    EXPECT_TRUE(healthy.gameObject().activeSelf());
    EXPECT_FALSE(Card(1).GetChild(4)->activeSelf());
    EXPECT_TRUE(Card(1).GetChild(0)->GetComponent<engine::Button>()->interactable)
        << "level 10, stage 0, ad ready";

    // The card's button asks for the evolution of its own kind.
    std::vector<std::string> asked;
    // Takes the place of the real operation under the same name, so a click only records its
    // argument. The argument arrives as text, hence "5" in the comparison.
    game.engine().operations().Register("GameManager.WatchAdToEvolveAnimal",
                                        [&](engine::Engine&, const engine::Operations::Args& args) {
                                            asked.push_back(args.at(0));
                                            return std::optional<std::string>();
                                        });
    EXPECT_TRUE(Card(1).GetChild(0)->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(Card(0).GetChild(0)->GetComponent<engine::Button>()->Click()) << "not interactable";
    EXPECT_EQ(asked, std::vector<std::string>{"5"});
}

TEST_F(FieldTeam, TheEvolveButtonWantsTheLevelOfTheNextStageAndAReadyAd) {
    struct Case {
        int level, evolve;
        bool adReady, interactable;
    };
    // Stage 0 needs saved level 9 and stage 1 needs 19; each is tried one below and at the limit.
    // Level 25 at stage 0 shows that the limit is a minimum, and stage 2 stays closed even at 29,
    // being the last.
    const Case cases[] = {
        {8, 0, true, false}, {9, 0, true, true},   {9, 0, false, false}, {18, 1, true, false},
        {19, 1, true, true}, {29, 2, true, false}, {25, 0, true, true},
    };
    SaveTeam({20, -1, -1, -1});
    gm().UpdateAnimalInTeam();
    for (const Case& c : cases) {
        db().SetLevelAnimal(20, c.level);
        db().SetEvolveAnimal(20, c.evolve);
        // One hit point keeps the member standing, since a fainted member's button is off whatever
        // its level, which would hide the rule under test.
        db().SetCurrentHPAnimal(20, 1);
        game.prefs().WriteText("RequestRewardAds", c.adReady ? "OK" : "");
        gm().UpdateUIAnimalInTeam();
        EXPECT_EQ(Card(0).GetChild(0)->GetComponent<engine::Button>()->interactable, c.interactable)
            << "level " << c.level << " stage " << c.evolve << " ad " << c.adReady;
        // Stars count from stage 0: one star at stage 0, all three at stage 2.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Card(0).GetChild(1)->GetChild(9)->GetChild(k)->GetChild(0)->activeSelf(),
                      k <= c.evolve);
        }
    }
}

TEST_F(FieldTeam, ALevelUpShowsItsBoxBelowTheTopLevelAndNothingAtTheTop) {
    SaveTeam({30, 31, -1, -1}, 28);
    // Saved level 29 is the top. The other member stays at 28, the highest level that still shows
    // a box.
    db().SetLevelAnimal(31, 29);
    gm().UpdateAnimalInTeam();
    game::Animal& rising = *gm().myAnimals[0];
    game::Animal& top = *gm().myAnimals[1];

    // With the level-up flag set, the box in child 6 opens in place of the experience label in
    // child 5, even though 500 experience is passed.
    gm().ShowExpAnimalReceive(rising, 500, true, 0);
    EXPECT_TRUE(Card(0).GetChild(6)->activeSelf());
    EXPECT_FALSE(Card(0).GetChild(5)->activeSelf());
    EXPECT_EQ(gm().listHandleUI[0].get(), Card(0).GetChild(6));

    gm().ShowExpAnimalReceive(top, 500, true, 1);
    EXPECT_FALSE(Card(1).GetChild(6)->activeSelf());
    EXPECT_FALSE(Card(1).GetChild(5)->activeSelf());
    EXPECT_FALSE(gm().listHandleUI[1]) << "nothing to animate at the top level";
}

TEST_F(FieldTeam, TwoRewardedMembersGetTheirOwnLabelsThatCloseWithTheFirstDisplay) {
    SaveTeam({40, 41, -1, -1});
    gm().UpdateAnimalInTeam();
    gm().ShowExpAnimalReceive(*gm().myAnimals[0], 10, false, 0);
    EXPECT_FALSE(Card(0).GetChild(5)->GetChild(1)->activeSelf());
    RunSeconds(1.0f);
    // Set between the two displays, so the first label opens without the double-reward mark and
    // the second with it.
    game.prefs().WriteText("X2Claim", "OK");
    gm().ShowExpAnimalReceive(*gm().myAnimals[1], 12, false, 1);
    EXPECT_EQ(TextOf(Card(0).GetChild(5)->GetChild(0)), "+10 EXP");
    EXPECT_EQ(TextOf(Card(1).GetChild(5)->GetChild(0)), "+12 EXP");
    EXPECT_TRUE(Card(1).GetChild(5)->GetChild(1)->activeSelf()) << "the double-reward mark";
    // The first display is now 4.3 s old and the second 3.3 s. On its own the second label would
    // stay until about 5 s, so finding it closed shows that the first display's end closes both.
    RunSeconds(3.3f);
    EXPECT_FALSE(Card(0).GetChild(5)->activeSelf());
    EXPECT_FALSE(Card(1).GetChild(5)->activeSelf()) << "closed by the first display's end";
}

TEST_F(FieldTeam, ANewDisplayForTheSameMemberCutsTheOldOneShort) {
    SaveTeam({40, -1, -1, -1});
    gm().UpdateAnimalInTeam();
    gm().ShowExpAnimalReceive(*gm().myAnimals[0], 10, false, 0);
    RunSeconds(3.0f);
    gm().ShowExpAnimalReceive(*gm().myAnimals[0], 11, false, 0);
    // Five seconds after the first display began and two after the second. The label is open only
    // if the first display's closing at about 4 s was dropped.
    RunSeconds(2.0f);  // the first display would have closed the label by now
    EXPECT_TRUE(Card(0).GetChild(5)->activeSelf());
    EXPECT_EQ(TextOf(Card(0).GetChild(5)->GetChild(0)), "+11 EXP");
}

TEST_F(FieldTeam, MembersStandOffThePlayerOnBothAxes) {
    SaveTeam({1, 2, 3, 4});
    // Every round places the four members again, which gives 100 placements to hold against the
    // limits.
    for (int round = 0; round < 25; ++round) {
        gm().UpdateAnimalInTeam();
        const glm::vec3 p = gm().player->transform().position();
        for (const auto& member : gm().myAnimals) {
            const glm::vec3 d = member->transform().position() - p;
            // The offset is recovered by subtracting world positions, so a small tolerance covers
            // float rounding at the edges.
            EXPECT_GE(std::abs(d.x), 1.5f - 1e-4f);
            EXPECT_LE(std::abs(d.x), 3.5f + 1e-4f);
            EXPECT_GE(std::abs(d.z), 1.5f - 1e-4f);
            EXPECT_LE(std::abs(d.z), 4.0f + 1e-4f);
        }
        game.engine().Frame(1.0 / 60);
    }
}

TEST_F(FieldTeam, TheStadiumBuildsBothTeamsFacingEachOther) {
    // The mode has to be set while the animals are created, as it decides that they join the
    // stadium lists. It is put back to Normal before any assertion can leave the test.
    gm().typeGame = game::GameManager::TypeGame::Stadium;
    game::Animal* home = gm().CreateAnimal(5, glm::vec3(1, 0, 1), 0, 0);
    game::Animal* away = gm().CreateAnimal(6, glm::vec3(1, 0, 9), 1, 3);
    gm().typeGame = game::GameManager::TypeGame::Normal;
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    EXPECT_TRUE(home->isInStadium);
    EXPECT_TRUE(away->isInStadium);
    EXPECT_EQ(away->idPosInTeam, 3);
    EXPECT_EQ(away->idTeam, 1);
    ASSERT_EQ(gm().listAnimalTeam1.size(), 1u);
    ASSERT_EQ(gm().listAnimalTeam2.size(), 1u);
    EXPECT_EQ(gm().listAnimalTeam1[0].get(), home);
    EXPECT_EQ(gm().listAnimalTeam2[0].get(), away);
    // A half turn may be reported as 180 or -180 degrees, so only its size is compared.
    EXPECT_NEAR(std::abs(away->transform().eulerAngles().y), 180.0f, 0.5f);
    EXPECT_NEAR(home->transform().eulerAngles().y, 0.0f, 0.5f);
    EXPECT_EQ(gm().myAnimals.back().get(), home) << "the player's side is in myAnimals too";
}

TEST_F(FieldTeam, AfterTheWholeTeamFellThePlayerIsBackWithTheTeamCreatedAnew) {
    SaveTeam({14, -1, -1, -1});
    gm().UpdateAnimalInTeam();
    engine::ObjectRef old = &gm().myAnimals[0]->gameObject();
    old->SetActive(false);  // fallen and hidden
    // Raising the flag by hand stands in for the end of the closing transition. The next frame
    // must clear it and replace the team, all within that one frame.
    gm().isDoneTranstationEndScene = true;
    game.engine().Frame(1.0 / 60);
    EXPECT_FALSE(gm().isDoneTranstationEndScene);
    EXPECT_FALSE(old) << "the fallen member was replaced";
    ASSERT_EQ(gm().myAnimals.size(), 1u);
    EXPECT_EQ(gm().myAnimals[0]->idAnimal, 14);
    // Hiding the object did not touch the saved hit points, so the new member is created standing.
    EXPECT_TRUE(gm().myAnimals[0]->gameObject().activeSelf()) << "its saved hit points were above 0";
}

TEST(TeamPlacement, OffsetsNearZeroArePushedOutOfTheBand) {
    // Offsets inside -1.5 to 1.5 move to the edge on their own side: 0.7 becomes 1.5 and -0.01
    // becomes -1.5. Both zeros go to the positive edge, and values at or beyond an edge, such as
    // 1.51, come back unchanged, so exact comparison works.
    const std::pair<float, float> cases[] = {{0.0f, 1.5f},   {-0.0f, 1.5f},   {0.7f, 1.5f},   {1.5f, 1.5f},
                                             {1.51f, 1.51f}, {-0.01f, -1.5f}, {-1.5f, -1.5f}, {-1.6f, -1.6f},
                                             {3.5f, 3.5f},   {-4.0f, -4.0f}};
    for (const auto& [drawn, placed] : cases) EXPECT_EQ(game::PushOutOfBand(drawn), placed) << drawn;
}

}  // namespace
