// The trainer station: only its own trainer stands on it, and walking into it starts the stop in
// front of that trainer.
#include "world/trigger_npc.h"

#include "platform/object.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/stop_in_front.h"

namespace game {

void TriggerNPC::Start() {
    engine::GameObject* station = gameObject().parent();
    if (station == nullptr) return;
    for (int i = kFirstModel; i < station->childCount(); ++i) station->GetChild(i)->SetActive(false);
    if (engine::GameObject* model = station->GetChild(idNPC + kFirstModel)) model->SetActive(true);
}

void TriggerNPC::OnTriggerEnter(engine::GameObject& other) {
    Player* player = other.GetComponent<Player>();
    GameManager* gm = GameManager::Instance;
    engine::GameObject* station = gameObject().parent();
    if (player == nullptr || gm == nullptr || station == nullptr) return;
    // 1-3. The player stops facing the trainer, the team steps aside, the camera closes up.
    player->isFaceToNPC = true;
    StopInFront(*gm, *player, *station);
    // 4. The panel works on this trainer; the volume cannot fire again until the panel is closed.
    gm->triggerNPC = this;
    gameObject().SetActive(false);
}

}  // namespace game
