// One gate at either end of a passage. It counts the player's entries; its ManagerTrigger (the
// parent of the pair) decides from both gates' counts whether the passage's object shows. The
// object, `open`, holds the passage's spawn points; their monsters show and hide with it.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class TriggerOptimze final : public engine::BehaviourOf<TriggerOptimze> {
public:
    static constexpr const char* kTypeName = "TriggerOptimze";

    int count = 0;                // player entries since the last reset
    engine::ObjectRef open;       // each of its children carries a PointSpawnAnimal
    bool onceTimeHandle = false;  // an entry the manager has not handled yet

    void OpenObjectOpen();
    void CloseObjectOpen();

    void OnTriggerEnter(engine::GameObject& other) override;
    void Reflect(engine::Reflector& r) override {
        r.Field("count", count);
        r.Field("open", open);
        r.Field("onceTimeHandle", onceTimeHandle);
    }

private:
    void ShowOpen(bool shown);
};

}  // namespace game
