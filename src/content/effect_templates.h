// The battle's effect templates, read once per run from their data files under assets/templates/ and
// handed to the game controller of every playing scene: the three pooled hit effects (a root with
// Effect and particle parts that switch themselves off), the one-off level-up, evolution and healing
// effects, the five element skills (a trigger volume with its Skill, particles, and a timed removal)
// and the five damage-number labels (a world-space label as child 0, hung under a monster's
// "PositionHP").
#pragma once

#include "platform/handle.h"

namespace engine {
class ComponentTypes;
class Engine;
}  // namespace engine

namespace game {

class GameManager;

struct EffectTemplates {
    engine::ObjectRef hitEffect, criticalEffect, hitSkillEffect;
    engine::ObjectRef levelUpEffect, evolveEffect, healingSkill;
    engine::ObjectRef hpLossNormalUI, hpLossStronglyUI, hpLossWeaklyUI, hpLossCriticalUI, missUI;
    engine::ObjectRef fireSkill, waterSkill, electricSkill, groundSkill, natureSkill;
};

// Builds the templates from their files with the given component types and finds each by its name
// ("@HitEffect", "@FireSkill", "@MissUI", ...). The files' load errors go to the log; a file that
// cannot be read, or a template that is not there, throws: the game data is damaged.
EffectTemplates BuildEffectTemplates(engine::Engine& engine, const engine::ComponentTypes& types);

// Just the component types the effect files are made of, for building the templates without the
// whole game's registry (tests, benchmarks).
engine::ComponentTypes EffectComponentTypes();

// Hands the templates to a playing scene's controller.
void ApplyEffectTemplates(const EffectTemplates& templates, GameManager& manager);

}  // namespace game
