// The areas' checkpoints: which one is active, and putting the player back at it (or where the
// stadium was entered).
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

void GameManager::UpdateCheckpointInMap(int idArea) {
    engine::GameObject& entry = *listNPCAndCheckpointArea[static_cast<std::size_t>(idArea)];
    for (int k = 0; k < 4; ++k) {
        entry.GetChild(k + 5)->GetChild(1)->SetActive(Database::Instance->ReturnCheckpoint(idArea, k) ==
                                                      "OK");
    }
}

void GameManager::TeleportToCheckpointOrNPC() {
    const int a = Database::Instance->ReturnCurrentIDArea();
    engine::PreferenceStore& store = engine().prefs();
    engine::Transform& body = player->transform();
    const glm::quat facingBack = engine::EulerToQuat({0, 180, 0});

    if (!store.ReadText(keys::kIsInStadium).empty()) {
        // Back from the stadium: two units short of where the player left, facing back.
        body.SetPosition({store.ReadFloat(keys::kCharPosX), store.ReadFloat(keys::kCharPosY),
                          store.ReadFloat(keys::kCharPosZ) - 2});
        body.SetRotation(facingBack);
        store.WriteText(keys::kIsInStadium, keys::kFlagOff);
        return;
    }
    // Every active checkpoint is visited in turn, so with several the highest id wins.
    engine::GameObject& entry = *listNPCAndCheckpointArea[static_cast<std::size_t>(a)];
    for (int k = 0; k < 4; ++k) {
        if (Database::Instance->ReturnCheckpoint(a, k) == "OK") {
            body.SetPosition(entry.GetChild(k + 5)->transform().position() + glm::vec3(0, 0, -1));
            body.SetRotation(facingBack);
        }
    }
}

}  // namespace game
