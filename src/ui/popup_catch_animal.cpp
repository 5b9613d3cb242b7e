// The catch panel's refresh.
#include "ui/popup_catch_animal.h"

#include <string>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

// Refills the catch panel from the profile and wires its throw button again each time the panel is
// enabled. OnEnable just runs UpdateUI, which is also bound as an operation so that it can be run
// by name after a change. UpdateUI reaches its parts by child position, except for the name label,
// and keeps nothing between calls.
void PopupCatchAnimal::OnEnable() {
    UpdateUI();
}

void PopupCatchAnimal::UpdateUI() {
    Database* db = Database::Instance;
    if (db == nullptr) return;
    engine::GameObject& content = *gameObject().GetChild(1)->GetChild(0);
    const int devices = db->ReturnNumberCatchObject();

    content.GetChild(5)->GetChild(1)->GetComponent<engine::Text>()->text = std::to_string(devices);
    content.GetChild(6)->GetComponent<engine::Button>()->interactable = db->ReturnGem() > kPrice - 1;

    engine::Button& throwButton = *content.GetChild(8)->GetComponent<engine::Button>();
    throwButton.interactable = devices > 0;
    // Refreshes repeat, so the old listener goes before the new one is added; otherwise two
    // refreshes would make one press throw twice.
    throwButton.onClick.RemoveAllListeners();
    throwButton.onClick.AddListener([] {
        if (GameManager::Instance != nullptr) GameManager::Instance->CatchAnimal();
    });

    // The name of the monster the player stands before.
    if (auto* name = content.Find("Name")) {
        const GameManager* gm = GameManager::Instance;
        const Animal* facing = gm != nullptr && gm->player ? gm->player->animalCatch.get() : nullptr;
        if (auto* label = name->GetComponent<engine::Text>()) label->text = facing ? facing->nameAnimal : "";
    }
}

void PopupCatchAnimal::BindOperations(engine::Operations& ops) {
    ops.Bind("PopupCatchAnimal.UpdateUI", &PopupCatchAnimal::UpdateUI);
}

}  // namespace game
