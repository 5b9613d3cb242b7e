// Either end of a locked bridge ("TriggerBridge1" and "TriggerBridge2" of the bridge). Walking into
// it opens the bridge panel a moment later; the player walks on.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class TriggerBrigde final : public engine::BehaviourOf<TriggerBrigde> {
public:
    static constexpr const char* kTypeName = "TriggerBrigde";

    int idArea = 0;    // assigned when play starts
    int idBridge = 0;  // the bridge's place among the bridges of its area

    void OnTriggerEnter(engine::GameObject& other) override;

    void Reflect(engine::Reflector& r) override {
        r.Field("idArea", idArea);
        r.Field("idBridge", idBridge);
    }

private:
    engine::Routine OpenPanel();
};

}  // namespace game
