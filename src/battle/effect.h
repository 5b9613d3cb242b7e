// The behaviour on the root of a pooled hit effect. Showing the effect shows its parts and starts
// their emitters; each part switches itself off when its particles are done; a few times a second
// the effect looks whether all its parts are off, and if so leaves the monster it was shown on (so
// that it outlives it) and hides itself, which hands it back to its pool in the game controller.
#pragma once

#include "platform/component.h"

namespace game {

class Effect final : public engine::BehaviourOf<Effect> {
public:
    static constexpr const char* kTypeName = "Effect";

    // Seconds since the last look at the parts.
    float timeCheck = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
