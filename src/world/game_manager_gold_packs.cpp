// The gold shop's five packs: gold bought with gems at fixed prices.
#include <string>

#include "platform/engine.h"
#include "platform/operations.h"
#include "profile/database.h"
#include "ui/notification_text.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

void GameManager::BuyGoldPack(int price, int gold) {
    Database& db = *Database::Instance;
    const int gems = db.ReturnGem();
    // Too few gems: nothing at all, not even the click.
    if (gems < price) return;
    CreateGoldReceiveElement(gold);
    // The gems are paid without a notice of their own; the read-outs are shown again so that the gem
    // count on screen is the one left.
    db.SetGem(gems - price);
    UpdateGoldGemMissionUI();
    if (notificationText) {
        if (auto* notice = notificationText->GetComponent<NotificationText>()) {
            notice->SetTitleText("SUCCESFULLY PURCHASED");
            notice->SetContentText(std::to_string(gold) + " GOLDS");
        }
        notificationText->SetActive(true);
    }
    SoundManager::ClickRight();
}

void GameManager::BuyGold2000() {
    BuyGoldPack(10, 2000);
}
void GameManager::BuyGold10000() {
    BuyGoldPack(50, 10000);
}
void GameManager::BuyGold20000() {
    BuyGoldPack(100, 20000);
}
void GameManager::BuyGold40000() {
    BuyGoldPack(200, 40000);
}
void GameManager::BuyGold100000() {
    BuyGoldPack(500, 100000);
}

void GameManager::BindGoldPackOperations(engine::Operations& ops) {
    ops.Bind("GameManager.BuyGold2000", &GameManager::BuyGold2000);
    ops.Bind("GameManager.BuyGold10000", &GameManager::BuyGold10000);
    ops.Bind("GameManager.BuyGold20000", &GameManager::BuyGold20000);
    ops.Bind("GameManager.BuyGold40000", &GameManager::BuyGold40000);
    ops.Bind("GameManager.BuyGold100000", &GameManager::BuyGold100000);
}

}  // namespace game
