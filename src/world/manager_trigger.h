// The pair of gates of one passage: its children 0 and 1 carry the two TriggerOptimze. Each frame it
// handles a new entry through either gate: entering through one gate shows that gate's object;
// leaving through the same gate, or passing through the other one, hides it again.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace game {

class TriggerOptimze;

class ManagerTrigger final : public engine::BehaviourOf<ManagerTrigger> {
public:
    static constexpr const char* kTypeName = "ManagerTrigger";

    engine::Ref<TriggerOptimze> triggerOptimzeA;
    engine::Ref<TriggerOptimze> triggerOptimzeB;

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override {
        r.Field("triggerOptimzeA", triggerOptimzeA);
        r.Field("triggerOptimzeB", triggerOptimzeB);
    }

private:
    // X is the gate handled, Y the other one.
    static void Handle(TriggerOptimze& x, TriggerOptimze& y);
};

}  // namespace game
