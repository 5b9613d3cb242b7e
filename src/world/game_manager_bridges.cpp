// The bridges: set up from the profile when play starts, the bridge panel, unlocking a bridge for
// gold or for a rewarded ad with its block sinking away, and a bridge end returning after the panel
// was closed without unlocking.
#include <algorithm>
#include <string>

#include "ads/reward_ad_request.h"
#include "platform/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/operations.h"
#include "platform/preference_store.h"
#include "platform/time.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/popup_ui.h"
#include "world/game_manager.h"
#include "world/popup_unlock_bridge.h"
#include "world/sound_manager.h"
#include "world/trigger_brigde.h"
#include "world/trigger_npc.h"

namespace game {

namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;  // the sinking is counted in physics steps
constexpr float kSinkDuration = 2.5f;
constexpr glm::vec3 kSunkBlock{0, -5, 0};
constexpr float kUntilBridgeAgain = 3.0f;
// The reward selector of a rewarded ad that opens a bridge.
constexpr int kRewardBridge = 0;

// Bridge idBridge of area idArea, or nothing when the lists have no such bridge.
engine::GameObject* BridgeOf(const GameManager& gm, int idArea, int idBridge) {
    if (idArea < 0 || static_cast<std::size_t>(idArea) >= gm.listBridgeArea.size()) return nullptr;
    engine::GameObject* entry = gm.listBridgeArea[static_cast<std::size_t>(idArea)].get();
    return entry != nullptr ? entry->GetChild(idBridge) : nullptr;
}

}  // namespace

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

void GameManager::ShowUnlockBridgePopup() {
    if (unlockBridgePopup) unlockBridgePopup->SetActive(true);
    SoundManager::ClickRight();
}

void GameManager::BuyToUnlockBridge(int idArea, int idBridge) {
    Database& db = *Database::Instance;
    engine::GameObject* bridge = BridgeOf(*this, idArea, idBridge);
    // 1.
    const int price = PopupUnlockBridge::ReturnPrice(db.ReturnCurrentIDArea());
    // 2-3. Free as an ad's reward; else only with enough gold (and a bridge to open).
    const bool free = isForAdReward;
    if (bridge == nullptr || (!free && db.ReturnGold() < price)) {
        isForAdReward = false;
        return;
    }
    // Unlock: 1. the key, 2. the block sinks, 3. both ends go, 4. the panel closes. The ends are
    // those of the bridge named by the ids, which for an ad's reward are the ones stored when the
    // ad was asked for.
    db.SetIsUnlockBridge(idArea, idBridge, std::string(keys::kFlagOn));
    StartRoutine(HandleUnlockBridge(idArea, idBridge));
    for (const char* end : {"TriggerBridge1", "TriggerBridge2"}) {
        if (engine::GameObject* volume = bridge->Find(end)) volume->SetActive(false);
    }
    if (unlockBridgePopup) {
        if (auto* popup = unlockBridgePopup->GetComponent<PopupUI>()) popup->ClosePopup();
    }
    // 4. The gold taken, with its notice.
    if (!free) CreateGoldReceiveElement(-price);
    // 5.
    SoundManager::ClickRight();
    isForAdReward = false;
}

void GameManager::WatchAdToUnlockBridge(int idArea, int idBridge) {
    isForAdReward = true;
    engine::PreferenceStore& store = engine().prefs();
    store.WriteInt(keys::kIDAreaForAD, idArea);
    store.WriteInt(keys::kIDBridgeForAD, idBridge);
    store.WriteInt(keys::kVideoAdRewarded, kRewardBridge);
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

engine::Routine GameManager::HandleUnlockBridge(int idArea, int idBridge) {
    engine::GameObject* bridge = BridgeOf(*this, idArea, idBridge);
    engine::ObjectRef block = bridge != nullptr ? bridge->Find("Block") : nullptr;
    // Counted in whole steps: t is the step number times the step length.
    for (int k = 0; block && static_cast<float>(k) * kStep <= kSinkDuration; ++k) {
        const float t = static_cast<float>(k) * kStep;
        glm::vec3& at = block->transform().localPosition;
        at += (kSunkBlock - at) * std::min(t / kSinkDuration, 1.0f);
        co_await engine::NextFixedStep{};
    }
    // The block cut the crossing out of the monsters' ground; sunk, it no longer does, so the team
    // follows the player over the bridge at once rather than after the next visit.
    if (block) {
        if (auto* navigation = engine().GetService<engine::NavigationWorld>()) navigation->BuildNavMesh();
    }
}

void GameManager::TriggerBridgeActive() {
    if (triggerBrigde) StartRoutine(HandleTriggerBridgeActive(triggerBrigde));
}

engine::Routine GameManager::HandleTriggerBridgeActive(engine::Ref<TriggerBrigde> bridge) {
    co_await engine::Seconds{kUntilBridgeAgain};
    if (bridge) bridge->gameObject().SetActive(true);
}

void GameManager::ReflectTriggers(engine::Reflector& r) {
    r.Field("triggerNPC", triggerNPC);
    r.Field("triggerBrigde", triggerBrigde);
}

void GameManager::BindTriggerOperations(engine::Operations& ops) {
    ops.Bind("GameManager.FinishWithNPC", &GameManager::FinishWithNPC);
    ops.Bind("GameManager.CloseNPCPopup", &GameManager::CloseNPCPopup);
    ops.Bind("GameManager.ShowUnlockBridgePopup", &GameManager::ShowUnlockBridgePopup);
    ops.Bind("GameManager.BuyToUnlockBridge", &GameManager::BuyToUnlockBridge);
    ops.Bind("GameManager.WatchAdToUnlockBridge", &GameManager::WatchAdToUnlockBridge);
    ops.Bind("GameManager.TriggerBridgeActive", &GameManager::TriggerBridgeActive);
}

}  // namespace game
