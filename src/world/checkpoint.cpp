// Touching a checkpoint: it becomes the one the player comes back to, its marker shows on the map,
// and the team is healed.
#include "world/checkpoint.h"

#include <string>

#include "platform/object.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

void Checkpoint::OnTriggerEnter(engine::GameObject& other) {
    GameManager* gm = GameManager::Instance;
    Database* db = Database::Instance;
    if (other.GetComponent<Player>() == nullptr || gm == nullptr || db == nullptr) return;
    // 1. The only active one of its area.
    const int a = db->ReturnCurrentIDArea();
    for (int k = 0; k < 4; ++k)
        db->SetCheckpoint(a, k, std::string(k == id ? keys::kFlagOn : keys::kFlagOff));
    // 2-3. Its marker alone shows, and the team is whole again.
    gm->UpdateCheckpointInMap(a);
    gm->FullHP();
}

}  // namespace game
