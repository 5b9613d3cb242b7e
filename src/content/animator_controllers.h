// The animation controllers of the game's characters: the player character's (driven by "Speed_f"
// and "Animation_int") and the monsters' (driven by "animation" and "IsAttack").
//
// Monster: "animation" 0 idle, 1 walk, 2 run, 8 defeated (any state goes to "Die", which plays once);
// raising "IsAttack" from "Idle", "Walk" or "Run" plays "Attack Normal", which lowers "IsAttack" as it
// starts and, once played to its end, returns to the state that "animation" asks for. "Damage Normal"
// is played directly by the game and returns the same way.
// Player: "Speed_f" below 0.1 stands ("Idle"), from 0.1 walks, from 0.5 runs; "Animation_int" picks
// the standing pose (kept as a parameter for the models that have several).
// The lengths are data, so that each model's clips can be matched.
#pragma once

#include <memory>

#include "platform/animation/animator_controller.h"

namespace game {

struct MonsterAnimationLengths {
    float idle = 1.0f;
    float walk = 0.8f;
    float run = 0.6f;
    float attack = 1.0f;
    float damage = 0.5f;
    float die = 1.5f;
};

struct PlayerAnimationLengths {
    float idle = 2.0f;
    float walk = 1.0f;
    float run = 0.7f;
};

// The thresholds of "Speed_f".
constexpr float kPlayerWalkSpeed = 0.1f;
constexpr float kPlayerRunSpeed = 0.5f;

std::shared_ptr<const engine::AnimatorController> MakeMonsterAnimatorController(
    const MonsterAnimationLengths& lengths = {});
std::shared_ptr<const engine::AnimatorController> MakePlayerAnimatorController(
    const PlayerAnimationLengths& lengths = {});

// The shared definitions with the default lengths, made once.
const std::shared_ptr<const engine::AnimatorController>& MonsterAnimatorController();
const std::shared_ptr<const engine::AnimatorController>& PlayerAnimatorController();

}  // namespace game
