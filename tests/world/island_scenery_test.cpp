// The islands' scenery as it is built: each island's own trees and landmark, everything on dry land
// and off the stations, colliders on what the player would bump into, every crown registered to
// fade, and all of it made of the few shared meshes the renderer batches.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/asset_files.h"
#include "content/island.h"
#include "content/world_layout.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "world/fade_near_camera.h"

namespace {

using engine::GameObject;

// The scenery blocks of one island, built in an engine of their own.
class IslandScenery {
public:
    explicit IslandScenery(int idArea) : id(idArea) {
        std::string error;
        areas = *game::ReadJsonAsset("world/areas.json", &error);
        game::BuildAreaScene(e, idArea, areas);
        // The scene names its areas from one, while ids count from zero: id 0 is found as "Area1".
        GameObject* root = e.FindObjectByName("Area" + std::to_string(idArea + 1));
        // Child 0 of the area is passed over; the blocks that hold the props begin at child 1.
        for (int b = 1; b < root->childCount(); ++b) slices.push_back(root->GetChild(b));
    }

    // Lists the direct children of each block, so a prop counts once however many parts it is
    // built from.
    std::vector<GameObject*> Props() const {
        std::vector<GameObject*> props;
        for (GameObject* slice : slices) {
            for (int i = 0; i < slice->childCount(); ++i) props.push_back(slice->GetChild(i));
        }
        return props;
    }

    // A prop's kind is its object name, so renaming a prop in the builder changes what the tests
    // below find.
    std::set<std::string> Kinds() const {
        std::set<std::string> kinds;
        for (GameObject* p : Props()) kinds.insert(p->name());
        return kinds;
    }

    // Looks the island up by its id, not by its place in the array. With no match it hands back
    // the whole document, which has none of the island's own lists at its top level. The result
    // refers to data held here, so this object must outlive it.
    const engine::Json& Area() const {
        for (const engine::Json& a : areas.Get("areas").AsArray()) {
            if (a.Get("id").AsInt() == id) return a;
        }
        return areas;
    }

    engine::Engine e;
    int id;
    engine::Json areas;
    // Plain pointers to objects that belong to `e`; they must not be used after this object is
    // gone.
    std::vector<GameObject*> slices;
};

// Visits the object itself first, then its children, depth first.
void EachInTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (int i = 0; i < o.childCount(); ++i) EachInTree(*o.GetChild(i), visit);
}

// One collider of any of the three shapes is enough, and it may sit on any part of the prop, not
// just on its root.
bool HasCollider(GameObject& o) {
    bool found = false;
    EachInTree(o, [&](GameObject& x) {
        found = found || x.GetComponent<engine::CapsuleCollider>() != nullptr ||
                x.GetComponent<engine::BoxCollider>() != nullptr ||
                x.GetComponent<engine::SphereCollider>() != nullptr;
    });
    return found;
}

TEST(IslandScenery, EachIslandHasItsOwnTreesAndLandmarkAndALighthouse) {
    const struct {
        int area;
        std::vector<std::string> has;
        std::vector<std::string> hasNot;
    } islands[] = {
        {0, {"RoundTree", "Flowers", "Windmill", "Lighthouse"}, {"Cactus", "SnowyPine", "GlowTree"}},
        {1, {"AutumnTree", "Mushroom", "Lodge", "Lighthouse"}, {"RoundTree", "Cactus", "Snowman"}},
        {2, {"Cactus", "PalmTree", "Obelisk", "Lighthouse"}, {"RoundTree", "SnowyPine", "AutumnTree"}},
        {3, {"SnowyPine", "Snowman", "Igloo", "Lighthouse"}, {"RoundTree", "Cactus", "PalmTree"}},
        {4, {"CharredTree", "LavaVent", "Volcano", "Lighthouse"}, {"RoundTree", "SnowyPine", "Flowers"}},
        {5, {"GlowTree", "Crystal", "GreatCrystal", "Lighthouse"}, {"RoundTree", "Cactus", "CharredTree"}},
    };
    for (const auto& island : islands) {
        SCOPED_TRACE("area " + std::to_string(island.area));
        // The scenery is a temporary that ends with this statement, engine included. The names are
        // copied out as strings, so the set stays usable.
        const std::set<std::string> kinds = IslandScenery(island.area).Kinds();
        for (const std::string& k : island.has) EXPECT_TRUE(kinds.count(k)) << "no " << k;
        for (const std::string& k : island.hasNot)
            EXPECT_FALSE(kinds.count(k)) << "a " << k << " out of place";
    }
}

TEST(IslandScenery, EveryPropStandsOnDryLandAndClearOfTheStationsCheckpointsAndSpawnPoints) {
    for (int area = 0; area < 6; ++area) {
        SCOPED_TRACE("area " + std::to_string(area));
        const IslandScenery island(area);
        // Places to keep clear, as x and z on the ground plan; height is dropped, so a prop above
        // or below a mark still counts as near it.
        std::vector<glm::vec2> marks;
        const engine::Json& data = island.Area();
        const auto flat = [](const engine::Json& p) {
            return glm::vec2(static_cast<float>(p[0].AsDouble()), static_cast<float>(p[2].AsDouble()));
        };
        for (const engine::Json& g : data.Get("spawnGroups").AsArray()) {
            for (const engine::Json& p : g.Get("points").AsArray()) marks.push_back(flat(p.Get("position")));
        }
        for (const engine::Json& t : data.Get("trainers").AsArray()) marks.push_back(flat(t.Get("position")));
        for (const engine::Json& c : data.Get("checkpoints").AsArray()) marks.push_back(flat(c));
        const std::vector<GameObject*> props = island.Props();
        // Without this, an island with no props would pass the loop below without checking
        // anything.
        ASSERT_GT(props.size(), 150u) << "the island is dressed";
        for (GameObject* prop : props) {
            const glm::vec3 at = prop->transform().position();
            EXPECT_TRUE(game::IslandIsDryLand(area, at.x, at.z))
                << prop->name() << " in the water at " << at.x << ", " << at.z;
            for (const glm::vec2& m : marks) {
                // Measured from the prop's own position, not from its edge. A prop 1.5 units away
                // in x and 2 in z is exactly 2.5 away and passes.
                EXPECT_GE(glm::distance(m, glm::vec2(at.x, at.z)), 2.5f)
                    << prop->name() << " stands on a station, checkpoint or spawn point";
            }
        }
    }
}

TEST(IslandScenery, TreesRocksAndHutsAreSolidAndGrassAndFlowersAreWalkedThrough) {
    // Kinds in neither set, such as the Snowman and the Igloo, are not checked here.
    const std::set<std::string> solid = {"RoundTree", "PineTree", "AutumnTree",  "PalmTree", "Cactus",
                                         "SnowyPine", "DeadTree", "CharredTree", "GlowTree", "Rock",
                                         "Hut",       "Lantern",  "Windmill",    "Lodge",    "Lighthouse"};
    const std::set<std::string> walkedThrough = {"Flowers", "GrassTuft", "Mushroom"};
    int checked = 0;
    for (int area = 0; area < 6; ++area) {
        const IslandScenery island(area);
        for (GameObject* prop : island.Props()) {
            if (solid.count(prop->name())) {
                EXPECT_TRUE(HasCollider(*prop)) << prop->name() << " in area " << area;
                ++checked;
            }
            if (walkedThrough.count(prop->name())) {
                EXPECT_FALSE(HasCollider(*prop)) << prop->name() << " in area " << area;
                ++checked;
            }
        }
    }
    // Guards the name lists: if props were renamed, the lookups would miss them and the loops
    // would pass with little or nothing checked. The total is over all six islands.
    EXPECT_GT(checked, 600);
}

TEST(IslandScenery, EveryCrownIsRegisteredToFadeInTheBlockItStandsIn) {
    for (int area : {0, 3, 5}) {
        const IslandScenery island(area);
        for (GameObject* slice : island.slices) {
            const auto* fade = slice->GetComponent<game::FadeNearCamera>();
            ASSERT_NE(fade, nullptr) << slice->name();
            // A set, so a crown listed twice counts once and the sizes can be compared below.
            std::set<const engine::MeshRenderer*> registered;
            for (const auto& crown : fade->listCrown) registered.insert(crown.get());
            int crowns = 0;
            EachInTree(*slice, [&](GameObject& o) {
                if (o.name() != "Crown") return;
                ++crowns;
                EXPECT_TRUE(registered.count(o.GetComponent<engine::MeshRenderer>())) << "area " << area;
            });
            // The check inside the walk shows that each crown is registered; equal counts then
            // rule out extras. With 12 crowns in the block and 13 registered renderers, this
            // fails.
            EXPECT_EQ(static_cast<std::size_t>(crowns), registered.size())
                << "area " << area << " " << slice->name();
            EXPECT_GT(crowns, 0) << "area " << area << " " << slice->name() << " has no trees";
        }
    }
}

// The renderer draws one batch per mesh (shape, segments, faceting): the scenery keeps to seven.
TEST(IslandScenery, AllTheScenerysPiecesShareSevenMeshes) {
    // Gathered over all six islands together, so a mesh used on several of them counts once, and
    // one used on a single island still takes up a place among the seven.
    std::set<std::tuple<int, int, bool>> meshes;
    for (int area = 0; area < 6; ++area) {
        const IslandScenery island(area);
        for (GameObject* slice : island.slices) {
            EachInTree(*slice, [&](GameObject& o) {
                if (const auto* mr = o.GetComponent<engine::MeshRenderer>()) {
                    // Segments and flat shading are set to fixed values for a box, so they cannot
                    // split boxes into several meshes: boxes with 8 and 12 segments both become
                    // (Box, 0, true). For other shapes both values count. Colour and size are not
                    // part of the key.
                    const bool box = mr->shape == engine::MeshShape::Box;
                    meshes.insert(
                        {static_cast<int>(mr->shape), box ? 0 : mr->segments, box || mr->flatShading});
                }
            });
        }
    }
    EXPECT_LE(meshes.size(), 7u);
}

}  // namespace
