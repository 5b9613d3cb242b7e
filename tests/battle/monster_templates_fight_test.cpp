// The monster templates: the panel layout the monsters address by position and name, and two
// copies fighting each other with their own panels.
#include <gtest/gtest.h>

#include "battle_scene.h"
#include "content/monster_templates.h"
#include "platform/ui/text.h"

namespace {

using battle_test::BattleScene;
using game::Animal;

// Builds monster templates and checks them first as plain objects, then as instantiated copies
// that run in a scene. The panel is read by child index as well as by name, so the order of its
// children is part of what is held fixed here. Team, stage, stats and the reduced display are set
// on a copy, and frames must run before its bars, texts and active flags are read.
TEST(MonsterTemplateFights, CarryThePanelLayoutTheAnchorsAndTheFightingParts) {
    BattleScene s;
    engine::GameObject& t = game::BuildMonsterTemplate(s.e, 7, "Voltmouse", 3);
    ASSERT_NE(t.Find("Canvas"), nullptr);
    ASSERT_NE(t.Find("PositionHit"), nullptr);
    ASSERT_NE(t.Find("PositionCrit"), nullptr);
    EXPECT_NE(t.GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_NE(t.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(t.GetComponent<engine::SphereCollider>(), nullptr);
    EXPECT_NE(t.GetComponent<engine::Animator>()->controller(), nullptr);
    engine::GameObject& panel = *t.Find("Canvas")->GetChild(0);
    // Asserted because the lookups below use children 3, 5 and 6 without a null check.
    ASSERT_GE(panel.childCount(), 8);
    EXPECT_EQ(panel.GetChild(3)->childCount(), 3) << "three stars";
    EXPECT_EQ(panel.GetChild(5)->childCount(), 5) << "five element icons";
    EXPECT_EQ(panel.GetChild(6)->childCount(), 3) << "ATK, CTR, SPD";
    ASSERT_NE(panel.Find("ListRune"), nullptr);
    EXPECT_EQ(panel.Find("ListRune")->childCount(), 4);
    EXPECT_NE(panel.Find("NewSign"), nullptr);
    EXPECT_NE(panel.Find("PositionHP"), nullptr);
    const Animal& a = *t.GetComponent<Animal>();
    EXPECT_EQ(a.idAnimal, 7);
    EXPECT_EQ(a.nameAnimal, "Voltmouse");
    EXPECT_TRUE(a.hpBar && a.skillBar && a.hpText && a.levelText && a.nameText && a.atkText);
    EXPECT_TRUE(a.evolveObject1 && a.evolveObject2);
}

TEST(MonsterTemplateFights, TwoCopiesFightWithTheirOwnPanelsAndShowTheirStage) {
    BattleScene s;
    engine::GameObject& fire = game::BuildMonsterTemplate(s.e, 0, "Emberpup", 0);
    engine::GameObject& nature = game::BuildMonsterTemplate(s.e, 2, "Sproutle", 2);
    Animal& a = *s.e.Instantiate(fire, {0, 0, 0}, glm::quat(1, 0, 0, 0)).GetComponent<Animal>();
    Animal& b = *s.e.Instantiate(nature, {0, 0, 2.5f}, glm::quat(1, 0, 0, 0)).GetComponent<Animal>();
    b.idTeam = 1;
    s.Frames(1);
    ASSERT_NE(a.hpBar.get(), b.hpBar.get()) << "each copy draws its own panel";
    EXPECT_EQ(a.nameText->text, "Emberpup");
    EXPECT_TRUE(a.gameObject().Find("Canvas")->GetChild(0)->GetChild(4)->activeSelf())
        << "the whole panel, with the name box";
    BattleScene::SetStats(a, 4000, 100, 0, 300, 0);
    BattleScene::SetStats(b, 4000, 100, 0, 300, 2);
    a.evolve = 1;
    // No frame runs between these settings, so both monsters enter the battle in the same frame
    // with their final stats.
    for (Animal* m : {&a, &b}) m->status = Animal::Status::Battle;
    s.Seconds(6);
    // The stage was raised after the first frame, so the stage objects must follow a later change
    // too.
    EXPECT_TRUE(a.evolveObject1->activeSelf());
    EXPECT_FALSE(a.evolveObject2->activeSelf());
    EXPECT_LT(b.hp, 4000) << "the fire monster hit the nature one";
    // The fill is the share of the 4000 hit points set above: with 3900 left it would be 0.975.
    EXPECT_FLOAT_EQ(b.hpBar->fillAmount, static_cast<float>(b.hp) / 4000.0f);
    EXPECT_FLOAT_EQ(a.hpBar->fillAmount, static_cast<float>(a.hp) / 4000.0f);
    EXPECT_EQ(a.hpText->text, std::to_string(a.hp) + "/4000");
}

TEST(MonsterTemplateFights, AReducedCopyHidesItsNameStatsAndElementNameAndKeepsItsBars) {
    BattleScene s;
    engine::GameObject& fire = game::BuildMonsterTemplate(s.e, 0, "Emberpup", 0);
    Animal& a = *s.e.Instantiate(fire, {0, 0, 0}, glm::quat(1, 0, 0, 0)).GetComponent<Animal>();
    a.isLessUI = true;
    s.Frames(1);
    engine::GameObject& panel = *a.gameObject().Find("Canvas")->GetChild(0);
    for (int k = 0; k < 8; ++k) {
        // Children 4, 6 and 7 are the name box, the stats and the element name; the bars, level,
        // stars and element icons stay.
        const bool hidden = k == 4 || k == 6 || k == 7;
        EXPECT_EQ(panel.GetChild(k)->activeSelf(), !hidden) << "panel child " << k;
    }
}

}  // namespace
