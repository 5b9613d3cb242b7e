// The world's layout, built from assets/world/areas.json: for each of the six areas, its spawn
// groups and points, its four trainer stations, its boat, its four checkpoints, its bridges, its
// block volumes (all in the "Gameplay" scene), and the area scene itself with its scenery blocks.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/json.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

struct WorldLists {
    std::vector<engine::ObjectRef> spawnAreas;
    std::vector<engine::ObjectRef> npcAndCheckpointAreas;
    std::vector<engine::ObjectRef> bridgeAreas;
    std::vector<engine::ObjectRef> triggerBlockAreas;
};

// Builds the per-area objects of the open world under `parent`; every entry starts hidden.
WorldLists BuildWorldLists(engine::Engine& engine, engine::GameObject& parent, const engine::Json& areas);

// Builds the scene "Area{id + 1}": one root of that name whose children are the scenery blocks.
void BuildAreaScene(engine::Engine& engine, int idArea, const engine::Json& areas);

}  // namespace game
