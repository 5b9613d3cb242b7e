// A MeshGroup in the draw lists: listed once with its mergeable parts placed in its own space, the
// rest of its meshes listed as before, and gathered again whenever the tree is changed under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/draw_lists.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"

namespace {

using engine::DrawLists;
using engine::Engine;
using engine::GameObject;
using engine::MeshRenderer;

constexpr double kFrame = 1.0 / 60.0;

// A monster: Root(group) -> Body(mesh), Head -> Eye(ball), Veil(see-through mesh), Crest(hidden) ->
// Spike(mesh)
struct Monster {
    // The scene callback fills the object pointers, and the frame and Refresh run after it, so a
    // test starts with the pointers set and the lists already gathered once. What a test reads
    // first, such as gatherCount, is therefore its baseline.
    Monster() {
        e.RegisterScene("Field", [this](Engine& eng, engine::Scene&) {
            root = &eng.CreateObject("Root");
            root->AddComponent<engine::MeshGroup>();
            // Off the origin, so that a place in the group's space can't be mistaken for one in
            // the world: the eye is at x = 0.2 in the first and 5.2 in the second.
            root->transform().localPosition = {5, 0, 0};
            body = &Mesh("Body", root, {0, 1, 0});
            head = &eng.CreateObject("Head", root);
            head->transform().localPosition = {0, 2, 0};
            eye = &Mesh("Eye", head, {0.2f, 0, 0.3f});
            // A ball, because the case with fewer segments needs a shape whose mesh depends on
            // them.
            eye->GetComponent<MeshRenderer>()->shape = engine::MeshShape::Sphere;
            veil = &Mesh("Veil", root, {0, 0, 0});
            veil->GetComponent<MeshRenderer>()->color.a = 0.4f;
            crest = &eng.CreateObject("Crest", root);
            Mesh("Spike", crest, {0, 3, 0});
            // Hidden with the spike already beneath it, so the spike starts in neither list until
            // a case shows the crest.
            crest->SetActive(false);
        });
        e.LoadFirstScene("Field");
        e.Frame(kFrame);
        lists.Refresh(e);
    }

    GameObject& Mesh(const std::string& name, GameObject* parent, glm::vec3 at) {
        GameObject& o = e.CreateObject(name, parent);
        o.transform().localPosition = at;
        o.AddComponent<MeshRenderer>().size = glm::vec3(0.5f);
        return o;
    }

    // Returns a reference into the lists, so a test copies out whatever it wants to compare across
    // a later Refresh.
    const DrawLists::Merged& Only() {
        EXPECT_EQ(lists.mergedModels().size(), 1u);
        return lists.mergedModels().front();
    }
    // Names come in the order the parts are listed, so comparing them with a vector checks the
    // order as well as the membership.
    std::vector<std::string> PartNames() {
        std::vector<std::string> names;
        for (const engine::MergedPart& p : Only().parts) names.push_back(p.renderer->gameObject().name());
        return names;
    }

    // Declared before the lists, so it is destroyed after them: they hold pointers to this
    // engine's objects and renderers.
    Engine e;
    DrawLists lists;
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    GameObject* eye = nullptr;
    GameObject* veil = nullptr;
    GameObject* crest = nullptr;
};

TEST(MeshGroupLists, ListTheGroupOnceWithItsSolidPartsPlacedInItsOwnSpace) {
    Monster m;
    EXPECT_EQ(m.PartNames(), (std::vector<std::string>{"Body", "Eye"}));
    // The see-through veil is drawn on its own, in its own pass.
    ASSERT_EQ(m.lists.meshRenderers().size(), 1u);
    EXPECT_EQ(m.lists.meshRenderers()[0].object, m.veil);
    const engine::MergedPart& eye = m.Only().parts[1];
    // The head's (0, 2, 0) plus the eye's (0.2, 0, 0.3); the root's x of 5 is left out.
    EXPECT_EQ(glm::vec3(eye.place[3]), glm::vec3(0.2f, 2, 0.3f)) << "under the head, not where the root is";
    EXPECT_EQ(glm::vec3(eye.place[0]), glm::vec3(0.5f, 0, 0)) << "the shape's size is in its place";
    // The group's own matrix carries it into the world.
    m.lists.Place();
    // WorldOf is read only once Place has run after the gathering.
    EXPECT_EQ(glm::vec3(m.lists.WorldOf(m.Only().node)[3]), glm::vec3(5, 0, 0));
}

TEST(MeshGroupLists, GatherAgainWithANewLookWhenPartsAreShownHiddenOrSaidToHaveChanged) {
    struct Case {
        const char* change;
        std::function<void(Monster&)> make;
        std::vector<std::string> parts;
    };
    // A part changed in place is merged again once the tree is said to have changed.
    auto said = [](const std::function<void(Monster&)>& change) {
        // The change is captured by value: the parameter refers to a temporary that is gone by the
        // time the case runs.
        return [change](Monster& t) {
            change(t);
            t.e.TreeChanged();
        };
    };
    // The first three cases go without said: showing, hiding or adding an object must be noticed
    // with no call to TreeChanged from the test.
    const std::vector<Case> cases = {
        {"a hidden piece shown", [](Monster& t) { t.crest->SetActive(true); }, {"Body", "Eye", "Spike"}},
        {"a part hidden", [](Monster& t) { t.head->SetActive(false); }, {"Body"}},
        {"a part added",
         [](Monster& t) {
             t.Mesh("Horn", t.head, {0, 0.4f, 0});
         },
         {"Body", "Eye", "Horn"}},
        {"an object on the way to a part moved",
         said([](Monster& t) { t.head->transform().localPosition.y += 0.1f; }),
         {"Body", "Eye"}},
        {"a part turned",
         said([](Monster& t) {
             // A ball turned about its centre keeps its outline, yet its place matrix differs, and
             // that alone must change the signature.
             t.eye->transform().SetLocalEulerAngles({0, 10, 0});
         }),
         {"Body", "Eye"}},
        {"a part resized",
         said([](Monster& t) { t.body->GetComponent<MeshRenderer>()->size.x = 2; }),
         {"Body", "Eye"}},
        {"a part given fewer segments",
         said([](Monster& t) { t.eye->GetComponent<MeshRenderer>()->segments = 6; }),
         {"Body", "Eye"}},
        {"a part reshaped",
         said([](Monster& t) { t.eye->GetComponent<MeshRenderer>()->shape = engine::MeshShape::Box; }),
         {"Body", "Eye"}},
        {"a part recoloured",
         said([](Monster& t) {
             // Alpha stays 1, so the eye remains a merged part and only its colour differs.
             t.eye->GetComponent<MeshRenderer>()->color = {0, 0, 0, 1};
         }),
         {"Body", "Eye"}},
        {"a part made see-through",
         said([](Monster& t) { t.body->GetComponent<MeshRenderer>()->color.a = 0.5f; }),
         {"Eye"}},
        {"a part moved to another layer", said([](Monster& t) { t.body->SetLayer(5); }), {"Eye"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Monster m;
        // Taken before the change, from a monster built anew for each case, so no case sees
        // another's edits.
        const std::uint64_t signature = m.Only().signature;
        const auto gathered = m.lists.gatherCount();
        c.make(m);
        EXPECT_TRUE(m.lists.Refresh(m.e));
        EXPECT_GT(m.lists.gatherCount(), gathered);
        EXPECT_EQ(m.PartNames(), c.parts);
        EXPECT_NE(m.Only().signature, signature);
        // With nothing changed since, a second Refresh must report false: one change is answered
        // once, not on each frame.
        EXPECT_FALSE(m.lists.Refresh(m.e)) << "and only once";
    }
}

TEST(MeshGroupLists, KeepAPartMergedWhereItWasUntilTheTreeIsSaidToHaveChanged) {
    // Looking every part over every frame would cost what merging saves: a part under a group stays.
    Monster m;
    // A copy, since the gathering further down replaces the part it is compared with.
    const engine::MergedPart before = m.Only().parts[1];
    m.head->transform().localPosition.y += 1.0f;
    EXPECT_FALSE(m.lists.Refresh(m.e));
    EXPECT_EQ(m.Only().parts[1].place, before.place);
    m.e.TreeChanged();
    EXPECT_TRUE(m.lists.Refresh(m.e));
    // The head rose by 1, so the eye's height in the group goes from 2 to 3.
    EXPECT_EQ(glm::vec3(m.Only().parts[1].place[3]), glm::vec3(before.place[3]) + glm::vec3(0, 1, 0));
}

TEST(MeshGroupLists, StayAsGatheredWhileTheWholeGroupMoves) {
    Monster m;
    const std::uint64_t signature = m.Only().signature;
    const auto gathered = m.lists.gatherCount();
    // Only the root's own transform changes, and the parts' places are relative to it, so nothing
    // needs merging again.
    for (int i = 0; i < 10; ++i) {
        m.root->transform().localPosition.x += 1.0f;
        m.root->transform().SetLocalEulerAngles({0, 9.0f * static_cast<float>(i), 0});
        m.e.Frame(kFrame);
        EXPECT_FALSE(m.lists.Refresh(m.e));
        m.lists.Place();
    }
    EXPECT_EQ(m.lists.gatherCount(), gathered);
    EXPECT_EQ(m.Only().signature, signature);
    // Ten steps of 1 from x = 5 give 15; turning the root about its own origin doesn't shift that
    // origin.
    EXPECT_NEAR(m.lists.WorldOf(m.Only().node)[3].x, 15.0f, 1e-4f);
}

TEST(MeshGroupLists, AGroupWithinAGroupIsPartOfTheOuterOne) {
    Monster m;
    m.head->AddComponent<engine::MeshGroup>();
    m.e.TreeChanged();
    m.lists.Refresh(m.e);
    // The same names as without the inner group, and Only also expects a single model: the head
    // neither starts a second one nor takes the eye out of the first.
    EXPECT_EQ(m.PartNames(), (std::vector<std::string>{"Body", "Eye"}));
}

}  // namespace
