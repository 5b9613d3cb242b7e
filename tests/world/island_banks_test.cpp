// The walls along the banks of every island's water close on each bridge: walking along a bank
// toward a bridge end, the walls go on without a gap until the deck's own side walls take over, so
// nobody steps off a bridge end into the riverbed, where there is no way out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/asset_files.h"
#include "content/island.h"
#include "content/island_terrain.h"
#include "content/island_waters.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"

namespace {

// A wall as the ground plan shows it: its middle, its two axes and half its size along each.
struct PlanBox {
    glm::vec2 centre;
    glm::vec2 axisX;
    glm::vec2 axisZ;
    glm::vec2 half;

    // Within `slack` of the box.
    bool Holds(glm::vec2 p, float slack) const {
        const glm::vec2 d = p - centre;
        return std::abs(glm::dot(d, axisX)) <= half.x + slack &&
               std::abs(glm::dot(d, axisZ)) <= half.y + slack;
    }
};

void CollectWalls(const engine::GameObject& o, std::vector<PlanBox>& out) {
    if (const auto* box = o.GetComponent<engine::BoxCollider>(); box != nullptr && o.name() == "Wall") {
        const glm::mat4 world = o.transform().WorldMatrix();
        const glm::vec3 c(world * glm::vec4(box->center, 1.0f));
        const glm::vec3 x(world[0]), z(world[2]);
        out.push_back({{c.x, c.z},
                       glm::normalize(glm::vec2(x.x, x.z)),
                       glm::normalize(glm::vec2(z.x, z.z)),
                       {box->size.x * glm::length(x) / 2, box->size.z * glm::length(z) / 2}});
    }
    for (int i = 0; i < o.childCount(); ++i) CollectWalls(*o.GetChild(i), out);
}

TEST(IslandBanks, EveryBankWallRunsWithoutAGapUpToTheSideWallsOfEachBridge) {
    std::string error;
    const auto areas = game::ReadJsonAsset("world/areas.json", &error);
    ASSERT_TRUE(areas.has_value()) << error;
    // A gap narrower than this holds the player back (its body is wider).
    constexpr float kSlack = 0.3f;
    for (const engine::Json& area : areas->Get("areas").AsArray()) {
        const int id = static_cast<int>(area.Get("id").AsInt());
        engine::Engine e;
        engine::GameObject& ground = e.CreateObject("Ground");
        game::BuildWaters(e, ground, id, area);
        std::vector<PlanBox> walls;
        CollectWalls(ground, walls);
        for (const engine::Json& b : area.Get("bridges").AsArray()) {
            const engine::Json& p = b.Get("position");
            const glm::vec2 at(static_cast<float>(p[0].AsDouble()), static_cast<float>(p[2].AsDouble()));
            const float yaw = glm::radians(static_cast<float>(b.Get("yaw").AsDouble()));
            const glm::vec2 along(std::sin(yaw), std::cos(yaw));
            for (const game::IslandWater& water : game::IslandTerrainOf(id).waters) {
                // Along both banks' wall lines, near the bridge but off its deck.
                for (std::size_t i = 0; i + 1 < water.points.size(); ++i) {
                    const glm::vec2 a = water.points[i], c = water.points[i + 1];
                    const float length = glm::distance(a, c);
                    if (length < 0.01f) continue;
                    const glm::vec2 dir = (c - a) / length;
                    const glm::vec2 normal(-dir.y, dir.x);
                    for (float t = 0; t <= length; t += 0.25f) {
                        for (const float side : {-1.0f, 1.0f}) {
                            const glm::vec2 q = a + dir * t + normal * side * (water.width / 2 + 0.4f);
                            const glm::vec2 d = q - at;
                            const float across = std::abs(along.x * d.y - along.y * d.x);
                            if (glm::length(d) > game::kBridgeHalfLength + 3 ||
                                across <= game::kBridgeHalfWidth + 0.6f)
                                continue;
                            bool held = false;
                            for (const PlanBox& w : walls) held = held || w.Holds(q, kSlack);
                            EXPECT_TRUE(held) << "area " << id << ": a gap in the bank at " << q.x << ", "
                                              << q.y << " beside the bridge at " << at.x << ", " << at.y;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
