// Leaving the world for a stadium match: the player's place is kept for the way back, the screen
// fades to black, and "StadiumOffline" replaces the world once it is black.
#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/preference_store.h"
#include "platform/transform.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/sound_manager.h"

namespace game {

void GameManager::MoveToStadium() {
    // 1. Coming back, the world puts the player two units short of this place (TeleportToCheckpointOrNPC).
    engine::PreferenceStore& store = engine().prefs();
    store.WriteText(keys::kIsInStadium, keys::kFlagOn);
    const glm::vec3 at = player ? player->transform().position() : glm::vec3(0);
    store.WriteFloat(keys::kCharPosX, at.x);
    store.WriteFloat(keys::kCharPosY, at.y);
    store.WriteFloat(keys::kCharPosZ, at.z);
    // 2.
    isChangingArea = true;
    StartRoutine(HandleTranstationEndScene(1));
    StartRoutine(HandleMoveToStadium());
    SoundManager::ClickRight();
}

engine::Routine GameManager::HandleMoveToStadium() {
    // 3. The normal view stands while the screen darkens, even when the map was open.
    if (player) player->isStop = true;
    if (cameraForMap) cameraForMap->SetActive(false);
    if (cameraFollow) cameraFollow->gameObject().SetActive(true);
    if (mainCanvas) mainCanvas->SetActive(true);
    while (!isDoneTranstationEndScene) co_await engine::NextFrame{};
    engine().LoadScene("StadiumOffline");
}

void GameManager::BindMoveToStadiumOperations(engine::Operations& ops) {
    ops.Bind("GameManager.MoveToStadium", &GameManager::MoveToStadium);
}

}  // namespace game
