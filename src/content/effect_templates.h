// The battle's effect templates, built once per run and handed to the game controller of every
// playing scene: the three pooled hit effects (a root with Effect and particle parts that switch
// themselves off), the one-off level-up, evolution and healing effects, the five element skills
// (a trigger volume with its Skill, particles, and a timed removal) and the five damage-number
// labels (a world-space label as child 0, hung under a monster's "PositionHP").
#pragma once

#include "platform/handle.h"

namespace engine {
class Engine;
}

namespace game {

class GameManager;

struct EffectTemplates {
    engine::ObjectRef hitEffect, criticalEffect, hitSkillEffect;
    engine::ObjectRef levelUpEffect, evolveEffect, healingSkill;
    engine::ObjectRef hpLossNormalUI, hpLossStronglyUI, hpLossWeaklyUI, hpLossCriticalUI, missUI;
    engine::ObjectRef fireSkill, waterSkill, electricSkill, groundSkill, natureSkill;
};

EffectTemplates BuildEffectTemplates(engine::Engine& engine);

// Hands the templates to a playing scene's controller.
void ApplyEffectTemplates(const EffectTemplates& templates, GameManager& manager);

}  // namespace game
