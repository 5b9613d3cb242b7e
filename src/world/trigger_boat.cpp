// Walking into the boat's volume.
#include "world/trigger_boat.h"

#include <string>

#include "platform/object.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "world/area_missions.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/stop_in_front.h"

namespace game {

void TriggerBoat::OnTriggerEnter(engine::GameObject& other) {
    Player* player = other.GetComponent<Player>();
    GameManager* gm = GameManager::Instance;
    Database* db = Database::Instance;
    engine::GameObject* boat = gameObject().parent();
    if (player == nullptr || gm == nullptr || db == nullptr || boat == nullptr) return;
    // 1-3. No word until the area is done: the read-outs show how far the player is.
    const int a = db->ReturnCurrentIDArea();
    if (!CountAreaMissions(*db, a).complete()) return;
    // 4. The next area opens (the last area writes a key nothing reads), and the player stops.
    db->SetUnlockArea(a + 1, std::string(keys::kFlagOn));
    player->isFaceToBoat = true;
    StopInFront(*gm, *player, *boat);
    gm->triggerBoat = &gameObject();
    gameObject().SetActive(false);
}

}  // namespace game
