// The level range every wild spawn point gets when the world starts, from its area and its group.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/point_spawn_animal.h"
#include "platform/engine.h"
#include "world/game_manager.h"

namespace {

// A controller whose spawn list holds, for each area, a root with `groups[area]` groups of two points.
struct SpawnWorld {
    engine::Engine e;
    game::GameManager* manager = nullptr;

    // The number at index i is the group count of area i. An area with 0 groups still gets its
    // root, so that the index in the spawn list stays the area's number.
    explicit SpawnWorld(const std::vector<int>& groups) {
        engine::GameObject& holder = e.CreateTemplate("holder");  // never woken: no creation step runs
        manager = &holder.AddComponent<game::GameManager>();
        for (int count : groups) {
            engine::GameObject& area = e.CreateObject("area", &holder);
            for (int g = 0; g < count; ++g) {
                engine::GameObject& group = e.CreateObject("group", &area);
                e.CreateObject("point", &group).AddComponent<game::PointSpawnAnimal>();
                // A child without a spawn point between the two that have one: the assignment has
                // to pass over it and still reach child 2.
                e.CreateObject("scenery", &group);
                e.CreateObject("point", &group).AddComponent<game::PointSpawnAnimal>();
            }
            manager->listSpawnArea.emplace_back(&area);
        }
        // Comes last, as the ranges depend on how many groups each area holds.
        manager->AssignSpawnLevels();
    }

    // Child must be 0 or 2; child 1 is the scenery and has no range to read.
    std::pair<int, int> Range(int area, int group, int child = 0) {
        auto* p = manager->listSpawnArea[static_cast<std::size_t>(area)]
                      ->GetChild(group)
                      ->GetChild(child)
                      ->GetComponent<game::PointSpawnAnimal>();
        return {p->minLevel, p->maxLevel};
    }
};

TEST(SpawnLevels, TenGroupsOfTheFirstAreaClimbFromZeroToFive) {
    SpawnWorld world({10, 0, 0, 0, 0, 0});
    // Ten groups share six levels, with group g going from g / 2 to (g + 1) / 2 in whole numbers:
    // group 3 gets 1 to 2, group 4 gets 2 to 2.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2},
                                                       {2, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 5}};
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(world.Range(0, g), expected[static_cast<std::size_t>(g)]) << "group " << g;
        EXPECT_EQ(world.Range(0, g, 2), expected[static_cast<std::size_t>(g)]) << "every point of the group";
    }
}

struct WholeRangeCase {
    int area;
    int groups;
    int lo;
    int hi;
};

class FewGroups : public ::testing::TestWithParam<WholeRangeCase> {};

TEST_P(FewGroups, GetTheWholeRangeOfTheirArea) {
    const WholeRangeCase c = GetParam();
    // Only the area under test has groups.
    std::vector<int> groups(6, 0);
    groups[static_cast<std::size_t>(c.area)] = c.groups;
    SpawnWorld world(groups);
    for (int g = 0; g < c.groups; ++g) EXPECT_EQ(world.Range(c.area, g), std::make_pair(c.lo, c.hi));
}

// Each row gives area, group count, lowest and highest level: all 3 groups of area 4 get 12 to 25.
INSTANTIATE_TEST_SUITE_P(Areas, FewGroups,
                         ::testing::Values(WholeRangeCase{4, 3, 12, 25}, WholeRangeCase{0, 4, 0, 5},
                                           WholeRangeCase{5, 1, 15, 29}, WholeRangeCase{1, 6, 3, 10}));

TEST(SpawnLevels, TheLastAreaStopsAtLevelIndexTwentyNine) {
    SpawnWorld world({0, 0, 0, 0, 0, 28});  // step 2 over 15..29
    EXPECT_EQ(world.Range(5, 0), std::make_pair(15, 15));
    // The pattern of the first area, moved up by 15, gives 15 + 27 / 2 = 28 and 15 + 28 / 2 = 29
    // for the last group.
    EXPECT_EQ(world.Range(5, 27), std::make_pair(28, 29));
    for (int g = 0; g < 28; ++g) {
        const auto [lo, hi] = world.Range(5, g);
        EXPECT_LE(lo, hi);
        EXPECT_LE(hi, 29);
    }
}

}  // namespace
