// Walking into a bridge end: the bridge panel opens for this bridge, and this end waits.
#include "world/trigger_brigde.h"

#include "platform/object.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {
constexpr float kBeforePanel = 0.1f;
}  // namespace

void TriggerBrigde::OnTriggerEnter(engine::GameObject& other) {
    if (other.GetComponent<Player>() == nullptr || GameManager::Instance == nullptr) return;
    StartRoutine(OpenPanel());
}

engine::Routine TriggerBrigde::OpenPanel() {
    GameManager::Instance->triggerBrigde = this;
    co_await engine::Seconds{kBeforePanel};
    if (GameManager::Instance != nullptr) GameManager::Instance->ShowUnlockBridgePopup();
    // Hiding the volume ends this sequence too: it is the last step.
    gameObject().SetActive(false);
}

}  // namespace game
