// The scenery of an island: its theme's trees, rocks, huts and small things scattered over its dry
// land in slices (the area's scenery blocks 1 onwards), its landmarks, and a lighthouse by the
// harbour; all kept off the paths, the stations, the spawn points and the checkpoints. Each slice
// fades the crowns of its trees that come between the camera and the player.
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
