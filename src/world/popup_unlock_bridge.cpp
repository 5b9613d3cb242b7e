// The bridge panel's set-up, whenever it shows: every button acts on the bridge for which it was
// opened last.
#include "world/popup_unlock_bridge.h"

#include <string>

#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/trigger_brigde.h"

namespace game {

engine::GameObject* PopupUnlockBridge::Body() const {
    engine::GameObject* panel = gameObject().GetChild(1);
    return panel != nullptr ? panel->GetChild(0) : nullptr;
}

void PopupUnlockBridge::OnEnable() {
    GameManager* gm = GameManager::Instance;
    Database* db = Database::Instance;
    engine::GameObject* body = Body();
    if (gm == nullptr || db == nullptr || body == nullptr) return;
    // 1. The bridge the player walked up to; without one the buttons have nothing to act on.
    if (!gm->triggerBrigde) return;
    const int idArea = gm->triggerBrigde->idArea;
    const int idBridge = gm->triggerBrigde->idBridge;

    // 2. Closing gives the bridge end back (the scene's own call closes the panel first).
    auto& close = *body->GetChild(kCloseButton)->GetComponent<engine::Button>();
    close.onClick.RemoveAllListeners();
    close.onClick.AddListener([] {
        if (GameManager::Instance != nullptr) GameManager::Instance->TriggerBridgeActive();
    });

    // 3. The price of this area's bridges.
    const int price = ReturnPrice(db->ReturnCurrentIDArea());
    engine::GameObject& goldObject = *body->GetChild(kGoldButton);
    goldObject.GetChild(1)->GetComponent<engine::Text>()->text = std::to_string(price);

    // 4. Gold only when the player has enough.
    auto& gold = *goldObject.GetComponent<engine::Button>();
    gold.interactable = db->ReturnGold() >= price;
    gold.onClick.RemoveAllListeners();
    gold.onClick.AddListener([idArea, idBridge] {
        if (GameManager::Instance != nullptr) GameManager::Instance->BuyToUnlockBridge(idArea, idBridge);
    });

    // 5. Or an ad.
    auto& ad = *body->GetChild(kAdButton)->GetComponent<engine::Button>();
    ad.onClick.RemoveAllListeners();
    ad.onClick.AddListener([idArea, idBridge] {
        if (GameManager::Instance != nullptr) GameManager::Instance->WatchAdToUnlockBridge(idArea, idBridge);
    });
}

}  // namespace game
