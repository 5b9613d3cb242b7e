// The renderer's draw lists: what the loaded scenes draw, by type, in the order a walk of the tree
// would find it, kept between frames and gathered again only when the tree changes shape.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_lists.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"

namespace {

using engine::DrawLists;
using engine::Engine;
using engine::GameObject;
using engine::MeshRenderer;

constexpr double kFrame = 1.0 / 60.0;

// A small world: two roots with meshes, one with two children that draw and one that does not.
//   Ground(mesh)  Tree(mesh) -> Crown(mesh), Rope, Leaf(mesh)
struct Island {
    // The scene's function captures this, so an Island must stay where it was built.
    // LoadFirstScene runs that function before the constructor ends, and the members' nullptr
    // defaults are set before its body starts, so the pointers are ready for use at once.
    Island() {
        e.RegisterScene("Island", [this](Engine& eng, engine::Scene&) {
            ground = &Mesh("Ground");
            tree = &Mesh("Tree");
            crown = &Mesh("Crown", tree);
            rope = &eng.CreateObject("Rope", tree);
            leaf = &Mesh("Leaf", tree);
        });
        e.LoadFirstScene("Island");
    }

    // Children stand under their parent in the order they are made, so the order of these calls
    // decides the order the tests expect.
    GameObject& Mesh(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = e.CreateObject(name, parent);
        o.AddComponent<MeshRenderer>();
        return o;
    }

    // Refreshes first, so the names match the tree as it is now and a test need not call Refresh
    // itself. Names are read at the call, so a renamed object shows its new name.
    std::vector<std::string> MeshNames() {
        lists.Refresh(e);
        std::vector<std::string> names;
        for (const auto& m : lists.meshRenderers()) names.push_back(m.object->name());
        return names;
    }

    Engine e;
    DrawLists lists;
    GameObject* ground = nullptr;
    GameObject* tree = nullptr;
    GameObject* crown = nullptr;
    GameObject* rope = nullptr;
    GameObject* leaf = nullptr;
};

// The fixture is itself an Island, so its tests name e, lists and tree directly. The table test
// below uses plain TEST because it needs a new Island for each case.
class DrawListsTest : public ::testing::Test, public Island {};

TEST(DrawLists, FollowEveryChangeOfTheTreeInWalkOrder) {
    struct Case {
        const char* change;
        std::function<void(Island&)> make;
        std::vector<std::string> meshes;
    };
    // The order is depth first: a parent before its children, siblings and roots in the order they
    // stand. Rope has no mesh and is missing until it gets one. The copied subtree is renamed at
    // its root alone, so Crown and Leaf appear twice.
    const std::vector<Case> cases = {
        {"nothing", [](Island&) {}, {"Ground", "Tree", "Crown", "Leaf"}},
        {"a child deactivated", [](Island& t) { t.crown->SetActive(false); }, {"Ground", "Tree", "Leaf"}},
        {"a parent deactivated hides its children", [](Island& t) { t.tree->SetActive(false); }, {"Ground"}},
        {"a child deactivated and back keeps its place",
         [](Island& t) {
             // The lists are gathered while Crown is off, so it has really left them. Switched on
             // again, it must return between Tree and Leaf and not at the end.
             t.crown->SetActive(false);
             t.e.Frame(kFrame);
             t.MeshNames();
             t.crown->SetActive(true);
         },
         {"Ground", "Tree", "Crown", "Leaf"}},
        {"a mesh added to an object that drew nothing",
         [](Island& t) { t.rope->AddComponent<MeshRenderer>(); },
         {"Ground", "Tree", "Crown", "Rope", "Leaf"}},
        {"an object made under a parent",
         [](Island& t) { t.Mesh("Fruit", t.crown); },
         {"Ground", "Tree", "Crown", "Fruit", "Leaf"}},
        {"a root made", [](Island& t) { t.Mesh("Rock"); }, {"Ground", "Tree", "Crown", "Leaf", "Rock"}},
        {"a copy of a subtree",
         [](Island& t) { t.e.Instantiate(*t.tree).SetName("Copy"); },
         {"Ground", "Tree", "Crown", "Leaf", "Copy", "Crown", "Leaf"}},
        {"a child moved to another parent",
         [](Island& t) { t.crown->SetParent(t.ground); },
         {"Ground", "Crown", "Tree", "Leaf"}},
        {"a child moved to the roots",
         [](Island& t) { t.crown->SetParent(nullptr); },
         {"Ground", "Tree", "Leaf", "Crown"}},
        {"an object destroyed, at the end of the frame",
         [](Island& t) {
             // Destroy only marks the object; without the frame after it, Tree and its children
             // would still be listed.
             t.e.Destroy(*t.tree);
             t.e.Frame(kFrame);
         },
         {"Ground"}},
        {"an object kept across loads, then a new scene",
         [](Island& t) {
             // Ground outlives the Island scene while Tree and its children go with it. The kept
             // object is listed after the new scene's own, hence Pitch before Ground.
             t.e.DontDestroyOnLoad(*t.ground);
             t.e.RegisterScene("Stadium", [](Engine& eng, engine::Scene&) {
                 eng.CreateObject("Pitch").AddComponent<MeshRenderer>();
             });
             t.e.LoadScene("Stadium");
             t.e.Frame(kFrame);
         },
         {"Pitch", "Ground"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Island island;
        island.e.Frame(kFrame);
        // Fills the lists before the change, so that the case tests whether filled lists notice it
        // and not a first gathering.
        ASSERT_EQ(island.MeshNames(), (std::vector<std::string>{"Ground", "Tree", "Crown", "Leaf"}));
        c.make(island);
        EXPECT_EQ(island.MeshNames(), c.meshes);
    }
}

TEST_F(DrawListsTest, AreNotGatheredAgainWhileOnlyThingsMove) {
    e.Frame(kFrame);
    // Refresh answers true when it gathered, as it must the first time.
    ASSERT_TRUE(lists.Refresh(e));
    const auto gathered = lists.gatherCount();
    for (int i = 0; i < 30; ++i) {
        tree->transform().localPosition.x += 1.0f;
        e.Frame(kFrame);
        EXPECT_FALSE(lists.Refresh(e));
    }
    EXPECT_EQ(lists.gatherCount(), gathered);
    // Shows that the false answers above came from an unchanged tree and not from a Refresh that
    // has stopped gathering.
    crown->SetActive(false);
    EXPECT_TRUE(lists.Refresh(e));
}

TEST_F(DrawListsTest, PlaceEachPartWhereItsParentsPutItThisFrame) {
    tree->transform().localPosition = {10, 0, 0};
    tree->transform().localScale = glm::vec3(2.0f);
    crown->transform().localPosition = {0, 3, 0};
    lists.Refresh(e);
    // Refresh decides which parts are listed, Place works out their world matrices; WorldOf reads
    // what the last Place left, so each move below needs a new Place before its check.
    lists.Place();
    // Ground is 0, Tree 1, Crown 2. This refers into the list itself, so it is good only as long
    // as nothing is gathered again.
    const auto& crownEntry = lists.meshRenderers()[2];
    ASSERT_EQ(crownEntry.object, crown);
    // Column 3 of the matrix is the position: 10 + 2 * 0 = 10 across and 0 + 2 * 3 = 6 up, the
    // parent's scale applied to the child's offset.
    EXPECT_EQ(glm::vec3(lists.WorldOf(crownEntry.node)[3]), glm::vec3(10, 6, 0));

    // Moved after the gather: the next placing sees it, with no new gather.
    tree->transform().localPosition = {-4, 0, 0};
    EXPECT_FALSE(lists.Refresh(e));
    lists.Place();
    EXPECT_EQ(glm::vec3(lists.WorldOf(crownEntry.node)[3]), glm::vec3(-4, 6, 0));
    EXPECT_EQ(lists.WorldOf(crownEntry.node),
              tree->transform().LocalMatrix() * crown->transform().LocalMatrix());

    // Placed again with nothing moved, then each of the parent's and the part's own values changed in
    // turn: a matrix kept from the frame before must follow every one of them.
    lists.Place();
    EXPECT_EQ(glm::vec3(lists.WorldOf(crownEntry.node)[3]), glm::vec3(-4, 6, 0));
    tree->transform().localScale = glm::vec3(1.0f);
    lists.Place();
    EXPECT_EQ(glm::vec3(lists.WorldOf(crownEntry.node)[3]), glm::vec3(-4, 3, 0)) << "the parent shrank";
    // A quarter turn about z carries the offset (0, 3) to (-3, 0), so x is -4 - 3 = -7. With the
    // offset (0, 1) set below it becomes -4 - 1 = -5. The cosine of 90 degrees is not exactly zero
    // in floats, hence the tolerance.
    tree->transform().SetEulerAngles({0, 0, 90});
    lists.Place();
    EXPECT_NEAR(lists.WorldOf(crownEntry.node)[3].x, -7.0f, 1e-5f) << "the parent turned";
    crown->transform().localPosition = {0, 1, 0};
    lists.Place();
    EXPECT_NEAR(lists.WorldOf(crownEntry.node)[3].x, -5.0f, 1e-5f) << "the part itself moved";
    EXPECT_EQ(lists.WorldOf(crownEntry.node),
              tree->transform().LocalMatrix() * crown->transform().LocalMatrix());
}

TEST_F(DrawListsTest, KeepEachKindOfDrawnThingInItsOwnList) {
    // The camera and the dust sit deep in the tree, the sun and the hud at its roots, so both
    // depths are searched. None has a mesh, so the mesh list stays at four.
    GameObject& eye = e.CreateObject("Eye", tree);
    eye.AddComponent<engine::Camera>();
    e.CreateObject("Sun").AddComponent<engine::Light>();
    e.CreateObject("Hud").AddComponent<engine::Canvas>();
    e.CreateObject("Dust", crown).AddComponent<engine::ParticleSystem>();
    lists.Refresh(e);
    // Each size is checked fatally before element 0 is read, since an empty list has none.
    ASSERT_EQ(lists.cameras().size(), 1u);
    EXPECT_EQ(lists.cameras()[0].object, &eye);
    ASSERT_EQ(lists.lights().size(), 1u);
    EXPECT_EQ(lists.lights()[0].object->name(), "Sun");
    ASSERT_EQ(lists.canvases().size(), 1u);
    EXPECT_EQ(lists.canvases()[0].object->name(), "Hud");
    ASSERT_EQ(lists.particleSystems().size(), 1u);
    EXPECT_EQ(lists.particleSystems()[0].object->name(), "Dust");
    EXPECT_EQ(lists.meshRenderers().size(), 4u);

    eye.SetActive(false);
    lists.Refresh(e);
    EXPECT_TRUE(lists.cameras().empty());
}

}  // namespace
