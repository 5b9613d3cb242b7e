// The gate pair's rule, one entry at a time.
#include "world/manager_trigger.h"

#include "platform/object.h"
#include "world/trigger_optimze.h"

namespace game {

void ManagerTrigger::Start() {
    if (engine::GameObject* a = gameObject().GetChild(0)) triggerOptimzeA = a->GetComponent<TriggerOptimze>();
    if (engine::GameObject* b = gameObject().GetChild(1)) triggerOptimzeB = b->GetComponent<TriggerOptimze>();
}

void ManagerTrigger::Update() {
    if (!triggerOptimzeA || !triggerOptimzeB) return;
    Handle(*triggerOptimzeA, *triggerOptimzeB);
    Handle(*triggerOptimzeB, *triggerOptimzeA);
}

void ManagerTrigger::Handle(TriggerOptimze& x, TriggerOptimze& y) {
    if (!x.onceTimeHandle) return;
    // The conditions in this order; at most one applies.
    if (x.count == 1 && y.count == 0) {
        x.OpenObjectOpen();
    } else if (x.count == 2 && y.count == 0) {
        x.CloseObjectOpen();
        x.count = 0;
    } else if (x.count == 1 && y.count == 1) {
        x.CloseObjectOpen();
        x.count = 0;
        y.count = 0;
    }
    x.onceTimeHandle = false;
}

}  // namespace game
