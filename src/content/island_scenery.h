// The scenery of an island: trees and rocks scattered over its land in slices (the area's scenery
// blocks 1 onwards), kept off the paths, the stations, the spawn points and the checkpoints.
#pragma once

#include "platform/json.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Builds the scenery blocks named by the area's "blocks" (from the second on) under the area's root.
void BuildScenery(engine::Engine& engine, engine::GameObject& root, int idArea, const engine::Json& area);

}  // namespace game
