// Removes its object a fixed number of seconds of game time after it first runs: the one-off
// effects and the element skills' volumes end this way once their particles and hit window are over.
#pragma once

#include "platform/component.h"

namespace game {

class TimedRemoval final : public engine::BehaviourOf<TimedRemoval> {
public:
    static constexpr const char* kTypeName = "TimedRemoval";

    float lifetime = 2.0f;

    void Start() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
