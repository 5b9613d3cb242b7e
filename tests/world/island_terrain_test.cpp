// The islands' ground as the area data gives it: six shapes of their own, water that only bridges
// cross, every place of the layout on dry land, and the data check naming the entry of bad terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/area_data_check.h"
#include "content/asset_files.h"
#include "content/island.h"
#include "content/island_terrain.h"

namespace {

// Checks the islands' ground through the game's own terrain queries and its area data. The tests
// read the areas JSON, take horizontal positions out of it and ask whether those points are dry
// land, how high the ground is and whether two islands look alike. The last test works the other
// way round: it puts one wrong value into a copy of the data and expects the data check to name
// that entry first. The tests share no state; each reads what it needs for itself.
engine::Json Areas() {
    std::string error;
    auto areas = game::ReadJsonAsset("world/areas.json", &error);
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // here and the caller goes on with an empty Json.
    EXPECT_TRUE(areas.has_value()) << error;
    return areas ? *areas : engine::Json();
}

// Positions are lists of x, height and z. The height is dropped, so the y of the result is the
// world's z, which is how the callers below pass it on.
glm::vec2 Ground(const engine::Json& p) {
    return {static_cast<float>(p[0].AsDouble()), static_cast<float>(p[2].AsDouble())};
}

// Dry land on a grid over the whole ground, 4 units apart.
std::vector<bool> DryMap(int idArea) {
    std::vector<bool> dry;
    dry.reserve(std::size_t{60} * 60);
    // From -118 to 118 in steps of 4 gives 60 values on each axis, so the map has 3600 entries.
    // The fixed order, x within z, lets two maps be compared index by index.
    for (float z = -118; z <= 118; z += 4) {
        for (float x = -118; x <= 118; x += 4) dry.push_back(game::IslandIsDryLand(idArea, x, z));
    }
    return dry;
}

TEST(IslandTerrain, NoTwoIslandsShareTheirShapeOfDryLand) {
    std::vector<std::vector<bool>> maps;
    maps.reserve(6);
    for (int a = 0; a < 6; ++a) maps.push_back(DryMap(a));
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            int differ = 0;
            for (std::size_t i = 0; i < maps[a].size(); ++i) differ += maps[a][i] != maps[b][i] ? 1 : 0;
            // A twelfth of 3600 is 300, so each pair of islands has to differ in at least 301
            // places; a few shifted shore points are not enough.
            EXPECT_GT(differ, static_cast<int>(maps[a].size() / 12)) << "areas " << a << " and " << b;
        }
    }
}

TEST(IslandTerrain, WaterIsBelowTheSeaAndNotDryLandWhileTheOpenLandIsLevel) {
    const engine::Json areas = Areas();
    for (const engine::Json& area : areas.Get("areas").AsArray()) {
        const int id = static_cast<int>(area.Get("id").AsInt());
        const game::IslandTerrain& terrain = game::IslandTerrainOf(id);
        ASSERT_FALSE(terrain.waters.empty()) << "area " << id;
        for (const game::IslandWater& w : terrain.waters) {
            // The middle of each stretch that lies on land.
            for (std::size_t i = 0; i + 1 < w.points.size(); ++i) {
                const glm::vec2 mid = (w.points[i] + w.points[i + 1]) * 0.5f;
                // A stretch of water may run on past the coast, where the land itself is already
                // below zero. Such a middle says nothing about the depth of the water cut into the
                // island.
                if (game::LandHeight(terrain, mid.x, mid.y) < 0) continue;
                EXPECT_LT(game::IslandGroundHeight(id, mid.x, mid.y), -0.6f) << "area " << id;
                EXPECT_FALSE(game::IslandIsDryLand(id, mid.x, mid.y)) << "area " << id;
            }
        }
        const glm::vec2 start = Ground(area.Get("checkpoints")[0]);
        EXPECT_TRUE(game::IslandIsDryLand(id, start.x, start.y)) << "area " << id;
        EXPECT_FALSE(game::IslandIsDryLand(id, 119, 119)) << "the corner of the ground is sea";
    }
}

TEST(IslandTerrain, EveryBridgeSpansWaterFromDryBankToDryBankAndEveryPlaceStandsOnDryLand) {
    const engine::Json areas = Areas();
    for (const engine::Json& area : areas.Get("areas").AsArray()) {
        const int id = static_cast<int>(area.Get("id").AsInt());
        for (const engine::Json& b : area.Get("bridges").AsArray()) {
            const glm::vec2 at = Ground(b.Get("position"));
            const float yaw = glm::radians(static_cast<float>(b.Get("yaw").AsDouble()));
            // Yaw 0 points along +z and yaw 90 along +x, so sine goes to x and cosine to z.
            // Swapping them would test the banks beside the bridge instead of at its ends.
            const glm::vec2 along(std::sin(yaw), std::cos(yaw));
            EXPECT_FALSE(game::IslandIsDryLand(id, at.x, at.y)) << "area " << id << ": over water";
            for (const float end : {-game::kBridgeHalfLength, game::kBridgeHalfLength}) {
                const glm::vec2 bank = at + along * end;
                EXPECT_TRUE(game::IslandIsDryLand(id, bank.x, bank.y)) << "area " << id << ": a dry end";
            }
        }
        std::vector<std::pair<std::string, glm::vec2>> places;
        for (const engine::Json& t : area.Get("trainers").AsArray())
            places.emplace_back("trainer", Ground(t.Get("position")));
        // A checkpoint is a bare list of coordinates, while trainers and spawn points keep theirs
        // in a position field.
        for (const engine::Json& c : area.Get("checkpoints").AsArray())
            places.emplace_back("checkpoint", Ground(c));
        for (const engine::Json& g : area.Get("spawnGroups").AsArray()) {
            for (const engine::Json& p : g.Get("points").AsArray())
                places.emplace_back("spawn point", Ground(p.Get("position")));
        }
        for (const auto& [what, at] : places)
            EXPECT_TRUE(game::IslandIsDryLand(id, at.x, at.y))
                << "area " << id << ": " << what << " " << at.x << ", " << at.y;
    }
}

// `node` with the entry at `path` (names of fields, or indices of lists) replaced by `value`.
engine::Json With(engine::Json node, const std::vector<std::string>& path, engine::Json value,
                  std::size_t i = 0) {
    // Each call goes one name deeper and puts the changed child back into its parent on the way
    // out. For areas, 2, boat, yaw the fifth call, with i = 4, returns the value itself.
    if (i == path.size()) return value;
    if (node.IsArray()) {
        // The text must be a number, or stoul throws, and must be the index of an entry that
        // exists, since nothing is appended here.
        const std::size_t k = std::stoul(path[i]);
        node.AsArray()[k] = With(node[k], path, std::move(value), i + 1);
    } else {
        node.Set(path[i], With(node.Get(path[i]), path, std::move(value), i + 1));
    }
    return node;
}

TEST(IslandTerrain, TheDataCheckNamesTheFileTheAreaAndTheEntryOfBadTerrain) {
    const engine::Json areas = Areas();
    const engine::Json& area = areas.Get("areas")[2];
    engine::Json onePoint = engine::Json::MakeArray();
    onePoint.Push(area.Get("terrain").Get("waters")[0].Get("points")[0]);
    struct Case {
        std::vector<std::string> path;
        engine::Json value;
        const char* expected;
    };
    // Each row is a path within area 2, the value put there and the start of the expected message.
    // The hils row adds a field instead of changing one. The bridge row moves the second bridge to
    // the first checkpoint, which the tests above want on dry land.
    const Case cases[] = {
        {{"terrain"}, engine::Json(), "areas[2].terrain: wants an object"},
        {{"terrain", "radius"}, 150, "areas[2].terrain.radius: wants a number from"},
        {{"terrain", "hils"},
         engine::Json::MakeArray(),
         "areas[2].terrain.hils: is not a field the game knows"},
        {{"terrain", "waters", "0", "width"}, 14, "areas[2].terrain.waters[0].width: wants a number from"},
        {{"terrain", "waters", "1", "kind"},
         "mud",
         "areas[2].terrain.waters[1].kind: wants \"river\" or \"lava\""},
        {{"terrain", "waters", "0", "points"},
         onePoint,
         "areas[2].terrain.waters[0].points: wants a line of at least two"},
        {{"terrain", "hills", "0", "height"},
         "high",
         "areas[2].terrain.hills[0].height: wants a number from"},
        {{"terrain", "coast", "0"}, engine::Json::MakeArray(), "areas[2].terrain.coast[0]: 0 entries"},
        {{"bridges", "1", "position"},
         area.Get("checkpoints")[0],
         "areas[2].bridges[1]: stands over no water of the terrain"},
        {{"boat", "yaw"}, "north", "areas[2].boat.yaw: wants a number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> path{"areas", "2"};
        path.insert(path.end(), c.path.begin(), c.path.end());
        const std::vector<std::string> problems =
            game::CheckAreaData(With(areas, path, c.value), "world/areas.json");
        // Stops the test before problems[0] is read from an empty list.
        ASSERT_FALSE(problems.empty()) << c.expected;
        // rfind with position 0 finds the text only at the very start, so this is a prefix test.
        // The rest of the message, such as the bounds of a number, is left open.
        EXPECT_EQ(problems[0].rfind(std::string("world/areas.json: ") + c.expected, 0), 0u) << problems[0];
    }
    // Checked after the loop on the data the cases started from, so it also shows that their
    // changes stayed in the copies.
    EXPECT_TRUE(game::CheckAreaData(areas, "world/areas.json").empty()) << "the game's own data is sound";
}

}  // namespace
