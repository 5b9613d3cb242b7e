// Objects, templates, handles, paths and scenes.
#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

// These tests pin down how objects are found, placed, copied and carried across scene loads, each
// with an engine of its own where it needs one. Link supplies the handles for the copying test,
// one to an object and one to another behaviour, and serves as the type to search for in the
// listing test. Scene builders are registered first, and a load they belong to is carried out by
// the next Frame call, so lookups come after it. The last test covers the random number ranges and
// needs no engine.
class Link : public engine::BehaviourOf<Link> {
public:
    static constexpr const char* kTypeName = "Link";
    engine::ObjectRef target;
    engine::Ref<Link> peer;
    int awakeCount = 0;
    void Awake() override { ++awakeCount; }
    // Names both handles to the reflector. The awake count is left out: it belongs to one
    // instance, and the copying test expects 0 on the template and 1 on the copy.
    void Reflect(engine::Reflector& r) override {
        r.Field("target", target);
        r.Field("peer", peer);
    }
};

TEST(EngineObjects, ChildrenAreOrderedAndFoundByIndexNameAndPath) {
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& a = e.CreateObject("a", &root);
    GameObject& b = e.CreateObject("b", &root);
    GameObject& deep = e.CreateObject("deep", &b);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.GetChild(1), &b);
    // An index past the end gives null, as does a name that is not found, so callers can test the
    // result.
    EXPECT_EQ(root.GetChild(2), nullptr);
    EXPECT_EQ(root.Find("a"), &a);
    EXPECT_EQ(root.Find("b/deep"), &deep);
    EXPECT_EQ(root.Find("missing"), nullptr);
    EXPECT_EQ(b.siblingIndex(), 1);
}

TEST(EngineObjects, WorldTransformsFollowTheParent) {
    Engine e;
    GameObject& parent = e.CreateObject("p");
    GameObject& child = e.CreateObject("c", &parent);
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().localPosition = {0, 0, 1};  // one unit forward of the parent
    // The parent's yaw of 90 turns the child's local (0, 0, 1) into (1, 0, 0), and the parent's
    // own 10 along x brings it to 11.
    const glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    // This sets a world position, so the local one has to be worked back through the parent's turn
    // and offset. The world yaw stays the parent's 90.
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.0f, 1e-3);
    const glm::vec3 f = parent.transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5) << "yaw 90 turns forward to +x";
}

// World values are kept between reads: each change below must still show in the next read of a
// grandchild read just before it.
TEST(EngineObjects, AKeptWorldValueFollowsEveryChangeUpItsChain) {
    Engine e;
    GameObject& top = e.CreateObject("top");
    GameObject& mid = e.CreateObject("mid", &top);
    GameObject& leaf = e.CreateObject("leaf", &mid);
    GameObject& other = e.CreateObject("other");
    other.transform().localPosition = {0, 5, 0};
    leaf.transform().localPosition = {1, 0, 0};
    EXPECT_EQ(leaf.transform().position(), glm::vec3(1, 0, 0));

    top.transform().localPosition = {0, 0, 3};
    EXPECT_EQ(leaf.transform().position(), glm::vec3(1, 0, 3)) << "a grandparent moved";
    mid.transform().localScale = glm::vec3(2.0f);
    // The scale of 2 doubles the leaf's local x of 1, while the 3 along z comes from above the
    // scaled object and stays.
    EXPECT_EQ(leaf.transform().position(), glm::vec3(2, 0, 3)) << "the parent grew";
    EXPECT_EQ(leaf.transform().lossyScale(), glm::vec3(2.0f));
    top.transform().SetEulerAngles({0, 90, 0});
    // Yaw 90 turns the leaf's offset from (2, 0, 0) to (0, 0, -2), and the grandparent's 3 along z
    // leaves 1.
    EXPECT_NEAR(leaf.transform().position().z, 1.0f, 1e-5) << "the grandparent turned";
    EXPECT_NEAR(leaf.transform().eulerAngles().y, 90.0f, 1e-3);
    leaf.transform().localPosition = {0, 0, 0};
    EXPECT_EQ(leaf.transform().WorldMatrix()[3], glm::vec4(0, 0, 3, 1)) << "the leaf itself moved";

    // With false the local values are kept and the world ones change: the leaf's local position is
    // zero, so it lands on the new parent at (0, 5, 0) and loses the scale of 2 it had from the
    // old one.
    leaf.SetParent(&other, false);
    EXPECT_EQ(leaf.transform().position(), glm::vec3(0, 5, 0)) << "a new parent";
    EXPECT_EQ(leaf.transform().lossyScale(), glm::vec3(1.0f));
    leaf.SetParent(nullptr, false);
    EXPECT_EQ(leaf.transform().position(), glm::vec3(0, 0, 0)) << "no parent at all";
}

TEST(EngineObjects, AnInstantiatedCopyPointsItsInnerHandlesAtItsOwnObjects) {
    Engine e;
    GameObject& tmpl = e.CreateTemplate("monster");
    GameObject& canvas = e.CreateObject("Canvas", &tmpl);
    auto& link = tmpl.AddComponent<Link>();
    auto& inner = canvas.AddComponent<Link>();
    GameObject& outside = e.CreateObject("outside");
    link.target = &canvas;
    link.peer = &inner;
    // This handle points outside the template's tree, so the copy must keep it, while the two set
    // above point inside and must be turned to the copy's own parts.
    inner.target = &outside;
    EXPECT_EQ(link.awakeCount, 0) << "templates never run";

    GameObject& copy = e.Instantiate(tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    auto* copied = copy.GetComponent<Link>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->awakeCount, 1);
    EXPECT_EQ(copied->target.get(), copy.Find("Canvas"));
    EXPECT_EQ(copied->peer.get(), copy.Find("Canvas")->GetComponent<Link>());
    EXPECT_EQ(copy.Find("Canvas")->GetComponent<Link>()->target.get(), &outside) << "outer handles stay";
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
}

TEST(EngineObjects, ScenesReplaceOrAddAndTheAdditiveLoadCompletesOnALaterFrame) {
    Engine e;
    e.RegisterScene("World", [](Engine& eng, engine::Scene&) { eng.CreateObject("WorldRoot"); });
    e.RegisterScene("Area1", [](Engine& eng, engine::Scene&) { eng.CreateObject("Area1"); });
    e.LoadScene("World");
    e.Frame(0.01);
    EXPECT_EQ(e.LoadedSceneNames(), (std::vector<std::string>{"World"}));

    auto op = e.LoadSceneAsync("Area1", engine::LoadSceneMode::Additive);
    // The operation is handed back before the scene is built; the next frame runs the builder and
    // marks it done.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(e.FindObjectByName("Area1"), nullptr);
    e.Frame(0.01);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(e.LoadedSceneNames(), (std::vector<std::string>{"World", "Area1"}));
    ASSERT_NE(e.FindObjectByName("Area1"), nullptr);
    // The first part is the scene's name and the second the object's; here they happen to be
    // equal.
    EXPECT_EQ(e.PathOf(*e.FindObjectByName("Area1")), "Area1/Area1");

    e.FindObjectByName("Area1")->SetActive(false);
    EXPECT_EQ(e.FindObjectByName("Area1"), nullptr) << "finding by name sees only active objects";

    // Without a mode the load replaces, so both loaded scenes go and a new World takes their
    // place.
    e.LoadScene("World");
    e.Frame(0.01);
    EXPECT_EQ(e.LoadedSceneNames(), (std::vector<std::string>{"World"}));
}

TEST(EngineObjects, KeptObjectsSurviveASceneLoadAndOthersAreDestroyed) {
    Engine e;
    engine::ObjectRef kept;
    engine::ObjectRef lost;
    e.RegisterScene("S", [&](Engine& eng, engine::Scene&) {
        GameObject& k = eng.CreateObject("kept");
        GameObject& l = eng.CreateObject("lost");
        // The builder runs once for each load. Only the first run sets this handle, so it goes on
        // naming the object that is kept, while the other handle is set afresh each time.
        if (!kept) kept = &k;
        lost = &l;
    });
    e.LoadScene("S");
    e.Frame(0.01);
    e.DontDestroyOnLoad(*kept);
    // The second load points the shared handle at a new object, so the first one is remembered
    // here to see it destroyed.
    engine::ObjectRef firstLost = lost;
    e.LoadScene("S");
    e.Frame(0.01);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(firstLost);
    EXPECT_EQ(e.PathOf(*kept), "DontDestroyOnLoad/kept");
}

TEST(EngineObjects, PathsUseIndicesWhereSiblingNamesRepeat) {
    Engine e;
    e.RegisterScene("S", [](Engine& eng, engine::Scene&) {
        GameObject& group = eng.CreateObject("Group");
        eng.CreateObject("Point", &group);
        eng.CreateObject("Point", &group);
        eng.CreateObject("Solo", &group);
    });
    e.LoadScene("S");
    e.Frame(0.01);
    GameObject* group = e.FindByPath("S/Group");
    ASSERT_NE(group, nullptr);
    // Two siblings are called "Point", so the path gives the index, counted from 0, in place of
    // the name; "Solo" is unique and keeps its name.
    EXPECT_EQ(e.PathOf(*group->GetChild(1)), "S/Group/#1");
    EXPECT_EQ(e.PathOf(*group->GetChild(2)), "S/Group/Solo");
    // An index is accepted at any level, even where the name would do: "#0" is the scene's first
    // top object, the group itself.
    EXPECT_EQ(e.FindByPath("S/#0/#1"), group->GetChild(1));
    EXPECT_EQ(e.FindByPath("S/Group/#9"), nullptr);
    EXPECT_EQ(e.FindByPath("Nope/Group"), nullptr);
}

TEST(EngineObjects, ActiveBehavioursOfATypeAreListedInEngineOrder) {
    Engine e;
    auto& first = e.CreateObject("1").AddComponent<Link>();
    auto& second = e.CreateObject("2").AddComponent<Link>();
    auto& third = e.CreateObject("3").AddComponent<Link>();
    second.gameObject().SetActive(false);
    EXPECT_EQ(e.FindObjectsOfType<Link>(), (std::vector<Link*>{&first, &third}));
    EXPECT_EQ(e.FindObjectOfType<Link>(), &first);
    EXPECT_EQ(e.FindBehavioursByTypeName("Link").size(), 2u);
}

TEST(EngineObjects, RandomRangesFollowTheGameRules) {
    engine::Random r(7);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of an integer range is excluded";
        const float f = r.Range(-1.5f, 1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
        // The lowest and highest values allowed for Range(0, 3) are 0 and 2; both must turn up, so
        // a range that is too narrow fails as well.
        sawLow |= v == 0;
        sawHigh |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range gives its lower bound, although the upper bound is otherwise
    // excluded.
    EXPECT_EQ(r.Range(5, 5), 5);
    engine::Random a(42);
    engine::Random b(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.NextU32(), b.NextU32()) << "the same seed gives the same numbers";
}

}  // namespace
