// Either end of a locked bridge ("TriggerBridge1" and "TriggerBridge2" of the bridge).
#pragma once

#include "platform/component.h"

namespace game {

class TriggerBrigde final : public engine::BehaviourOf<TriggerBrigde> {
public:
    static constexpr const char* kTypeName = "TriggerBrigde";

    int idArea = 0;    // assigned when play starts
    int idBridge = 0;  // the bridge's place among the bridges of its area

    void Reflect(engine::Reflector& r) override {
        r.Field("idArea", idArea);
        r.Field("idBridge", idBridge);
    }
};

}  // namespace game
