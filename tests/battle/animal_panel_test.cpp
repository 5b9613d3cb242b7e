// The floating panel over a monster: the hit-point bar, the name's size, and the rune badges that
// follow the profile's rune records.
#include <gtest/gtest.h>

#include "battle_scene.h"
#include "platform/ui/text.h"

namespace {

using battle_test::BattleScene;
using game::Animal;
using game::Stat;

class AnimalPanel : public ::testing::Test {
protected:
    // The panel parts are added to the template before any test spawns from it, so the copies
    // carry them. Each copy's name text is its own, which is why three kinds can show three sizes
    // at once.
    void SetUp() override {
        engine::GameObject& panel = *s.monster->Find("Canvas")->GetChild(0);
        engine::GameObject& nameBox = s.e.CreateObject("NameBox", &panel);
        s.monster->GetComponent<Animal>()->nameText = &nameBox.AddComponent<engine::Text>();
        engine::GameObject& list = s.e.CreateObject("ListRune", &panel);
        // The index of a slot stands for a stat, with attack at 1 and speed at 3. Within a slot
        // the badge is child 1, and within the badge the level is child 1 and the value child 2.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& slot = s.e.CreateObject("Slot", &list);
            s.e.CreateObject("Icon", &slot);
            engine::GameObject& badge = s.e.CreateObject("Badge", &slot);
            s.e.CreateObject("Back", &badge);
            s.e.CreateObject("Level", &badge).AddComponent<engine::Text>();
            s.e.CreateObject("Value", &badge).AddComponent<engine::Text>();
        }
    }
    // The list is found by name, but the slot and its badge by index, so the order of creation in
    // SetUp must stay as it is.
    static engine::GameObject& Badge(Animal& a, int slot) {
        return *a.gameObject().Find("Canvas")->GetChild(0)->Find("ListRune")->GetChild(slot)->GetChild(1);
    }
    static std::string Label(engine::GameObject& badge, int child) {
        return badge.GetChild(child)->GetComponent<engine::Text>()->text;
    }
    BattleScene s;
};

// The badges depend on the monster's kind and not on its side: a wild monster of kind 8 shows the
// runes recorded for kind 8. Slots without an active rune stay hidden.
TEST_F(AnimalPanel, RuneBadgesShowTheActiveRunesOfTheKindAndFollowTheirChanges) {
    s.db->SetActiveRune(Stat::ATK, 8, "OK");
    s.db->SetLevelRune(Stat::ATK, 8, 2);
    s.db->SetValueRune(Stat::ATK, 8, 5);
    Animal& wild = s.Spawn(8, 1, {0, 0.5f, 0});
    s.Frames(1);
    EXPECT_FALSE(Badge(wild, 0).activeSelf());
    ASSERT_TRUE(Badge(wild, 1).activeSelf());
    // The record counts levels from 0, so a stored 2 appears as 3 and the stored 0 of the speed
    // rune below as 1.
    EXPECT_EQ(Label(Badge(wild, 1), 1), "3") << "the rune level is shown from 1";
    EXPECT_EQ(Label(Badge(wild, 1), 2), "5");
    EXPECT_EQ(wild.levelRuneATK, 2);
    EXPECT_FALSE(Badge(wild, 3).activeSelf());
    // The record changes after the monster's set-up, and a single frame is enough for the badge to
    // appear.
    s.db->SetActiveRune(Stat::SPD, 8, "OK");
    s.db->SetLevelRune(Stat::SPD, 8, 0);
    s.Frames(1);
    EXPECT_TRUE(Badge(wild, 3).activeSelf());
    EXPECT_EQ(Label(Badge(wild, 3), 1), "1");
}

TEST_F(AnimalPanel, TheHitPointBarFollowsTheHitPointsAndTheNameSizeFollowsTheKind) {
    Animal& a = s.Spawn(45, 1, {0, 0.5f, 0});
    Animal& b = s.Spawn(44, 1, {3, 0.5f, 0});
    Animal& c = s.Spawn(3, 1, {6, 0.5f, 0});
    s.Frames(1);
    EXPECT_EQ(a.nameText->fontSize, 50);
    EXPECT_EQ(b.nameText->fontSize, 57);
    EXPECT_EQ(c.nameText->fontSize, 65);
    EXPECT_FLOAT_EQ(a.hpBar->fillAmount, 1.0f);
    // Whole-number division may round down, so the expected fill is computed from the same
    // quarter. With 130 hit points, 32 / 130 is expected and not 0.25.
    const int quarter = a.maxHP / 4;
    a.hp = quarter;
    s.Frames(1);
    EXPECT_FLOAT_EQ(a.hpBar->fillAmount, static_cast<float>(quarter) / static_cast<float>(a.maxHP));
    // Negative hit points must not give a negative fill, and the same frame marks the monster as
    // defeated.
    a.hp = -10;
    s.Frames(1);
    EXPECT_FLOAT_EQ(a.hpBar->fillAmount, 0.0f);
    EXPECT_TRUE(a.isDeath);
}

// The set-up finds the panel's groups by their names, wherever they sit among the panel's children.
TEST_F(AnimalPanel, TheStarsAndTheElementIconsAreFoundByNameAndShowTheStageAndTheElement) {
    // Here the icons are child 3 and the stars child 4, where the game's panel has the stars and a name box.
    engine::GameObject& panel = *s.monster->Find("Canvas")->GetChild(0);
    engine::GameObject& icons = s.e.CreateObject("Elements", &panel);
    for (int k = 0; k < 5; ++k) s.e.CreateObject("Icon", &icons);
    engine::GameObject& stars = s.e.CreateObject("Stars", &panel);
    // A star is a parent whose first child is the filled picture, and that child is the part
    // switched on or off.
    for (int k = 0; k < 3; ++k) s.e.CreateObject("Filled", &s.e.CreateObject("Star", &stars));
    // Stage 1 fills the stars 0 and 1, since the stage counts from 0 and a monster at stage 0
    // already has one star.
    s.db->SetEvolveAnimal(7, 1);
    Animal& mine = s.Spawn(7, 0, {0, 0.5f, 0});
    s.Frames(1);
    ASSERT_EQ(mine.idElement, 2) << "the test scene gives kind 7 the element 7 % 5";
    // The lookup goes through the spawned monster, because the template's own icons are not
    // touched by the copy's set-up.
    const engine::GameObject& myIcons = *mine.gameObject().Find("Canvas")->GetChild(0)->Find("Elements");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(myIcons.GetChild(k)->activeSelf(), k == 2) << "icon " << k;
    const engine::GameObject& myStars = *mine.gameObject().Find("Canvas")->GetChild(0)->Find("Stars");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(myStars.GetChild(k)->GetChild(0)->activeSelf(), k <= 1) << "star " << k;
}

}  // namespace
