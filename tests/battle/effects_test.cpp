// The battle's effects through the game controller and the game's own templates: the template files
// themselves, the hit effect pools, the damage numbers, the one-off effects with the healing, and the
// element skills placed by the battle hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_composition.h"
#include "battle/effect.h"
#include "battle/skill.h"
#include "battle/timed_removal.h"
#include "battle_scene.h"
#include "content/asset_files.h"
#include "content/effect_templates.h"
#include "platform/component_types.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/asset_folder.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

namespace {

using battle_test::BattleScene;
using engine::GameObject;
using game::Animal;
using game::GameManager;

// A battle ground with a live game controller (the stadium kind, which loads no area) holding the
// game's effect templates, and the battle hooks connected to it as in the game.
class EffectsScene {
public:
    // There are two controllers here: the scene's template, s.manager, and the live one built
    // below, on which the tests call the effect methods. The panel change comes first because it
    // alters the monster template, and only monsters spawned afterwards carry the anchor.
    explicit EffectsScene(std::uint64_t seed = 1) : s(seed) {
        // The monsters' panel gets the anchor of the damage numbers, as the game's templates have.
        GameObject* panel = s.monster->Find("Canvas/Panel");
        GameObject& anchor = s.e.CreateObject("PositionHP", panel);
        // The anchored and the local position are given the same value, so the two agree from the
        // start.
        anchor.AddComponent<engine::RectTransform>().anchoredPosition = {0, 60};
        anchor.transform().localPosition = {0, 60, 0};

        GameObject& fade = s.e.CreateObject("Fade");
        auto& image = fade.AddComponent<engine::Image>();
        GameObject& o = s.e.CreateObject("GameManager");
        // The object stays inactive until the game type, the fade image and the templates are in
        // place, so that the controller's start-up already finds them.
        o.SetActive(false);
        manager = &o.AddComponent<GameManager>();
        manager->typeGame = GameManager::TypeGame::Stadium;
        manager->bgTranstation = &image;
        templates = game::BuildEffectTemplates(s.e, game::EffectComponentTypes());
        game::ApplyEffectTemplates(templates, *manager);
        o.SetActive(true);
        game::ConnectBattleHooks(s.e);
    }

    Animal& Monster(int idTeam, glm::vec3 at) {
        Animal& a = s.Spawn(idTeam == 0 ? 1 : 2, idTeam, at);
        spawned.push_back(&a);
        return a;
    }
    // Frames of `dt` seconds until `seconds` of game time have passed.
    void Run(double seconds, double dt = 1.0 / 50) {
        // The small subtraction absorbs rounding in the summed time. Without it, five frames of
        // 0.02 s could add up to slightly less than 0.1 and cause a sixth.
        const double end = s.e.time().time() + seconds - 1e-9;
        while (s.e.time().time() < end) s.e.Frame(dt);
    }
    // The result is dereferenced without a check, so the name must belong to one of the monster's
    // objects.
    static GameObject& Anchor(Animal& a, const char* name) { return *a.gameObject().Find(name); }
    static GameObject& NumberAnchor(Animal& a) { return *a.gameObject().Find("Canvas/Panel/PositionHP"); }

    BattleScene s;
    GameManager* manager = nullptr;
    game::EffectTemplates templates;
    std::vector<Animal*> spawned;
};

// Only direct children are looked at, and an effect without children counts as finished.
bool AllPartsOff(const GameObject& effect) {
    for (int i = 0; i < effect.childCount(); ++i) {
        if (effect.GetChild(i)->activeSelf()) return false;
    }
    return true;
}

// ---------------------------------------------------------------- the template files

// The emitters of a template's parts, its root's included.
std::vector<engine::ParticleSystem*> Emitters(const GameObject& root) {
    return root.GetComponentsInChildren<engine::ParticleSystem>(true);
}

// Seconds from a part's start until its last particle has died: its delay, its emission and the
// longest life a particle can get.
float LastParticleGone(const engine::ParticleSystem& ps) {
    // The y of the lifetime range is its upper end. A delay of 0.1, an emission of 0.2 and a life
    // of up to 0.5 give 0.8 s.
    return ps.startDelay + ps.duration + ps.startLifetime.y;
}

// There are two ways for an effect to end. A pooled one is watched until its parts are off and is
// then reused, while the others are destroyed by a timer. In both cases the parts must not loop
// and must switch themselves off.
TEST(EffectTemplateFiles, LoadWithoutAnErrorAndEveryPartPlaysOnceAndEndsItselfBeforeItsTemplateGoes) {
    BattleScene s;
    // Problems in the files may be logged rather than thrown, so the log is searched for any
    // message that names the templates folder.
    const game::EffectTemplates t = game::BuildEffectTemplates(s.e, game::EffectComponentTypes());
    for (const std::string& message : s.e.log().Messages())
        EXPECT_EQ(message.find("templates/"), std::string::npos) << message;

    struct Case {
        engine::ObjectRef effect;
        const char* name;
        bool pooled;  // shown again and again by the controller's pools, else removed by its timer
    };
    const Case cases[] = {
        {t.hitEffect, "HitEffect", true},           {t.criticalEffect, "CriticalEffect", true},
        {t.hitSkillEffect, "HitSkillEffect", true}, {t.levelUpEffect, "LevelUpEffect", false},
        {t.evolveEffect, "EvolveEffect", false},    {t.healingSkill, "HealingEffect", false},
        {t.fireSkill, "FireSkill", false},          {t.waterSkill, "WaterSkill", false},
        {t.electricSkill, "ElectricSkill", false},  {t.groundSkill, "GroundSkill", false},
        {t.natureSkill, "NatureSkill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.effect);
        EXPECT_EQ(c.effect->name(), c.name);
        EXPECT_TRUE(c.effect->isTemplate());
        const std::vector<engine::ParticleSystem*> parts = Emitters(*c.effect);
        ASSERT_FALSE(parts.empty());
        for (const engine::ParticleSystem* ps : parts) {
            // A looping part would not come to its end, so its object would stay on and a pooled
            // effect could not be taken back.
            EXPECT_FALSE(ps->looping) << ps->gameObject().name();
            EXPECT_EQ(ps->stopAction, engine::ParticleSystem::StopAction::Disable) << ps->gameObject().name();
        }
        // A pooled effect must not carry a timer, which would destroy an object the pool still
        // means to show again. An effect outside the pools has nothing but its timer to remove it.
        if (c.pooled) {
            // The pool takes an effect back once all its parts have switched themselves off.
            EXPECT_NE(c.effect->GetComponent<game::Effect>(), nullptr);
            EXPECT_EQ(c.effect->GetComponent<game::TimedRemoval>(), nullptr);
            for (int i = 0; i < c.effect->childCount(); ++i)
                EXPECT_NE(c.effect->GetChild(i)->GetComponent<engine::ParticleSystem>(), nullptr);
        } else {
            const auto* removal = c.effect->GetComponent<game::TimedRemoval>();
            ASSERT_NE(removal, nullptr);
            for (const engine::ParticleSystem* ps : parts)
                EXPECT_GE(removal->lifetime, LastParticleGone(*ps))
                    << ps->gameObject().name() << " is cut short";
        }
    }
}

// One template must hold exactly one Skill. The collider is checked on the same object as the
// Skill, and it has to be a trigger so that monsters are detected without being pushed away.
TEST(EffectTemplateFiles, EachElementSkillCarriesItsOwnSkillOnATriggerSphere) {
    BattleScene s;
    const game::EffectTemplates t = game::BuildEffectTemplates(s.e, game::EffectComponentTypes());
    struct Case {
        engine::ObjectRef skill;
        game::Skill::TypeSkill type;
        bool onFirstChild;  // the Nature skill's volume moves with its leaf storm
    };
    const Case cases[] = {
        {t.fireSkill, game::Skill::TypeSkill::FireSkill, false},
        {t.waterSkill, game::Skill::TypeSkill::WaterSkill, false},
        {t.electricSkill, game::Skill::TypeSkill::ElectricSkill, false},
        {t.groundSkill, game::Skill::TypeSkill::GroundSkill, false},
        {t.natureSkill, game::Skill::TypeSkill::NatureSkill, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(c.skill);
        const std::vector<game::Skill*> skills = c.skill->GetComponentsInChildren<game::Skill>(true);
        ASSERT_EQ(skills.size(), 1u);
        const GameObject& volume = skills[0]->gameObject();
        EXPECT_EQ(&volume, c.onFirstChild ? c.skill->GetChild(0) : c.skill.get());
        EXPECT_EQ(skills[0]->typeSkill, c.type);
        const auto* sphere = volume.GetComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger);
        EXPECT_GT(sphere->radius, 1.0f);
    }
}

// The effect files copied into a fresh assets folder, which the game then reads instead of its own.
class CopiedAssets {
public:
    // The copy is made while AssetDirectory still names the game's own folder. Redirecting first
    // would make the new folder the source as well.
    CopiedAssets() {
        std::filesystem::copy(game::AssetDirectory() / "templates", dir_.path() / "templates");
        at_.emplace(dir_.path());
    }

    std::filesystem::path File(const std::string& name) const { return dir_.path() / "templates" / name; }
    // Replaces the first `from` in a file by `to`.
    void Edit(const std::string& name, const std::string& from, const std::string& to) const {
        testing_support::ReplaceFirst(File(name), from, to);
    }

private:
    // The order of these two members matters. They are destroyed in reverse, so the redirection
    // goes first, while the folder it points to still stands.
    testing_support::TempDir dir_;
    std::optional<testing_support::AssetsAt> at_;
};

// The text of the error BuildEffectTemplates throws, or empty when it throws none.
std::string BuildError(engine::Engine& e) {
    // Only std::runtime_error is turned into text. Any other exception leaves the function and
    // fails the test that called it.
    try {
        game::BuildEffectTemplates(e, game::EffectComponentTypes());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

// Each case sits in a block of its own, so the first set of copied files is gone before the second
// is made and the two faults cannot mix.
TEST(EffectTemplateFiles, AMissingFileOrTemplateStopsTheGameSayingWhatIsMissing) {
    {
        CopiedAssets assets;
        std::filesystem::remove(assets.File("element_skills.json"));
        BattleScene s;
        const std::string error = BuildError(s.e);
        EXPECT_NE(error.find("element_skills.json"), std::string::npos) << error;
    }
    {
        CopiedAssets assets;
        // Renaming the template leaves the file readable, so the failure comes from the lookup,
        // and the message has to name the template that was looked for.
        assets.Edit("damage_numbers.json", "\"MissUI\"", "\"MissLabel\"");
        BattleScene s;
        const std::string error = BuildError(s.e);
        EXPECT_NE(error.find("'MissUI'"), std::string::npos) << error;
    }
}

// An unknown component does not stop the build, unlike a missing file or template.
// BuildEffectTemplates returns normally, and the log must carry both the file and the misspelt
// type so that the mistake can be found.
TEST(EffectTemplateFiles, AnUnknownComponentIsLoggedWithItsFile) {
    CopiedAssets assets;
    assets.Edit("hit_effects.json", "{\"type\": \"Effect\"}", "{\"type\": \"Efect\"}");
    BattleScene s;
    game::BuildEffectTemplates(s.e, game::EffectComponentTypes());
    const auto& log = s.e.log().Messages();
    const bool reported = std::any_of(log.begin(), log.end(), [](const std::string& m) {
        return m.find("templates/hit_effects.json") != std::string::npos &&
               m.find("Efect") != std::string::npos;
    });
    EXPECT_TRUE(reported);
}

// ---------------------------------------------------------------- pooled hit effects

TEST(HitEffectPool, AnEffectIsReusedOnlyOnceAllItsPartsHaveFinishedAndItHasLeftItsMonster) {
    EffectsScene w;
    Animal& a = w.Monster(1, {0, 0.5f, 0});
    Animal& b = w.Monster(1, {5, 0.5f, 0});
    // Monsters need a first frame for their set-up before effects are hung on them.
    w.Run(0.1);
    GameObject& hitA = EffectsScene::Anchor(a, "PositionHit");
    w.manager->CreateHitEffect(hitA);
    ASSERT_EQ(w.manager->listHitEffect.size(), 1u);
    GameObject& effect = *w.manager->listHitEffect[0];
    EXPECT_EQ(effect.parent(), &hitA);
    // The effect is a child of the anchor and also takes over the anchor's own local position.
    EXPECT_EQ(effect.transform().localPosition, hitA.transform().localPosition);
    EXPECT_EQ(effect.transform().localScale, glm::vec3(1.0f));
    EXPECT_TRUE(effect.activeInHierarchy());

    // Still playing a moment later: a second hit needs a second copy.
    w.Run(0.1);
    // A part that is still on marks the entry as busy, so the hit on the second monster has to add
    // a copy to the list.
    EXPECT_FALSE(AllPartsOff(effect));
    w.manager->CreateHitEffect(EffectsScene::Anchor(b, "PositionHit"));
    ASSERT_EQ(w.manager->listHitEffect.size(), 2u);

    // Its parts switch themselves off; within the next 0.2 s check it leaves the monster and hides.
    w.Run(1.0);
    // By now the first effect has played out and the pool's check has run. Its parts are off, it
    // has no parent and it is hidden, which are the conditions for using it again.
    EXPECT_TRUE(AllPartsOff(effect));
    EXPECT_EQ(effect.parent(), nullptr) << "a finished effect no longer hangs on its monster";
    EXPECT_FALSE(effect.activeSelf());

    GameObject& hitB = EffectsScene::Anchor(b, "PositionHit");
    w.manager->CreateHitEffect(hitB);
    // The list keeps its size because the first entry is moved to the new anchor, with its parts
    // switched on again.
    EXPECT_EQ(w.manager->listHitEffect.size(), 2u) << "no new copy while a finished one is there";
    EXPECT_EQ(effect.parent(), &hitB);
    EXPECT_TRUE(effect.activeInHierarchy());
    EXPECT_FALSE(AllPartsOff(effect));
    // The parts emit only as time passes, so one frame is run before the particles are counted.
    w.Run(0.02);
    int particles = 0;
    for (auto* ps : effect.GetComponentsInChildren<engine::ParticleSystem>())
        particles += ps->particleCount();
    EXPECT_GT(particles, 0) << "a reused effect plays its parts again";
}

// No frame runs between the two calls. The first entry therefore has to count as taken at once, or
// the second hit would move it away from the first monster.
TEST(HitEffectPool, TwoHitsInTheSameFrameTakeTwoEntriesAndTheSkillHitIsShownLarger) {
    EffectsScene w;
    Animal& a = w.Monster(1, {0, 0.5f, 0});
    Animal& b = w.Monster(1, {5, 0.5f, 0});
    w.Run(0.1);
    w.manager->CreateCriticalEffect(EffectsScene::Anchor(a, "PositionCrit"));
    w.manager->CreateCriticalEffect(EffectsScene::Anchor(b, "PositionCrit"));
    ASSERT_EQ(w.manager->listCriticalEffect.size(), 2u);
    EXPECT_NE(w.manager->listCriticalEffect[0].get(), w.manager->listCriticalEffect[1].get());
    EXPECT_EQ(w.manager->listCriticalEffect[1]->parent(), &EffectsScene::Anchor(b, "PositionCrit"));

    w.manager->CreateHitSkillEffect(EffectsScene::Anchor(a, "PositionCrit"));
    ASSERT_EQ(w.manager->listHitSkillEffect.size(), 1u);
    // The skill hit is scaled to 1.25 where the plain hit has 1, and it is kept in a list of its
    // own.
    EXPECT_EQ(w.manager->listHitSkillEffect[0]->transform().localScale, glm::vec3(1.25f));
    EXPECT_TRUE(w.manager->listHitEffect.empty());
}

TEST(HitEffectPool, AnEffectDestroyedWithItsMonsterIsDroppedFromThePoolSilently) {
    EffectsScene w;
    Animal& doomed = w.Monster(1, {0, 0.5f, 0});
    Animal& other = w.Monster(1, {5, 0.5f, 0});
    w.Run(0.1);
    w.manager->CreateCriticalEffect(EffectsScene::Anchor(doomed, "PositionCrit"));
    // The effect is a child of the monster's anchor at this moment and is destroyed along with it.
    w.s.e.Destroy(doomed.gameObject());
    w.Run(0.04);
    // The entry remains in the list as an empty reference until the next effect is asked for. That
    // request drops it, so the list again holds one entry and not two.
    ASSERT_EQ(w.manager->listCriticalEffect.size(), 1u);
    EXPECT_FALSE(w.manager->listCriticalEffect[0]) << "it went with its monster";
    w.manager->CreateCriticalEffect(EffectsScene::Anchor(other, "PositionCrit"));
    ASSERT_EQ(w.manager->listCriticalEffect.size(), 1u);
    EXPECT_EQ(w.manager->listCriticalEffect[0]->parent(), &EffectsScene::Anchor(other, "PositionCrit"));
    // The new effect is run past its end, so the pool's regular check also works on the list after
    // the dropped entry.
    w.Run(1.0);
}

// ---------------------------------------------------------------- damage numbers

TEST(DamageNumber, EachKindShowsItsOwnLabelWithTheDamageOrMiss) {
    // The id selects the label: 0 normal, 1 strong, 2 weak, 3 critical and 4 a miss. A miss
    // ignores the number passed with it, while a loss of 0 is still shown as a number.
    struct Case {
        int id;
        int hpLoss;
        const char* text;
        const char* label;
    };
    const Case cases[] = {
        {0, 0, "0 HP", "HPLossNormalUI"},         {0, 100, "100 HP", "HPLossNormalUI"},
        {1, 175, "175 HP", "HPLossStronglyUI"},   {2, 25, "25 HP", "HPLossWeaklyUI"},
        {3, 1092, "1092 HP", "HPLossCriticalUI"}, {4, -1, "MISS", "MissUI"},
    };
    EffectsScene w;
    Animal& a = w.Monster(1, {0, 0.5f, 0});
    w.Run(0.1);
    GameObject& anchor = EffectsScene::NumberAnchor(a);
    for (const Case& c : cases) {
        // No time passes in this loop, so the labels pile up under the anchor and the newest one
        // has the index the count had before the call.
        const int before = anchor.childCount();
        w.manager->CreateHPLossUI(a, c.id, c.hpLoss);
        ASSERT_EQ(anchor.childCount(), before + 1) << c.text;
        GameObject& label = *anchor.GetChild(before);
        EXPECT_EQ(label.name(), c.label);
        EXPECT_EQ(label.GetChild(0)->GetComponent<engine::Text>()->text, c.text);
        EXPECT_EQ(label.transform().localScale, glm::vec3(0.4f));
        EXPECT_EQ(label.GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(0.0f));
    }
    // Five label looks, told apart on screen by their colours.
    const glm::vec4 normal = anchor.GetChild(0)->GetChild(0)->GetComponent<engine::Text>()->color;
    const glm::vec4 critical = anchor.GetChild(4)->GetChild(0)->GetComponent<engine::Text>()->color;
    EXPECT_NE(normal, critical);
}

// The label's place and size after `seconds` of game time at the frame time `dt`.
struct LabelTrack {
    glm::vec2 position{0.0f};
    float scale = 0;
    bool exists = false;
};
// Each call builds a scene of its own, so tracks at different frame times do not influence each
// other. The position and size keep their defaults if the label is already gone, so callers check
// `exists` before relying on them.
LabelTrack TrackLabel(double dt, double seconds) {
    EffectsScene w;
    Animal& a = w.Monster(1, {0, 0.5f, 0});
    w.Run(0.1, dt);
    w.manager->CreateHPLossUI(a, 3, 625);
    // A reference is used because the label may remove itself during the run, and it can still be
    // tested afterwards.
    engine::ObjectRef label(EffectsScene::NumberAnchor(a).GetChild(0));
    w.Run(seconds, dt);
    LabelTrack t;
    t.exists = static_cast<bool>(label);
    if (label) {
        t.position = label->GetComponent<engine::RectTransform>()->anchoredPosition;
        t.scale = label->transform().localScale.x;
        EXPECT_EQ(glm::vec2(label->transform().localPosition), t.position);
    }
    return t;
}

// A rise driven by frames would be four times as far along at 200 frames a second as at 50. Driven
// by physics steps, the two agree to within rounding.
TEST(DamageNumber, RisesOncePerPhysicsStepWhateverTheFrameRateAndGoesAfterAboutOnePointThreeSeconds) {
    // After 0.1 s: five physics steps at either frame rate, so the same place and size.
    const LabelTrack slow = TrackLabel(1.0 / 50, 0.1);
    const LabelTrack fast = TrackLabel(1.0 / 200, 0.1);
    ASSERT_TRUE(slow.exists);
    ASSERT_TRUE(fast.exists);
    EXPECT_GT(slow.position.y, 0.0f);
    // Staying below 70 shows that the label is still on its way, so the comparison does not merely
    // find both at the goal.
    EXPECT_LT(slow.position.y, 70.0f);
    EXPECT_NEAR(fast.position.y, slow.position.y, 1e-3f);
    EXPECT_NEAR(fast.scale, slow.scale, 1e-5f);
    EXPECT_FLOAT_EQ(slow.position.x, 0.0f);

    // The rise is over by 0.3 s: at the goal, and held there.
    const LabelTrack risen = TrackLabel(1.0 / 60, 0.5);
    ASSERT_TRUE(risen.exists);
    // The label starts at height 0 with a scale of 0.4 and ends at 70 with 1.5.
    EXPECT_NEAR(risen.position.y, 70.0f, 0.5f);
    EXPECT_NEAR(risen.scale, 1.5f, 0.02f);
    // The two runs enclose the removal: still there after 1.2 s, gone after 1.45 s.
    EXPECT_TRUE(TrackLabel(1.0 / 60, 1.2).exists);
    EXPECT_FALSE(TrackLabel(1.0 / 60, 1.45).exists);
}

TEST(DamageNumber, ALabelWhoseMonsterIsRemovedEndsItsRiseQuietly) {
    EffectsScene w;
    Animal& doomed = w.Monster(1, {0, 0.5f, 0});
    Animal& other = w.Monster(1, {5, 0.5f, 0});
    w.Run(0.1);
    w.manager->CreateHPLossUI(doomed, 0, 12);
    const engine::ObjectRef label(EffectsScene::NumberAnchor(doomed).GetChild(0));
    // The monster goes in the middle of the label's rise and takes the label with it, so the
    // controller has to give up that rise without touching the removed object.
    w.s.e.Destroy(doomed.gameObject());
    w.Run(0.1);
    EXPECT_FALSE(label);
    // The controller's other numbers go on as usual.
    w.manager->CreateHPLossUI(other, 0, 7);
    // After half a second the second label has reached its full scale of 1.5, which shows that the
    // interrupted rise did not stop the later one.
    w.Run(0.5);
    ASSERT_EQ(EffectsScene::NumberAnchor(other).childCount(), 1);
    EXPECT_NEAR(EffectsScene::NumberAnchor(other).GetChild(0)->transform().localScale.x, 1.5f, 0.02f);
}

// ---------------------------------------------------------------- one-off effects and healing

TEST(OneOffEffects, HangUnderTheHeadAnchorAndRemoveThemselvesAndHealingRestoresAndSavesTheTotalHP) {
    EffectsScene w;
    Animal& member = w.Monster(0, {0, 0.5f, 0});
    w.Run(0.1);
    GameObject& crit = EffectsScene::Anchor(member, "PositionCrit");
    const int total = w.s.db->ReturnTotalHP(member.idAnimal);
    ASSERT_GT(total, 1);
    member.hp = 1;
    // Both the live monster and its record are lowered, so the checks can tell whether healing
    // restores the two.
    w.s.db->SetCurrentHPAnimal(member.idAnimal, 1);

    w.manager->CreateHealingEffect(member);
    // No frame has run since the call, so the healing takes effect at once and does not wait for
    // the picture to play.
    EXPECT_EQ(member.hp, total);
    EXPECT_EQ(w.s.db->ReturnCurrentHPAnimal(member.idAnimal), total);
    // The key is built from the kind. Side 0 is spawned as kind 1 here, so the total is read back
    // from Animal1CurrentHP.
    EXPECT_EQ(w.s.e.prefs().ReadInt("Animal" + std::to_string(member.idAnimal) + "CurrentHP"), total);
    w.manager->CreateLevelUpEffect(member);
    w.manager->CreateEvolveEffect(member);
    // The three effects become children in the order of the calls, and the names below are
    // compared by that index.
    ASSERT_EQ(crit.childCount(), 3);
    const char* names[3] = {"HealingEffect", "LevelUpEffect", "EvolveEffect"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(crit.GetChild(i)->name(), names[i]);
        EXPECT_EQ(crit.GetChild(i)->transform().localPosition, glm::vec3(0.0f));
    }
    w.Run(0.5);
    int particles = 0;
    for (auto* ps : crit.GetComponentsInChildren<engine::ParticleSystem>()) particles += ps->particleCount();
    EXPECT_GT(particles, 0);
    // Together with the half second before, this makes 4 s, by which time all three timers have
    // run out.
    w.Run(3.5);
    EXPECT_EQ(crit.childCount(), 0) << "one-off effects remove themselves";
}

// ---------------------------------------------------------------- element skills placed by the battle

TEST(ElementSkills, EachTemplatePlacedByTheBattleDamagesTheFoeOnceInItsWindowAndThenRemovesItself) {
    // The window is the span of the skill's own time in which a touch counts, in seconds. The last
    // field tells whether the volume is placed on the foe or on the caster.
    struct Case {
        Animal::TypeElement element;
        float windowStart;
        float windowEnd;
        bool atTarget;
    };
    const Case cases[] = {
        {Animal::TypeElement::Fire, 0.2f, 1.0f, true},     {Animal::TypeElement::Water, 0.2f, 1.5f, true},
        {Animal::TypeElement::Electric, 0.3f, 0.5f, true}, {Animal::TypeElement::Ground, 0.0f, 0.2f, false},
        {Animal::TypeElement::Nature, 0.0f, 1.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.element));
        EffectsScene w;
        // Caster and foe are 2.5 units apart, near enough for a volume placed on the caster to
        // reach the foe. The bystander at 30 units must stay unhurt.
        Animal& caster = w.Monster(0, {0, 0.5f, -1.5f});
        Animal& foe = w.Monster(1, {0, 0.5f, 1.0f});
        Animal& bystander = w.Monster(1, {30, 0.5f, 0});
        w.Run(0.1);
        // Caster and foe share the element, so no advantage enters the damage. With 10000 hit
        // points the foe survives and remains there for the later checks.
        BattleScene::SetStats(caster, 10000, 100, 0, 0, static_cast<int>(c.element));
        BattleScene::SetStats(foe, 10000, 100, 0, 0, static_cast<int>(c.element));
        BattleScene::SetStats(bystander, 10000, 100, 0, 0, 0);
        game::BattleHooks::Of(w.s.e).createSkill(caster, &foe);

        // The new volume carries its Skill on itself, or on its first child for the Nature skill.
        std::vector<game::Skill*> skills = w.s.e.FindObjectsOfType<game::Skill>();
        ASSERT_EQ(skills.size(), 1u);
        game::Skill& skill = *skills[0];
        EXPECT_EQ(skill.animalOwned.get(), &caster);
        // The Skill of the Nature volume sits on a child, so its parent is the object that was
        // placed. The others have no parent and are the placed object themselves.
        GameObject& volume =
            skill.gameObject().parent() != nullptr ? *skill.gameObject().parent() : skill.gameObject();
        const glm::vec3 expected = c.atTarget ? foe.transform().position() : caster.transform().position();
        EXPECT_LT(glm::distance(volume.transform().position(), expected), 1e-4f);
        const engine::ObjectRef volumeRef(&volume);

        // Ground and Nature open at 0 and leave no time before the window to look at. For Fire the
        // check is made at about 0.16 s, just short of its start at 0.2 s.
        if (c.windowStart > 0.1f) {
            w.Run(c.windowStart - 0.04);
            EXPECT_TRUE(skill.listAnimalBeDamaged.empty()) << "no hit before the window opens";
        }
        // The damage lands 0.1 s after the touch, with its number over the foe.
        while (foe.hp == 10000 && skill.time < c.windowEnd + 0.15f) w.Run(0.02);
        // The loop before this line also ends 0.15 s after the window closes, so a skill that
        // misses fails here and does not keep the loop running.
        EXPECT_LT(foe.hp, 10000) << "the foe is hit in the window";
        // Even a touch at the opening of the window cannot cost hit points sooner than this,
        // because of the 0.1 s delay. For Electric the earliest is 0.4 s.
        EXPECT_GE(skill.time, c.windowStart + 0.1f);
        EXPECT_EQ(EffectsScene::NumberAnchor(foe).childCount(), 1);
        EXPECT_EQ(w.manager->listHitSkillEffect.size(), 1u);
        // This carries the skill to about 0.2 s after its window has closed, so a second hit with
        // its delay would already be in the log. For Fire that is 1.2 s.
        w.Run(c.windowEnd + 0.2 - skill.time);
        EXPECT_EQ(game::BattleLog::Of(w.s.e).totalAppended(), 1u) << "once";
        EXPECT_EQ(bystander.hp, 10000);
        EXPECT_EQ(caster.hp, 10000);
        w.Run(3.0);
        // The volume is asked for through its reference, since `skill` and `volume` refer to
        // destroyed objects by now.
        EXPECT_FALSE(volumeRef) << "the skill removes itself once over";
    }
}

}  // namespace
