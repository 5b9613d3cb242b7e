// An island's ground as the area data describes it: the coast around its middle, the hills on it and
// the water across it (rivers, channels, lava), and the height of the ground anywhere from those.
// The data of every area is read once from assets/world/areas.json, the file the world is built from.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/json.h"

namespace game {

struct IslandCoastWave {
    float waves = 0;      // whole waves around the coast
    float amplitude = 0;  // a fraction of the radius
    float phase = 0;      // degrees
};

struct IslandHill {
    glm::vec2 at{0};
    float radius = 1;
    float height = 0;  // below 0 a hollow
};

struct IslandWater {
    bool lava = false;
    float width = 0;  // from bank to bank
    std::vector<glm::vec2> points;
};

struct IslandTerrain {
    float radius = 96;
    std::vector<IslandCoastWave> coast;
    std::vector<IslandHill> hills;
    std::vector<IslandWater> waters;
};

// An area's terrain from its "terrain" entry; what is missing or malformed keeps its plain value (the
// area data check reports it before the game starts).
IslandTerrain IslandTerrainFrom(const engine::Json& area);

// The terrain of area `idArea` as the game's area data gives it (a plain round island for an area
// the data lacks).
const IslandTerrain& IslandTerrainOf(int idArea);

// Radius of the coast in the direction `angle` (radians, from +x toward +z).
float CoastRadius(const IslandTerrain& terrain, float angle);

// Height of the land at (x, z) before the water is cut into it.
float LandHeight(const IslandTerrain& terrain, float x, float z);

// Distance from (x, z) to the middle line of `water`.
float DistanceToWater(const IslandWater& water, glm::vec2 at);

// Height of the ground at (x, z): the land with its rivers, channels and lava beds cut in.
float GroundHeight(const IslandTerrain& terrain, float x, float z);

// The water, if any, that (x, z) lies in (between its banks); null on land.
const IslandWater* WaterAt(const IslandTerrain& terrain, float x, float z);

// The ground's height at the shore: below it the sea.
constexpr float kShoreHeight = -0.3f;

}  // namespace game
