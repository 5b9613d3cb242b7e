// The monster, player and catching device animation controllers.
#include "content/animator_controllers.h"

namespace game {

namespace {
using Mode = engine::AnimatorController::ConditionMode;

// The locomotion states of a monster, by the value of "animation".
struct Locomotion {
    const char* state;
    int animation;
};
// Both loops below build their transitions from this table, so a new row also needs a state of the
// same name added in the monster controller.
constexpr Locomotion kLocomotion[] = {{"Idle", 0}, {"Walk", 1}, {"Run", 2}};
}  // namespace

std::shared_ptr<const engine::AnimatorController> MakeMonsterAnimatorController(
    const MonsterAnimationLengths& lengths) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddInt("animation", 0).AddBool("IsAttack", false);
    c->AddState("Idle", lengths.idle);
    c->AddState("Walk", lengths.walk);
    c->AddState("Run", lengths.run);
    c->AddState("Attack Normal", lengths.attack, false);
    c->AddState("Damage Normal", lengths.damage, false);
    // No transition leads out of this state, so changing "animation" away from 8 does not by
    // itself bring a monster back.
    c->AddState("Die", lengths.die, false);
    // Entering the attack clears its own request, so one setting of "IsAttack" gives one attack.
    // Left true, it would start another as soon as the monster was back in a locomotion state.
    c->OnEnter("Attack Normal", "IsAttack", 0.0f);

    // Defeat wins over everything, and does not restart itself.
    c->AddAnyStateTransition("Die").When("animation", Mode::IntEquals, 8);
    for (const Locomotion& from : kLocomotion) {
        c->AddTransition(from.state, "Attack Normal").When("IsAttack", Mode::True);
        for (const Locomotion& to : kLocomotion) {
            // A state gets no transition to itself, as its condition would hold for as long as the
            // state plays.
            if (to.animation != from.animation) {
                c->AddTransition(from.state, to.state)
                    .When("animation", Mode::IntEquals, static_cast<float>(to.animation));
            }
        }
    }
    // Attack and damage play to their end, then go back to what "animation" asks for (idle otherwise).
    for (const char* oneShot : {"Attack Normal", "Damage Normal"}) {
        for (const Locomotion& to : kLocomotion) {
            c->AddTransition(oneShot, to.state)
                .ExitTime(1.0f)
                .When("animation", Mode::IntEquals, static_cast<float>(to.animation));
        }
        // Catches values outside the table: with "animation" at 5, an attack ends in Idle. The
        // values 1 and 2 meet this condition too, so it comes after the exact matches; 8 is left
        // out because it belongs to Die.
        c->AddTransition(oneShot, "Idle").ExitTime(1.0f).When("animation", Mode::IntNotEquals, 8);
    }
    return c;
}

std::shared_ptr<const engine::AnimatorController> MakePlayerAnimatorController(
    const PlayerAnimationLengths& lengths) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddFloat("Speed_f", 0.0f).AddInt("Animation_int", 0);
    c->AddState("Idle", lengths.idle);
    c->AddState("Walk", lengths.walk);
    c->AddState("Run", lengths.run);
    // A speed that reaches both thresholds meets this condition and the next, so Run is listed
    // ahead of Walk. Keep that order when adding states.
    c->AddTransition("Idle", "Run").When("Speed_f", Mode::FloatAtLeast, kPlayerRunSpeed);
    c->AddTransition("Idle", "Walk").When("Speed_f", Mode::FloatAtLeast, kPlayerWalkSpeed);
    c->AddTransition("Walk", "Run").When("Speed_f", Mode::FloatAtLeast, kPlayerRunSpeed);
    c->AddTransition("Walk", "Idle").When("Speed_f", Mode::FloatLess, kPlayerWalkSpeed);
    // Stopping dead from a run meets both this condition and the one below, and listing Idle first
    // takes the player straight there. Each "less" test is the exact opposite of the "at least"
    // test on the same threshold, so a speed resting on it cannot flip the state back and forth.
    c->AddTransition("Run", "Idle").When("Speed_f", Mode::FloatLess, kPlayerWalkSpeed);
    c->AddTransition("Run", "Walk").When("Speed_f", Mode::FloatLess, kPlayerRunSpeed);
    return c;
}

std::shared_ptr<const engine::AnimatorController> MakeCatchObjectAnimatorController(
    const CatchObjectAnimationLengths& lengths) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("Shake", false);
    // CatchObjectMotion compares the current state's name with "Throw" and "Shake" to move the
    // model, so renaming either state here would leave the device without its flight or its
    // wobble.
    c->AddState("Throw", lengths.throwing, false);
    c->AddState("Rest", lengths.rest);
    c->AddState("Shake", lengths.shake, false);
    // The device reaches the monster at the very end of its flight.
    c->AddEvent("Throw", 1.0f, "Catch");
    // Cleared on entry, so each setting by the shake sequence in GameManager gives one wobble. A
    // request made while a wobble still plays stays set until Rest, the one state that tests it.
    c->OnEnter("Shake", "Shake", 0.0f);
    c->AddTransition("Throw", "Rest").ExitTime(1.0f);
    c->AddTransition("Rest", "Shake").When("Shake", Mode::True);
    c->AddTransition("Shake", "Rest").ExitTime(1.0f);
    return c;
}

const std::shared_ptr<const engine::AnimatorController>& MonsterAnimatorController() {
    // Built on the first call with the default lengths and then shared by all callers, so the
    // controller is const and must hold nothing that belongs to a single monster.
    static const auto controller = MakeMonsterAnimatorController();
    return controller;
}

const std::shared_ptr<const engine::AnimatorController>& PlayerAnimatorController() {
    static const auto controller = MakePlayerAnimatorController();
    return controller;
}

const std::shared_ptr<const engine::AnimatorController>& CatchObjectAnimatorController() {
    static const auto controller = MakeCatchObjectAnimatorController();
    return controller;
}

}  // namespace game
