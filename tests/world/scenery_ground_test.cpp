// The monsters' ground in the running game follows the scenery that stands: as the player walks from
// one block volume into another, the blocks, stations and bridges it hides or shows are taken out of
// or put back into the navigation mesh, so that no way runs through a fence or a tree the block
// volume has just put up again, and none goes round one it has put away.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/navigation/navigation_world.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Places on the first island, in its middle and on both sides of its block volumes' borders.
const std::vector<glm::vec3> kPlaces = {{0, 0, -20}, {-56, 0, 10},  {56, 0, -10}, {0, 0, 66},    {-18, 0, 44},
                                        {32, 0, -1}, {-40, 0, -40}, {40, 0, -38}, {24, 0, 7},    {-43, 0, 38},
                                        {42, 0, 38}, {-30, 0, 20},  {30, 0, 20},  {-10, 0, -50}, {10, 0, 50}};

// The length of the way between every two places, as the mesh in use answers it.
std::vector<std::optional<float>> Ways(const engine::NavigationWorld& nav) {
    std::vector<std::optional<float>> ways;
    for (std::size_t a = 0; a < kPlaces.size(); ++a) {
        for (std::size_t b = a + 1; b < kPlaces.size(); ++b)
            ways.push_back(nav.PathLength(kPlaces[a], kPlaces[b]));
    }
    return ways;
}

struct Visit {
    const char* where;
    glm::vec3 at;
};

TEST(SceneryGround, IsTheGroundOfTheBlocksThatStandWhereverThePlayerWalks) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 2");
    auto* nav = game.engine().GetService<engine::NavigationWorld>();
    ASSERT_NE(nav, nullptr);
    const Visit visits[] = {{"the east side", {56, 0, -4}},
                            {"the middle", {0, 0, -14}},
                            {"the west side", {-56, 0, 4}},
                            {"the middle again", {0, 0, -14}}};
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.where);
        game.Run("teleport " + std::to_string(visit.at.x) + " " + std::to_string(visit.at.y) + " " +
                 std::to_string(visit.at.z));
        game.Run("seconds 1");
        const auto inUse = Ways(*nav);
        const int polygons = nav->polygonCount();
        // A mesh made now from what stands answers the same ways.
        ASSERT_TRUE(nav->BuildNavMesh());
        EXPECT_EQ(nav->polygonCount(), polygons);
        const auto fresh = Ways(*nav);
        ASSERT_EQ(fresh.size(), inUse.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(inUse[i].has_value(), fresh[i].has_value()) << "way " << i;
            if (inUse[i] && fresh[i]) {
                EXPECT_NEAR(*inUse[i], *fresh[i], 0.01f) << "way " << i;
            }
        }
    }
}

}  // namespace
