// What a block volume shows: the area's scenery blocks of its list, the trainer stations on them and
// the bridges within sight of the player.
#include "world/trigger_block.h"

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/object.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/trigger_npc.h"
#include "world/trigger_optimze.h"

namespace game {

namespace {

// Bridges further away than this from the player are hidden.
constexpr float kBridgeSight = 150.0f;

// Which of the area's blocks, trainer stations and bridges stand, in that order.
std::vector<bool> Standing(const GameManager& gm, std::size_t a) {
    std::vector<bool> standing;
    for (const engine::GameObject* parent :
         {gm.currentArea.get(), gm.listNPCAndCheckpointArea[a].get(), gm.listBridgeArea[a].get()}) {
        if (parent == nullptr) continue;
        for (int i = 0; i < parent->childCount(); ++i) standing.push_back(parent->GetChild(i)->activeSelf());
    }
    return standing;
}

}  // namespace

void TriggerBlock::ShowBlocksOpen() {
    GameManager& gm = *GameManager::Instance;
    const std::vector<bool> before =
        Standing(gm, static_cast<std::size_t>(Database::Instance->ReturnCurrentIDArea()));
    // 1. Only this volume's blocks.
    if (engine::GameObject* area = gm.currentArea.get()) {
        for (int i = 0; i < area->childCount(); ++i) area->GetChild(i)->SetActive(false);
        for (const int i : listIDBlockOpen) {
            if (i >= 0 && i < area->childCount()) area->GetChild(i)->SetActive(true);
        }
    }
    // 2. A station shows exactly when its block is in the list; an empty list leaves them be.
    const auto a = static_cast<std::size_t>(Database::Instance->ReturnCurrentIDArea());
    if (engine::GameObject* entry = gm.listNPCAndCheckpointArea[a].get()) {
        for (int s = 0; s < 4 && s < entry->childCount(); ++s) {
            engine::GameObject* station = entry->GetChild(s);
            const TriggerNPC* npc = nullptr;
            if (engine::GameObject* volume = station->GetChild(2)) npc = volume->GetComponent<TriggerNPC>();
            for (const int block : listIDBlockOpen) {
                station->SetActive(false);
                if (npc != nullptr && npc->idBlock == block) {
                    station->SetActive(true);
                    break;
                }
            }
        }
    }
    // 3. Bridges within sight.
    if (engine::GameObject* bridges = gm.listBridgeArea[a].get()) {
        const glm::vec3 at = gm.player->transform().position();
        for (int i = 0; i < bridges->childCount(); ++i) {
            engine::GameObject* bridge = bridges->GetChild(i);
            bridge->SetActive(glm::distance(bridge->transform().position(), at) < kBridgeSight);
        }
    }
    // 4. The gates start counting afresh.
    for (TriggerOptimze* gate : engine().FindObjectsOfType<TriggerOptimze>()) gate->count = 0;
    // Scenery put up or away changes where one can walk: the monsters' ground is made again from what
    // stands now. A mesh of the same scenery made earlier is kept, so walking to and fro between two
    // volumes costs little.
    if (Standing(gm, a) != before) {
        if (auto* navigation = engine().GetService<engine::NavigationWorld>()) navigation->BuildNavMesh();
    }
}

void TriggerBlock::OnTriggerEnter(engine::GameObject& other) {
    if (other.GetComponent<Player>() == nullptr || GameManager::Instance == nullptr) return;
    ShowBlocksOpen();
    GameManager::Instance->triggerBlock = this;
}

}  // namespace game
