// The animation controllers of the game's characters: the player character's (driven by "Speed_f"
// and "Animation_int"), the monsters' (driven by "animation" and "IsAttack") and the catching device's.
//
// Monster: "animation" 0 idle, 1 walk, 2 run, 8 defeated (any state goes to "Die", which plays once);
// raising "IsAttack" from "Idle", "Walk" or "Run" plays "Attack Normal", which lowers "IsAttack" as it
// starts and, once played to its end, returns to the state that "animation" asks for. "Damage Normal"
// is played directly by the game and returns the same way.
// Player: "Speed_f" below 0.1 stands ("Idle"), from 0.1 walks, from 0.5 runs; "Animation_int" picks
// the standing pose (kept as a parameter for the models that have several).
// Catching device: "Throw" (the default state) flies it to the monster and ends with the event
// "Catch"; then it rests. Raising "Shake" plays one "Shake" wobble, which lowers "Shake" as it
// starts, and returns to "Rest".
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

struct CatchObjectAnimationLengths {
    float throwing = 0.8f;
    float rest = 1.0f;
    float shake = 0.6f;
};

// The thresholds of "Speed_f".
constexpr float kPlayerWalkSpeed = 0.1f;
constexpr float kPlayerRunSpeed = 0.5f;

std::shared_ptr<const engine::AnimatorController> MakeMonsterAnimatorController(
    const MonsterAnimationLengths& lengths = {});
std::shared_ptr<const engine::AnimatorController> MakePlayerAnimatorController(
    const PlayerAnimationLengths& lengths = {});
std::shared_ptr<const engine::AnimatorController> MakeCatchObjectAnimatorController(
    const CatchObjectAnimationLengths& lengths = {});

// The shared definitions with the default lengths, made once.
const std::shared_ptr<const engine::AnimatorController>& MonsterAnimatorController();
const std::shared_ptr<const engine::AnimatorController>& PlayerAnimatorController();
const std::shared_ptr<const engine::AnimatorController>& CatchObjectAnimatorController();

}  // namespace game
