// The islands: each area is one island of its own shape, relief and colours (its terrain is data, see
// island_terrain.h), with a ground the player walks on (and the monsters find their paths on), the sea
// around it, rivers, channels or lava across it that only bridges span, invisible walls along the
// shore and the banks that keep the player on land, and scenery blocks of trees and rocks.
#pragma once

#include <glm/glm.hpp>

#include "platform/json.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// The colours of an area's ground, scenery and sea.
struct IslandPalette {
    glm::vec4 grass, sand, path, rock, leaf, leafDark, trunk, sea;
};
IslandPalette IslandPaletteOf(int idArea);

// Height of an area's ground at (x, z): about 0.2 on the open land, rising over the hills, falling into
// the beds of rivers, channels and lava, and under the sea past the shore.
float IslandGroundHeight(int idArea, float x, float z);

// Radius of an area's land, from its middle.
float IslandRadius(int idArea);

// Whether (x, z) is land one may stand on: above the shore and not in a river, a channel or lava.
bool IslandIsDryLand(int idArea, float x, float z);

// A bridge's deck: 4 wide, 12 long along its yaw (degrees; 0 runs along z), level with its higher
// bank. The deck's height for a bridge standing at (x, z).
constexpr float kBridgeHalfWidth = 2.0f;
constexpr float kBridgeHalfLength = 6.0f;
float IslandBridgeHeight(int idArea, float x, float z, float yaw);

// Builds the ground, the sea, the shoreline and the scenery blocks of an area under its root.
void BuildIsland(engine::Engine& engine, engine::GameObject& root, int idArea, const engine::Json& area);

}  // namespace game
