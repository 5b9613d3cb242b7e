// Setting up the bridges of all six areas from the profile when play starts.
#include "platform/engine.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/trigger_brigde.h"

namespace game {

void GameManager::SetUpBridges() {
    for (std::size_t i = 0; i < listBridgeArea.size(); ++i) {
        engine::GameObject* entry = listBridgeArea[i].get();
        if (entry == nullptr) continue;
        for (int j = 0; j < entry->childCount(); ++j) {
            engine::GameObject& bridge = *entry->GetChild(j);
            engine::GameObject* ends[] = {bridge.Find("TriggerBridge1"), bridge.Find("TriggerBridge2")};
            for (engine::GameObject* end : ends) {
                auto& trigger = *end->GetComponent<TriggerBrigde>();
                trigger.idArea = static_cast<int>(i);
                trigger.idBridge = j;
            }
            const bool locked = Database::Instance->ReturnIsUnlockBridge(static_cast<int>(i), j).empty();
            bridge.Find("Block")->SetActive(locked);
            ends[0]->SetActive(locked);
            ends[1]->SetActive(locked);
        }
    }
}

}  // namespace game
