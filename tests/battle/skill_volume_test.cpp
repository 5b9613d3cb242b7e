// The element skills' hit volumes: their hit windows, once per opposing monster, and where and how
// big the creators place them.
#include <gtest/gtest.h>

#include "battle/skill.h"
#include "battle_scene.h"

namespace {

using battle_test::BattleScene;
using game::Animal;
using game::Skill;

// Checks when a skill's volume may hit and what a created volume does to the monsters inside it.
// The first test asks the static window rule directly, while the others run frames in a small
// scene. There the fixture supplies fire and nature templates, each test spawns monsters and sets
// the caster's element, and CreateElementSkill picks the matching template and places the volume.
// Hits are read back from the battle log tied to the scene's engine, so the tests about hits must
// let game time pass after the creation.
TEST(SkillHitWindow, OpensAndClosesByTypeAsCountedFromTheCreation) {
    struct Case {
        Skill::TypeSkill type;
        float time;
        bool on;
    };
    // The closing edges differ by type: ground at 0.2 s and nature at 1.8 s still hit, while
    // electric at 0.5 s, water at 1.5 s and fire at 1.0 s are already shut.
    const Case cases[] = {
        {Skill::TypeSkill::GroundSkill, 0.0f, true},   {Skill::TypeSkill::GroundSkill, 0.2f, true},
        {Skill::TypeSkill::GroundSkill, 0.21f, false}, {Skill::TypeSkill::ElectricSkill, 0.29f, false},
        {Skill::TypeSkill::ElectricSkill, 0.3f, true}, {Skill::TypeSkill::ElectricSkill, 0.5f, false},
        {Skill::TypeSkill::WaterSkill, 0.19f, false},  {Skill::TypeSkill::WaterSkill, 1.49f, true},
        {Skill::TypeSkill::WaterSkill, 1.5f, false},   {Skill::TypeSkill::NatureSkill, 1.8f, true},
        {Skill::TypeSkill::NatureSkill, 1.81f, false}, {Skill::TypeSkill::FireSkill, 0.2f, true},
        {Skill::TypeSkill::FireSkill, 0.99f, true},    {Skill::TypeSkill::FireSkill, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Skill::IsInHitWindow(c.type, c.time), c.on)
            << "type " << static_cast<int>(c.type) << " at " << c.time;
    }
}

class SkillVolume : public ::testing::Test {
protected:
    void SetUp() override {
        fire = &s.e.CreateTemplate("FireSkill");
        auto& trigger = fire->AddComponent<engine::SphereCollider>();
        trigger.isTrigger = true;
        trigger.radius = 3;
        fire->AddComponent<Skill>().typeSkill = Skill::TypeSkill::FireSkill;
        nature = &s.e.CreateTemplate("NatureSkill");
        // The skill sits on a child here, unlike the fire template, which carries it on its root.
        engine::GameObject& inner = s.e.CreateObject("Vines", nature);
        inner.AddComponent<Skill>().typeSkill = Skill::TypeSkill::NatureSkill;
    }
    BattleScene s;
    engine::GameObject* fire = nullptr;
    engine::GameObject* nature = nullptr;
};

TEST_F(SkillVolume, HitsEachOpposingMonsterOnceInItsWindowAndSparesTheCastersSide) {
    // The volume will be centred on foe1 with radius 3. The friend and foe2 are each about 1.4
    // units from that centre, so only their teams tell them apart; the caster, 11 units off, is
    // out of reach.
    Animal& caster = s.Spawn(0, 0, {0, 0.5f, -10});
    Animal& friendNear = s.Spawn(1, 0, {1, 0.5f, 0});
    Animal& foe1 = s.Spawn(2, 1, {0, 0.5f, 1});
    Animal& foe2 = s.Spawn(3, 1, {-1, 0.5f, 0});
    s.Frames(1);
    for (Animal* a : {&caster, &friendNear, &foe1, &foe2}) BattleScene::SetStats(*a, 10000, 100, 0, 0, 0);
    caster.typeElement = Animal::TypeElement::Fire;
    game::SkillTemplates templates;
    templates.fireSkill = fire;
    engine::GameObject* volume = game::CreateElementSkill(templates, caster, &foe1);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->transform().position(), foe1.transform().position())
        << "a fire skill lands on the target";
    s.Seconds(0.15f);
    EXPECT_EQ(game::BattleLog::Of(s.e).totalAppended(), 0u) << "a fire skill does not burn before 0.2 s";
    // Now about 0.45 s in, inside the fire window of 0.2 s to 1.0 s. The exit and return below
    // also finish before it shuts, so a second hit on foe2 would be possible without the
    // once-per-monster rule.
    s.Seconds(0.3f);
    // Out and back in: still only one hit each.
    foe2.transform().SetPosition({-20, 0.5f, 0});
    s.Frames(3);
    foe2.transform().SetPosition({-1, 0.5f, 0});
    s.Seconds(0.4f);
    const auto& entries = game::BattleLog::Of(s.e).entries();
    ASSERT_EQ(entries.size(), 2u);
    int hitsOn1 = 0, hitsOn2 = 0;
    for (const auto& e : entries) {
        EXPECT_TRUE(e.isSkill);
        EXPECT_EQ(e.attackerSerial, caster.gameObject().serial());
        hitsOn1 += e.defenderSerial == foe1.gameObject().serial();
        hitsOn2 += e.defenderSerial == foe2.gameObject().serial();
        // An evaded attack is logged too and counts as that monster's one hit, so only the others
        // have their damage checked: 250, or 2.5 times that, 625, when critical.
        if (!e.evaded) {
            EXPECT_EQ(e.damage, e.critical ? 625 : 250);
        }
    }
    EXPECT_EQ(hitsOn1, 1);
    EXPECT_EQ(hitsOn2, 1);
    EXPECT_EQ(friendNear.hp, 10000);
}

TEST_F(SkillVolume, ADefeatedMonsterInTheVolumeIsListedButTakesNoDamage) {
    Animal& caster = s.Spawn(0, 0, {0, 0.5f, -10});
    Animal& fallen = s.Spawn(2, 1, {0, 0.5f, 1});
    s.Frames(1);
    // The monster is marked dead by hand with its hp left as it was, so any damage would show as a
    // change from the value saved below.
    fallen.isDeath = true;
    fallen.onceTimeDeath = false;
    const int hp = fallen.hp;
    caster.typeElement = Animal::TypeElement::Fire;
    game::SkillTemplates templates;
    templates.fireSkill = fire;
    engine::GameObject* volume = game::CreateElementSkill(templates, caster, &fallen);
    ASSERT_NE(volume, nullptr);
    s.Seconds(0.5f);
    const Skill& skill = *volume->GetComponent<Skill>();
    ASSERT_EQ(skill.listAnimalBeDamaged.size(), 1u);
    EXPECT_EQ(skill.listAnimalBeDamaged[0].get(), &fallen);
    EXPECT_EQ(fallen.hp, hp);
    EXPECT_EQ(game::BattleLog::Of(s.e).totalAppended(), 0u);
}

TEST_F(SkillVolume, GrowsWithTheCastersStageAndTheNatureSkillIsOwnedByItsFirstChild) {
    Animal& caster = s.Spawn(0, 0, {2, 0.5f, 3});
    s.Frames(1);
    caster.typeElement = Animal::TypeElement::Nature;
    caster.evolve = 2;
    game::SkillTemplates templates;
    templates.natureSkill = nature;
    // No target is needed: the nature skill is centred on its caster.
    engine::GameObject* volume = game::CreateElementSkill(templates, caster, nullptr);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->transform().position(), caster.transform().position());
    EXPECT_FLOAT_EQ(volume->transform().localScale.x, 1.6f);
    EXPECT_EQ(volume->GetChild(0)->GetComponent<Skill>()->animalOwned.get(), &caster);
    caster.evolve = 0;
    EXPECT_FLOAT_EQ(game::CreateElementSkill(templates, caster, nullptr)->transform().localScale.y, 1.0f);
    caster.typeElement = Animal::TypeElement::Water;
    // Only the nature template was filled in. A real target is passed, so the null result comes
    // from the missing template.
    EXPECT_EQ(game::CreateElementSkill(templates, caster, &caster), nullptr) << "no water template";
}

}  // namespace
