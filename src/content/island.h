// The islands: each area is one island of its own shape and colours, with a ground the player walks
// on (and the monsters find their paths on), the sea around it, an invisible shoreline that keeps the
// player on land, and scenery blocks of trees and rocks.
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

// Height of an area's ground at (x, z); 0 along the paths and the open middle, rising toward the hills
// and falling under the sea past the shore.
float IslandGroundHeight(int idArea, float x, float z);

// Radius of an area's land, from its middle.
float IslandRadius(int idArea);

// Whether (x, z) is land one may stand on: above the shore and not in a river, a channel or lava.
bool IslandIsDryLand(int idArea, float x, float z);

// Builds the ground, the sea, the shoreline and the scenery blocks of an area under its root.
void BuildIsland(engine::Engine& engine, engine::GameObject& root, int idArea, const engine::Json& area);

}  // namespace game
