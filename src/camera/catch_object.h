// The catching device in the world, one copy per throw. Its animation flies it from the player to
// the monster and calls Catch() when it arrives (the "Catch" event of the throw); the controller's
// shake sequence then wobbles it three times and calls Finish(), which plays the end, shrinks the
// device into the ground and gives the game back to the player.
#pragma once

#include <string_view>

#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace game {

class CatchObject final : public engine::BehaviourOf<CatchObject>, public engine::AnimationEventReceiver {
public:
    static constexpr const char* kTypeName = "CatchObject";

    engine::ObjectRef animalCatch;   // the monster being caught
    engine::ObjectRef effectCatch;   // shown when the device reaches the monster
    engine::ObjectRef effectFinish;  // shown when the catch completes
    bool isStartShake = false;       // the device has reached the monster; the shaking may start

    void Catch();
    void Finish();

    void OnAnimationEvent(std::string_view name) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine HandleFinish();
};

}  // namespace game
