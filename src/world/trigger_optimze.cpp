// A gate of a passage: counting entries, and showing or hiding the passage with its monsters.
#include "world/trigger_optimze.h"

#include "battle/point_spawn_animal.h"
#include "platform/object.h"
#include "world/player.h"

namespace game {

void TriggerOptimze::OnTriggerEnter(engine::GameObject& other) {
    if (other.GetComponent<Player>() == nullptr) return;
    ++count;
    onceTimeHandle = true;
}

void TriggerOptimze::OpenObjectOpen() {
    if (!open || open->activeSelf()) return;
    ShowOpen(true);
}

void TriggerOptimze::CloseObjectOpen() {
    if (!open || !open->activeSelf()) return;
    ShowOpen(false);
}

// The monsters are not children of their points, so they are shown and hidden one by one.
void TriggerOptimze::ShowOpen(bool shown) {
    open->SetActive(shown);
    for (int i = 0; i < open->childCount(); ++i) {
        auto* point = open->GetChild(i)->GetComponent<PointSpawnAnimal>();
        if (point == nullptr) continue;
        for (const engine::ObjectRef& monster : point->listAnimal) {
            if (monster) monster->SetActive(shown);
        }
    }
}

}  // namespace game
