/*
 * Turns an area's JSON description into an island shape and answers height questions about it by
 * arithmetic, with no stored height grid. GroundHeight starts from LandHeight, which measures a
 * point against CoastRadius, and then lowers the result wherever DistanceToWater puts the point
 * near a water's middle line. The parsed terrains live in one static array that the first call to
 * IslandTerrainOf fills and later calls only read, so the references it hands out stay valid while
 * the game runs.
 */
#include "content/island_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/asset_files.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
// How deep the beds lie: a river's under the sea's level, lava's a little less.
constexpr float kRiverBed = -3.0f;
constexpr float kLavaBed = -1.2f;
constexpr int kAreas = 6;

// Eases from 0 at e0 to 1 at e1, level at both ends so that slopes join without a crease: a
// quarter of the way gives 0.156, half way 0.5. The two edges must differ, since their distance is
// the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Number(const engine::Json& j, float fallback) {
    return j.IsNumber() ? static_cast<float>(j.AsDouble()) : fallback;
}

glm::vec2 Point(const engine::Json& j) {
    return {Number(j[0], 0), Number(j[1], 0)};
}

}  // namespace

IslandTerrain IslandTerrainFrom(const engine::Json& area) {
    IslandTerrain t;
    const engine::Json& terrain = area.Get("terrain");
    if (!terrain.IsObject()) return t;
    t.radius = Number(terrain.Get("radius"), t.radius);
    for (const engine::Json& w : terrain.Get("coast").AsArray()) {
        t.coast.push_back({Number(w[0], 0), Number(w[1], 0), Number(w[2], 0)});
    }
    for (const engine::Json& h : terrain.Get("hills").AsArray()) {
        // The radius is kept at 1 or more because LandHeight divides by it when it eases the hill
        // off.
        t.hills.push_back(
            {Point(h.Get("at")), std::max(1.0f, Number(h.Get("radius"), 1)), Number(h.Get("height"), 0)});
    }
    for (const engine::Json& w : terrain.Get("waters").AsArray()) {
        IslandWater water;
        water.lava = w.Get("kind").AsString() == "lava";
        water.width = Number(w.Get("width"), 0);
        for (const engine::Json& p : w.Get("points").AsArray()) water.points.push_back(Point(p));
        t.waters.push_back(std::move(water));
    }
    return t;
}

const IslandTerrain& IslandTerrainOf(int idArea) {
    // Read once, on first use from any thread; the world's builders read the same file.
    static const std::array<IslandTerrain, kAreas> terrains = [] {
        std::array<IslandTerrain, kAreas> all{};
        std::string error;
        const auto areas = ReadJsonAsset("world/areas.json", &error);
        if (!areas) return all;
        for (const engine::Json& area : areas->Get("areas").AsArray()) {
            const std::int64_t id = area.Get("id").AsInt(-1);
            // The entry's id picks the slot, not its place in the list. Ids outside 0..5 are
            // dropped, and of two entries with the same id the later one stays.
            if (id >= 0 && id < kAreas) all[static_cast<std::size_t>(id)] = IslandTerrainFrom(area);
        }
        return all;
    }();
    // An id out of range gets the nearest area's terrain: -1 gives area 0 and 9 gives area 5.
    return terrains[static_cast<std::size_t>(std::clamp(idArea, 0, kAreas - 1))];
}

float CoastRadius(const IslandTerrain& terrain, float angle) {
    float k = 1;
    for (const IslandCoastWave& w : terrain.coast) {
        k += w.amplitude * std::sin(w.waves * angle + w.phase * kPi / 180);
    }
    return terrain.radius * k;
}

float LandHeight(const IslandTerrain& terrain, float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    const float coast = CoastRadius(terrain, std::atan2(z, x));
    // 1 up to 10 units inside the coast and 0 from 6 units outside it, which takes the height from
    // 0.2 plus relief down to -4 at sea.
    const float land = 1.0f - Smooth(coast - 10, coast + 6, r);
    // Hills and hollows, eased off toward the beach so the shore stays low.
    float relief = 0;
    for (const IslandHill& h : terrain.hills) {
        const float d = glm::distance(glm::vec2(x, z), h.at);
        relief += h.height * (1.0f - Smooth(0, h.radius, d));
    }
    const float inland = 1.0f - Smooth(coast - 25, coast - 8, r);
    return land * (0.2f + relief * inland) - (1.0f - land) * 4.0f;
}

float DistanceToWater(const IslandWater& water, glm::vec2 at) {
    // A water with fewer than two points has no stretch to measure, so it keeps this huge distance
    // and cuts nothing.
    float best = 1e30f;
    for (std::size_t i = 0; i + 1 < water.points.size(); ++i) {
        const glm::vec2 a = water.points[i], b = water.points[i + 1];
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // The nearest point of the stretch, held between its ends. A stretch of no length is
        // measured to its one point instead of dividing by zero.
        const float t = len2 > 0 ? std::clamp(glm::dot(at - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(at, a + ab * t));
    }
    return best;
}

float GroundHeight(const IslandTerrain& terrain, float x, float z) {
    float h = LandHeight(terrain, x, z);
    for (const IslandWater& w : terrain.waters) {
        // The bed is flat in the middle and rises to the land at the banks.
        const float d = DistanceToWater(w, {x, z});
        const float half = w.width / 2;
        if (d >= half + 0.5f) continue;
        const float t = Smooth(half - 2.5f, half + 0.5f, d);
        // The minimum keeps a bed from raising ground that is already lower, such as the sea floor
        // at -4 under a river's -3. Where two waters meet, the lower bed wins.
        h = std::min(h, glm::mix(w.lava ? kLavaBed : kRiverBed, h, t));
    }
    return h;
}

const IslandWater* WaterAt(const IslandTerrain& terrain, float x, float z) {
    for (const IslandWater& w : terrain.waters) {
        if (DistanceToWater(w, {x, z}) < w.width / 2) return &w;
    }
    return nullptr;
}

}  // namespace game
