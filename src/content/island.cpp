/*
 * Lays out one island from its area id and the area's JSON, and answers height and dry-land
 * questions about it. The terrain behind the id is the single source: mesh, collider, path strips
 * and bridge decks all take their heights from IslandGroundHeight, so they agree without asking
 * each other. BuildIsland samples that height into a grid first, then derives the sand, the shore
 * walls and the paths, and hands rivers and scenery to BuildWaters and BuildScenery. Ground and
 * waters hang under one node, while scenery goes directly under the root.
 */
#include "content/island.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/island_parts.h"
#include "content/island_scenery.h"
#include "content/island_terrain.h"
#include "content/island_waters.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

namespace game {

namespace {

// The sampled square is centred on the island's middle and reaches from -120 to 120 in x and z.
constexpr float kTerrainSize = 240.0f;
constexpr int kGrid = 97;  // samples per side: 2.5 units apart
constexpr float kPi = 3.14159265f;

using Palette = IslandPalette;

}  // namespace

// One look per island: green meadow, autumn wood, desert, snow, volcanic, twilight.
IslandPalette IslandPaletteOf(int idArea) {
    switch (idArea) {
        case 1:
            // The colours are positional, in the order of IslandPalette's fields: grass, sand,
            // path, rock, leaf, leafDark, trunk, sea. Reordering the struct silently recolours
            // every island.
            return {Rgb(132, 170, 84), Rgb(236, 214, 160), Rgb(214, 186, 140), Rgb(150, 140, 128),
                    Rgb(214, 128, 58), Rgb(186, 92, 48),   Rgb(120, 82, 56),   Rgb(70, 150, 200)};
        case 2:
            return {Rgb(222, 196, 132), Rgb(240, 220, 170), Rgb(190, 150, 100), Rgb(196, 150, 110),
                    Rgb(120, 160, 80),  Rgb(96, 136, 64),   Rgb(140, 100, 60),  Rgb(60, 160, 190)};
        case 3:
            return {Rgb(230, 236, 240), Rgb(220, 224, 230), Rgb(176, 190, 204), Rgb(150, 160, 176),
                    Rgb(90, 140, 110),  Rgb(70, 116, 96),   Rgb(110, 90, 80),   Rgb(80, 130, 180)};
        case 4:
            return {Rgb(96, 92, 88),  Rgb(120, 110, 100), Rgb(150, 90, 70), Rgb(70, 64, 64),
                    Rgb(200, 90, 50), Rgb(160, 60, 40),   Rgb(80, 60, 50),  Rgb(60, 110, 150)};
        case 5:
            return {Rgb(118, 124, 170), Rgb(190, 180, 210), Rgb(170, 160, 200), Rgb(120, 116, 140),
                    Rgb(180, 120, 200), Rgb(140, 90, 170),  Rgb(90, 70, 100),   Rgb(60, 90, 160)};
        default:
            // An id without a case of its own, 0 included, gets the green meadow.
            return {Rgb(126, 190, 96), Rgb(238, 220, 168), Rgb(222, 200, 150), Rgb(160, 158, 150),
                    Rgb(78, 156, 76),  Rgb(60, 128, 64),   Rgb(128, 88, 58),   Rgb(64, 156, 210)};
    }
}

float IslandRadius(int idArea) {
    return IslandTerrainOf(idArea).radius;
}

float IslandGroundHeight(int idArea, float x, float z) {
    return GroundHeight(IslandTerrainOf(idArea), x, z);
}

bool IslandIsDryLand(int idArea, float x, float z) {
    // Water is asked for separately from the land's height, and both tests must pass. Ground
    // exactly at kShoreHeight already counts as shore, not as dry land.
    const IslandTerrain& terrain = IslandTerrainOf(idArea);
    return LandHeight(terrain, x, z) > kShoreHeight && WaterAt(terrain, x, z) == nullptr;
}

float IslandBridgeHeight(int idArea, float x, float z, float yaw) {
    // The deck lies level with the higher of its two banks.
    const glm::vec2 along(std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw)));
    // The vec2's y holds the world's z. With yaw 90 a bridge at (10, 0) has its ends at x 16 and x
    // 4; if the ground there is 0.2 and 0.5, the deck lies at 0.5.
    const glm::vec2 a = glm::vec2(x, z) + along * kBridgeHalfLength;
    const glm::vec2 b = glm::vec2(x, z) - along * kBridgeHalfLength;
    return std::max(IslandGroundHeight(idArea, a.x, a.y), IslandGroundHeight(idArea, b.x, b.y));
}

void BuildIsland(engine::Engine& e, engine::GameObject& root, int idArea, const engine::Json& area) {
    const Palette p = IslandPaletteOf(idArea);

    // Block 0: the ground itself, the sea and the shore; every block volume keeps it shown.
    engine::GameObject& ground = Node(e, root, "Ground", {0, 0, 0});
    std::vector<float> heights(static_cast<std::size_t>(kGrid * kGrid));
    // 97 samples enclose 96 cells, hence the minus one: 240 / 96 = 2.5.
    const float cell = kTerrainSize / static_cast<float>(kGrid - 1);
    for (int zi = 0; zi < kGrid; ++zi) {
        for (int xi = 0; xi < kGrid; ++xi) {
            const float x = -kTerrainSize / 2 + cell * static_cast<float>(xi);
            const float z = -kTerrainSize / 2 + cell * static_cast<float>(zi);
            // Rows run along x, one row per z. Sample xi 1, zi 2 is the point (-117.5, -115) and
            // lands at index 2 * 97 + 1 = 195.
            heights[static_cast<std::size_t>(zi) * kGrid + xi] = IslandGroundHeight(idArea, x, z);
        }
    }
    auto& terrain = Node(e, ground, "Terrain", {0, 0, 0}).AddComponent<engine::MeshRenderer>();
    terrain.shape = engine::MeshShape::Terrain;
    terrain.size = {kTerrainSize, 1.0f, kTerrainSize};
    terrain.gridWidth = kGrid;
    terrain.gridDepth = kGrid;
    // Copied, not moved: the collider and the sand below still read the same samples.
    terrain.heights = heights;
    terrain.color = p.grass;
    terrain.flatShading = true;
    auto& field = terrain.gameObject().AddComponent<engine::HeightfieldCollider>();
    field.resolutionX = kGrid;
    field.resolutionZ = kGrid;
    field.size = {kTerrainSize, 1.0f, kTerrainSize};
    // Moved back by half the size, to the corner where the sampling above begins, whereas the mesh
    // gets no offset.
    field.center = {-kTerrainSize / 2, 0, -kTerrainSize / 2};
    field.heights = heights;
    terrain.gameObject().AddComponent<engine::NavMeshWalkable>();

    Part(e, ground, "Sea", engine::MeshShape::Plane, {0, -0.6f, 0}, {900, 1, 900}, p.sea, true);
    // The beach: sand wherever the ground lies low by the water, at the coast and along the rivers.
    // A second ground a little above the first there and under it elsewhere, so the land's own shape
    // draws the sand's edge.
    std::vector<float> sand(heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const float h = heights[i];
        // Ground at 0.2 puts the sand at -0.1, hidden beneath the grass; ground at 0 puts it at
        // 0.15, in view. From -0.75 down the two coincide, already below the sea plane at -0.6.
        sand[i] = h > 0.1f ? h - 0.3f : (h > -0.75f ? h + 0.15f : h);
    }
    // Only drawn: the beach gets no collider and no walkable mark, so the terrain's own heights
    // stay the ones walked on.
    auto& beach = Node(e, ground, "Beach", {0, 0, 0}).AddComponent<engine::MeshRenderer>();
    beach.shape = engine::MeshShape::Terrain;
    beach.size = {kTerrainSize, 1.0f, kTerrainSize};
    beach.gridWidth = kGrid;
    beach.gridDepth = kGrid;
    beach.heights = std::move(sand);
    beach.color = p.sand;
    beach.flatShading = true;
    beach.castShadows = false;

    // The shoreline: a ring of tall invisible walls just inside the water line of the land, across
    // the mouths of the rivers too.
    const IslandTerrain& land = IslandTerrainOf(idArea);
    engine::GameObject& shore = Node(e, ground, "Shoreline", {0, 0, 0});
    constexpr int kWalls = 48;
    for (int i = 0; i < kWalls; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kWalls;
        // Starts at 80% of the coast's radius and steps outwards by 1 until the land has dropped
        // to the shore height. The limit of 200 ends the search even if it never drops.
        float r = CoastRadius(land, a) * 0.8f;
        while (r < 200 && LandHeight(land, r * std::cos(a), r * std::sin(a)) > kShoreHeight) r += 1.0f;
        // The yaw turns the wall's long x side along the coast: at angle 0 it stands at (r, 0)
        // with yaw 90 and runs along z.
        engine::GameObject& wall =
            Node(e, shore, "Wall", {r * std::cos(a), 2, r * std::sin(a)}, 90 - glm::degrees(a));
        auto& box = wall.AddComponent<engine::BoxCollider>();
        // Each wall covers its 48th of the circle plus 2, so neighbours overlap and leave no gap.
        // At r 100 that is about 13.1 + 2 = 15.1 long.
        box.size = {2 * kPi * r / kWalls + 2, 8, 1.5f};
    }

    BuildWaters(e, ground, idArea, area);

    // Paths: light strips along the layout's paths.
    engine::GameObject& paths = Node(e, ground, "Paths", {0, 0, 0});
    for (const engine::Json& line : area.Get("terrain").Get("paths").AsArray()) {
        // Written as i + 1 < Size() so that an empty line or a single point yields no strip;
        // Size() - 1 could wrap around at zero if unsigned.
        for (std::size_t i = 0; i + 1 < line.Size(); ++i) {
            const glm::vec2 from(static_cast<float>(line[i][0].AsDouble()),
                                 static_cast<float>(line[i][1].AsDouble()));
            const glm::vec2 to(static_cast<float>(line[i + 1][0].AsDouble()),
                               static_cast<float>(line[i + 1][1].AsDouble()));
            const float length = glm::distance(from, to);
            // Nearly coincident points give no useful direction, so they draw nothing.
            if (length < 1) continue;
            const glm::vec2 mid = (from + to) * 0.5f;
            // Yaw 0 runs along z, so x goes first into atan2: a strip from (0, 0) to (10, 0) gets
            // yaw 90.
            const float yaw = glm::degrees(std::atan2(to.x - from.x, to.y - from.y));
            engine::GameObject& strip =
                Node(e, paths, "Path", {mid.x, IslandGroundHeight(idArea, mid.x, mid.y) + 0.22f, mid.y}, yaw);
            auto& mr = strip.AddComponent<engine::MeshRenderer>();
            mr.shape = engine::MeshShape::Plane;
            // Longer by its own width, 1.6 at each end, so strips that meet at a bend overlap
            // there.
            mr.size = {3.2f, 1, length + 3.2f};
            mr.color = p.path;
            mr.castShadows = false;
        }
    }

    BuildScenery(e, root, idArea, area);
}

}  // namespace game
