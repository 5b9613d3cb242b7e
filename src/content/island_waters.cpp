#include "content/island_waters.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/island_parts.h"
#include "content/island_terrain.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace game {

namespace {

// Bank walls are laid in short pieces, so they follow the bends and leave a gap just wide enough for
// a deck where a bridge crosses.
constexpr float kPiece = 2.0f;
constexpr float kWallHeight = 6.0f;
constexpr float kWallThickness = 0.8f;
// Half the way left open for a deck through the bank walls: up to the inner faces of its side walls.
constexpr float kDeckOpening = kBridgeHalfWidth + 0.2f;

struct Crossing {
    glm::vec2 at;
    glm::vec2 along;  // the deck's direction
};

std::vector<Crossing> CrossingsOf(const engine::Json& area) {
    std::vector<Crossing> crossings;
    for (const engine::Json& b : area.Get("bridges").AsArray()) {
        const float yaw = glm::radians(static_cast<float>(b.Get("yaw").AsDouble()));
        const engine::Json& p = b.Get("position");
        crossings.push_back({{static_cast<float>(p[0].AsDouble()), static_cast<float>(p[2].AsDouble())},
                             {std::sin(yaw), std::cos(yaw)}});
    }
    return crossings;
}

// The stretch [from, to] of a line that lies within `bound` of zero of `at + slope * t`.
bool Within(float at, float slope, float bound, float& from, float& to) {
    if (std::abs(slope) < 1e-6f) {
        from = -1e9f;
        to = 1e9f;
        return std::abs(at) < bound;
    }
    from = (-bound - at) / slope;
    to = (bound - at) / slope;
    if (from > to) std::swap(from, to);
    return true;
}

// Where a bank's wall line `origin + dir * t` runs through a deck's opening: between the inner faces
// of the deck's side walls, over the bridge's length. Empty when it does not.
bool Opening(const Crossing& x, glm::vec2 origin, glm::vec2 dir, float& from, float& to) {
    const glm::vec2 d = origin - x.at;
    float alongFrom = 0, alongTo = 0, acrossFrom = 0, acrossTo = 0;
    if (!Within(glm::dot(d, x.along), glm::dot(dir, x.along), kBridgeHalfLength + 1, alongFrom, alongTo))
        return false;
    if (!Within(x.along.x * d.y - x.along.y * d.x, x.along.x * dir.y - x.along.y * dir.x, kDeckOpening,
                acrossFrom, acrossTo))
        return false;
    from = std::max(alongFrom, acrossFrom);
    to = std::min(alongTo, acrossTo);
    return from < to;
}

// Whether a bank piece centred at `c` would stand in a deck's way.
bool OnADeck(const std::vector<Crossing>& crossings, glm::vec2 c) {
    for (const Crossing& x : crossings) {
        const glm::vec2 d = c - x.at;
        const float along = std::abs(glm::dot(d, x.along));
        const float across = std::abs(x.along.x * d.y - x.along.y * d.x);
        if (along < kBridgeHalfLength + 1 && across < kBridgeHalfWidth + kPiece / 2 + 0.4f) return true;
    }
    return false;
}

engine::GameObject& Wall(engine::Engine& e, engine::GameObject& parent, glm::vec3 at, float yaw,
                         glm::vec3 size) {
    engine::GameObject& wall = Node(e, parent, "Wall", at, yaw);
    wall.AddComponent<engine::BoxCollider>().size = size;
    return wall;
}

void BuildBanks(engine::Engine& e, engine::GameObject& banks, int idArea, const IslandWater& water,
                const std::vector<Crossing>& crossings) {
    for (std::size_t i = 0; i + 1 < water.points.size(); ++i) {
        const glm::vec2 a = water.points[i], b = water.points[i + 1];
        const float length = glm::distance(a, b);
        if (length < 0.01f) continue;
        const glm::vec2 dir = (b - a) / length;
        const glm::vec2 normal(-dir.y, dir.x);
        const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
        const int pieces = static_cast<int>(std::ceil(length / kPiece));
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec2 origin = a + normal * side * (water.width / 2 + kWallThickness / 2);
            // The stretches of this wall line that a deck goes through.
            std::vector<std::pair<float, float>> openings;
            for (const Crossing& x : crossings) {
                float from = 0, to = 0;
                if (Opening(x, origin, dir, from, to)) openings.emplace_back(from, to);
            }
            for (int k = 0; k < pieces; ++k) {
                // Each piece overlaps the next a little; a deck's opening cuts it back to the deck's
                // side walls, so that the wall goes on right up to them.
                std::vector<std::pair<float, float>> parts{
                    {kPiece * static_cast<float>(k) - 0.2f, kPiece * static_cast<float>(k + 1) + 0.2f}};
                for (const auto& [from, to] : openings) {
                    std::vector<std::pair<float, float>> left;
                    for (const auto& [p0, p1] : parts) {
                        if (from > p0) left.emplace_back(p0, std::min(p1, from));
                        if (to < p1) left.emplace_back(std::max(p0, to), p1);
                    }
                    parts = std::move(left);
                }
                for (const auto& [p0, p1] : parts) {
                    if (p1 - p0 < 0.05f) continue;
                    const glm::vec2 c = origin + dir * ((p0 + p1) / 2);
                    const float y = std::max(0.0f, IslandGroundHeight(idArea, c.x, c.y));
                    Wall(e, banks, {c.x, y + kWallHeight / 2 - 1, c.y}, yaw,
                         {kWallThickness, kWallHeight, p1 - p0});
                }
            }
        }
    }
    // At each bend the walls of the two stretches part on the outer bank: a piece along the bend's
    // middle direction closes the gap.
    for (std::size_t i = 1; i + 1 < water.points.size(); ++i) {
        const glm::vec2 in = water.points[i] - water.points[i - 1],
                        out = water.points[i + 1] - water.points[i];
        if (glm::length(in) < 0.01f || glm::length(out) < 0.01f) continue;
        const glm::vec2 dir = glm::normalize(glm::normalize(in) + glm::normalize(out));
        const float half =
            std::acos(std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f)) / 2;
        const float offset = water.width / 2 + kWallThickness / 2;
        const glm::vec2 normal(-dir.y, dir.x);
        for (const float side : {-1.0f, 1.0f}) {
            const glm::vec2 c = water.points[i] + normal * side * (offset / std::cos(half));
            if (OnADeck(crossings, c)) continue;
            const float y = std::max(0.0f, IslandGroundHeight(idArea, c.x, c.y));
            Wall(e, banks, {c.x, y + kWallHeight / 2 - 1, c.y}, glm::degrees(std::atan2(dir.x, dir.y)),
                 {kWallThickness, kWallHeight, kPiece + 2 * offset * std::tan(half)});
        }
    }
}

// Lava shows as a glowing band over its bed, one piece a stretch of it on the land (none out at sea)
// and a round one at each bend.
void BuildLava(engine::Engine& e, engine::GameObject& parent, const IslandTerrain& terrain,
               const IslandWater& water) {
    const glm::vec4 glow = Rgb(255, 112, 40);
    const auto onLand = [&](glm::vec2 p) { return LandHeight(terrain, p.x, p.y) > -0.6f; };
    for (std::size_t i = 0; i + 1 < water.points.size(); ++i) {
        glm::vec2 a = water.points[i], b = water.points[i + 1];
        // Trim the stretch to the part over land.
        constexpr int kSteps = 40;
        int first = kSteps + 1, last = -1;
        for (int k = 0; k <= kSteps; ++k) {
            if (!onLand(glm::mix(a, b, static_cast<float>(k) / kSteps))) continue;
            first = std::min(first, k);
            last = std::max(last, k);
        }
        if (last < 0) continue;
        const glm::vec2 from = glm::mix(a, b, static_cast<float>(first) / kSteps);
        const glm::vec2 to = glm::mix(a, b, static_cast<float>(last) / kSteps);
        const glm::vec2 mid = (from + to) * 0.5f;
        const float yaw = glm::degrees(std::atan2(b.x - a.x, b.y - a.y));
        auto& band =
            Part(e, Node(e, parent, "Lava", {mid.x, -0.45f, mid.y}, yaw), "Glow", engine::MeshShape::Box,
                 {0, 0, 0}, {water.width - 1, 0.1f, glm::distance(from, to)}, glow, true);
        band.castShadows = false;
        if (i == 0 || !onLand(a)) continue;
        auto& bend = Part(e, parent, "Bend", engine::MeshShape::Cylinder, {a.x, -0.45f, a.y},
                          {water.width - 1, 0.1f, water.width - 1}, glow, true, 16);
        bend.castShadows = false;
    }
}

// Under each bridge: the walkway the player crosses on, level with the deck's banks, and a wall along
// each side of the deck so that nobody steps off it into the water.
void BuildCrossings(engine::Engine& e, engine::GameObject& parent, int idArea, const engine::Json& area) {
    for (const engine::Json& b : area.Get("bridges").AsArray()) {
        const engine::Json& p = b.Get("position");
        const float x = static_cast<float>(p[0].AsDouble()), z = static_cast<float>(p[2].AsDouble());
        const float yaw = static_cast<float>(b.Get("yaw").AsDouble());
        const float y = IslandBridgeHeight(idArea, x, z, yaw);
        engine::GameObject& crossing = Node(e, parent, "Crossing", {x, y, z}, yaw);
        engine::GameObject& walk = Node(e, crossing, "Walkway", {0, 0, 0});
        auto& deck = walk.AddComponent<engine::BoxCollider>();
        deck.size = {2 * kBridgeHalfWidth + 1, 1, 2 * kBridgeHalfLength + 1};
        deck.center = {0, -0.45f, 0};
        walk.AddComponent<engine::NavMeshWalkable>();
        for (const float side : {-1.0f, 1.0f}) {
            Wall(e, crossing, {side * (kBridgeHalfWidth + 0.2f + kWallThickness / 2), kWallHeight / 2 - 1, 0},
                 0, {kWallThickness, kWallHeight, 2 * kBridgeHalfLength});
        }
    }
}

}  // namespace

void BuildWaters(engine::Engine& e, engine::GameObject& ground, int idArea, const engine::Json& area) {
    const IslandTerrain& terrain = IslandTerrainOf(idArea);
    const std::vector<Crossing> crossings = CrossingsOf(area);
    engine::GameObject& banks = Node(e, ground, "Banks", {0, 0, 0});
    for (const IslandWater& water : terrain.waters) {
        BuildBanks(e, banks, idArea, water, crossings);
        if (water.lava) BuildLava(e, ground, terrain, water);
    }
    BuildCrossings(e, ground, idArea, area);
}

}  // namespace game
