// The game controller's part in meeting a trainer: the end of the stop in front of the station, and
// the station's volume coming back a little later.
#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/trigger_npc.h"

namespace game {

namespace {
// Long enough for the player to walk off the station before it can stop them again.
constexpr float kUntilTrainerAgain = 3.0f;
}  // namespace

void GameManager::FinishWithNPC() {
    if (player) player->isFaceToNPC = false;
    if (cameraFollow) cameraFollow->isCatch = false;
    // The fallen stay out of sight until the team is healed.
    for (const engine::Ref<Animal>& member : myAnimals) {
        if (member && !member->isDeath) member->gameObject().SetActive(true);
    }
    if (triggerNPC) StartRoutine(HandleTriggerNPCAticve(triggerNPC));
}

void GameManager::CloseNPCPopup() {
    FinishWithNPC();
}

engine::Routine GameManager::HandleTriggerNPCAticve(engine::Ref<TriggerNPC> npc) {
    co_await engine::Seconds{kUntilTrainerAgain};
    if (npc) npc->gameObject().SetActive(true);
}

}  // namespace game
