// The monster-kind tag of a catalogue card: set by the code that makes the card, read back to find
// the card of a monster.
#pragma once

#include "platform/component.h"

namespace game {

class FrameAnimal final : public engine::BehaviourOf<FrameAnimal> {
public:
    static constexpr const char* kTypeName = "FrameAnimal";

    int idAnimal = 0;

    void Reflect(engine::Reflector& r) override { r.Field("idAnimal", idAnimal); }
};

}  // namespace game
