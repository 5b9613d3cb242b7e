// The battle's effect templates (see effect_templates.h). Their settings are data, one file per
// family under assets/templates/; sizes are in metres for a monster about 1.6 m tall whose hit anchor
// ("PositionHit") is at (0, 1, 0.5) and whose head anchor ("PositionCrit") is at (0, 2, 0).
//
// What the numbers in the files rely on:
// - hit_effects.json: the pool puts an effect at its anchor's own offset once more (under the
//   anchor, at the anchor's local position), so its root stands twice that offset off the monster's
//   root, and the parts are drawn back from there: the normal hit's onto the hit anchor, the
//   critical's onto (0, 1.4, 0.3) and the skill hit's onto (0, 1.2, 0) of the monster (divided by
//   1.25, the size the pool shows it at). Every part plays once and switches itself off.
// - one_off_effects.json: they hang under "PositionCrit", over the head, so their parts start at
//   the feet, 2 m below; each root goes by itself after its TimedRemoval.
// - element_skills.json: a trigger sphere about the monsters' middle (0.8 m up) with its Skill;
//   the skills that surround the caster reach 5.2 m, a little more than a monster's casting reach
//   of 5 m; the Nature skill holds its volume on its first child, which moves with the leaf storm.
//   The electric bolt is turned over so that its cone points down.
// - damage_numbers.json: a small world-space rectangle with its label as child 0, in the units of
//   the monster's floating panel.
#include "content/effect_templates.h"

#include <stdexcept>
#include <string>

#include "battle/effect.h"
#include "battle/skill.h"
#include "battle/timed_removal.h"
#include "content/asset_files.h"
#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene_file.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "world/game_manager.h"

namespace game {

namespace {

// In this order, so that the templates are made in the same order on every run.
constexpr const char* kEffectFiles[] = {
    "templates/hit_effects.json",
    "templates/one_off_effects.json",
    "templates/element_skills.json",
    "templates/damage_numbers.json",
};

void BuildFile(engine::Engine& e, const engine::ComponentTypes& types, const std::string& path) {
    std::string error;
    const auto file = ReadJsonAsset(path, &error);
    if (!file) throw std::runtime_error("the game data is damaged: " + error);
    engine::SceneFileLoader loader(e, types);
    loader.BuildFile(*file, path, true);
    loader.ResolveReferences();
    // Each error names the file and the path in it.
    for (const auto& why : loader.errors()) e.log().Error(why);
}

// The template of that name ("@" + name in scene files).
engine::ObjectRef Named(const engine::Engine& e, const std::string& name) {
    engine::GameObject* o = e.FindByPath("templates/" + name);
    if (o == nullptr) throw std::runtime_error("the game data is damaged: no effect template '" + name + "'");
    return engine::ObjectRef(o);
}

}  // namespace

EffectTemplates BuildEffectTemplates(engine::Engine& e, const engine::ComponentTypes& types) {
    for (const char* path : kEffectFiles) BuildFile(e, types, path);
    EffectTemplates t;
    t.hitEffect = Named(e, "HitEffect");
    t.criticalEffect = Named(e, "CriticalEffect");
    t.hitSkillEffect = Named(e, "HitSkillEffect");
    t.levelUpEffect = Named(e, "LevelUpEffect");
    t.evolveEffect = Named(e, "EvolveEffect");
    t.healingSkill = Named(e, "HealingEffect");
    t.fireSkill = Named(e, "FireSkill");
    t.waterSkill = Named(e, "WaterSkill");
    t.electricSkill = Named(e, "ElectricSkill");
    t.groundSkill = Named(e, "GroundSkill");
    t.natureSkill = Named(e, "NatureSkill");
    t.hpLossNormalUI = Named(e, "HPLossNormalUI");
    t.hpLossStronglyUI = Named(e, "HPLossStronglyUI");
    t.hpLossWeaklyUI = Named(e, "HPLossWeaklyUI");
    t.hpLossCriticalUI = Named(e, "HPLossCriticalUI");
    t.missUI = Named(e, "MissUI");
    return t;
}

void ApplyEffectTemplates(const EffectTemplates& t, GameManager& manager) {
    manager.hitEffect = t.hitEffect;
    manager.criticalEffect = t.criticalEffect;
    manager.hitSkillEffect = t.hitSkillEffect;
    manager.levelUpEffect = t.levelUpEffect;
    manager.evolveEffect = t.evolveEffect;
    manager.healingSkill = t.healingSkill;
    manager.hpLossNormalUI = t.hpLossNormalUI;
    manager.hpLossStronglyUI = t.hpLossStronglyUI;
    manager.hpLossWeaklyUI = t.hpLossWeaklyUI;
    manager.hpLossCriticalUI = t.hpLossCriticalUI;
    manager.missUI = t.missUI;
    manager.fireSkill = t.fireSkill;
    manager.waterSkill = t.waterSkill;
    manager.electricSkill = t.electricSkill;
    manager.groundSkill = t.groundSkill;
    manager.natureSkill = t.natureSkill;
}

engine::ComponentTypes EffectComponentTypes() {
    engine::ComponentTypes types;
    types.Register<engine::ParticleSystem>();
    types.Register<engine::SphereCollider>();
    types.Register<engine::RectTransform>();
    types.Register<engine::Text>();
    types.Register<game::Effect>();
    types.Register<game::Skill>();
    types.Register<game::TimedRemoval>();
    return types;
}

}  // namespace game
