// Hooks that change the tree while the engine walks it: every object of the walk gets its hook
// exactly once, re-parenting and parented copies asked for by a hook wait for the walk to end, and
// nothing added to a dying tree is left running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using Trace = std::vector<std::string>;

// The tests give probes work to do inside a hook, such as moving, destroying, copying or switching
// objects, and then compare the hooks that followed with an exact list. The work is set after the
// objects have started, or before their first activation, and is set off by SetActive or by the
// end of a frame with a destroy pending. Hooks reach the fixture's trace through this pointer,
// which is attached only while a test runs. Tests that loop over cases tear their objects down at
// the end of each round, so that the next one starts with none left running.
Trace* gTrace = nullptr;

// Notes every hook as "tag:Hook"; a test gives it work to do in OnEnable, OnDisable or OnDestroy.
class Probe : public engine::BehaviourOf<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
    std::string tag;
    std::function<void(Probe&)> onEnable;
    std::function<void(Probe&)> onDisable;
    std::function<void(Probe&)> onDestroy;

    void Awake() override { Note("Awake"); }
    void OnEnable() override {
        Note("OnEnable");
        RunOnce(onEnable);
    }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override {
        Note("OnDisable");
        RunOnce(onDisable);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        RunOnce(onDestroy);
    }

private:
    void Note(const char* hook) {
        if (gTrace != nullptr) gTrace->push_back(tag + ":" + hook);
    }
    // Each piece of work runs once, so that the engine's own teardown does not repeat it.
    void RunOnce(std::function<void(Probe&)>& work) {
        // The work is taken out before it is called, so a hook that sets off the same hook again
        // finds nothing to run. It also captures locals of the test by reference, and those are
        // gone when the fixture destroys the engine.
        if (!work) return;
        auto run = std::move(work);
        work = nullptr;
        run(*this);
    }
};

class EngineTreeWalks : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }

    Probe& Make(const std::string& name, GameObject* parent = nullptr) {
        auto& p = e.CreateObject(name, parent).AddComponent<Probe>();
        p.tag = name;
        return p;
    }
    // A group "g" with the children "a", "b" and "c", all started.
    void MakeGroup() {
        g = &Make("g").gameObject();
        a = &Make("a", g).gameObject();
        b = &Make("b", g).gameObject();
        c = &Make("c", g).gameObject();
        e.Frame(0.005);
        trace.clear();
    }
    // The object must have a Probe; the result is used without a null check.
    Probe& ProbeOf(GameObject* o) { return *o->GetComponent<Probe>(); }
    static std::vector<GameObject*> ChildrenOf(const GameObject& o) {
        std::vector<GameObject*> out;
        for (int i = 0; i < o.childCount(); ++i) out.push_back(o.GetChild(i));
        return out;
    }
    // The hooks one object got, in order.
    Trace HooksOf(const std::string& tag) const {
        Trace out;
        for (const std::string& t : trace) {
            // Matches only at the start of the line, and the colon keeps one tag from matching a
            // longer one that begins with it. For tag "a", "a:Update" gives "Update".
            if (t.rfind(tag + ":", 0) == 0) out.push_back(t.substr(tag.size() + 1));
        }
        return out;
    }
    // One frame with no physics step.
    void Frame() { e.Frame(0.005); }

    Trace trace;
    Engine e;
    GameObject* g = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
};

TEST_F(EngineTreeWalks, AnObjectThatMovesItselfAwayInOnDisableLeavesNoSiblingRunning) {
    // As a pooled effect does: when its group is switched off it goes back to the pool.
    struct Case {
        const char* pool;
        bool poolActive;
        Trace walk;
        Trace nextFrame;
    };
    const std::vector<Case> cases{
        {"a hidden pool", false, {"g:OnDisable", "a:OnDisable", "b:OnDisable", "c:OnDisable"}, {}},
        {"a shown pool",
         true,
         {"g:OnDisable", "a:OnDisable", "b:OnDisable", "c:OnDisable", "a:OnEnable"},
         {"a:Update", "a:LateUpdate"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pool);
        trace.clear();
        GameObject& pool = e.CreateObject("pool");
        pool.SetActive(k.poolActive);
        MakeGroup();
        GameObject* parentInHook = nullptr;
        // Asks for the move in the middle of the walk over the group's children, then reads the
        // parent back, which must still be the group.
        ProbeOf(a).onDisable = [&](Probe& self) {
            self.gameObject().SetParent(&pool, false);
            parentInHook = self.gameObject().parent();
        };

        g->SetActive(false);
        // In a shown pool the moved object becomes active again, so its OnEnable comes after the
        // last OnDisable of the walk; in a hidden pool it simply stays off.
        EXPECT_EQ(trace, k.walk);
        EXPECT_EQ(parentInHook, g) << "the move waits for the walk to end";
        EXPECT_EQ(a->parent(), &pool);
        EXPECT_EQ(ChildrenOf(*g), (std::vector<GameObject*>{b, c}));
        EXPECT_FALSE(b->activeInHierarchy());
        trace.clear();
        Frame();
        EXPECT_EQ(trace, k.nextFrame) << "b and c are off and get no Update";

        trace.clear();
        g->SetActive(true);
        // The moved object is no longer a child of the group, so switching the group on does not
        // reach it.
        EXPECT_EQ(trace, (Trace{"g:OnEnable", "b:OnEnable", "c:OnEnable"}));
        e.Destroy(*g);
        e.Destroy(pool);
        // Carries out both destroys, so that nothing from this round shows up in the next one's
        // trace.
        Frame();
    }
}

TEST_F(EngineTreeWalks, AnObjectDestroyedFromOnDisableIsDisabledOnceAndDestroyedAtTheEndOfTheFrame) {
    MakeGroup();
    engine::ObjectRef doomed(b);
    // The walk has not reached this sibling yet when it is marked. It still gets its OnDisable in
    // its turn, and since it is off by the end of the frame, only OnDestroy is left for then.
    ProbeOf(a).onDisable = [&](Probe&) { e.Destroy(*b); };
    g->SetActive(false);
    EXPECT_EQ(trace, (Trace{"g:OnDisable", "a:OnDisable", "b:OnDisable", "c:OnDisable"}));
    EXPECT_TRUE(doomed) << "destroying only marks it";
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (Trace{"b:OnDestroy"}));
    EXPECT_FALSE(doomed);
    EXPECT_EQ(ChildrenOf(*g), (std::vector<GameObject*>{a, c}));
    trace.clear();
    g->SetActive(true);
    Frame();
    EXPECT_EQ(HooksOf("a"), (Trace{"OnEnable", "Update", "LateUpdate"}));
    EXPECT_EQ(HooksOf("c"), (Trace{"OnEnable", "Update", "LateUpdate"}));
    EXPECT_TRUE(HooksOf("b").empty());
}

TEST_F(EngineTreeWalks, ObjectsDestroyedFromOnDisableWhileATreeIsDestroyedGoInTheSameFrame) {
    MakeGroup();
    GameObject& other = Make("other").gameObject();
    // Gives the extra object its Start now, so that all five have the same hooks to come in the
    // frame under test.
    Frame();
    ProbeOf(a).onDisable = [&](Probe&) {
        e.Destroy(*b);  // already going with its parent
        // This is asked for while the end of the frame is already destroying the group, and must
        // still be done in that same pass.
        e.Destroy(other);
    };
    e.Destroy(*g);
    trace.clear();
    Frame();
    // One OnDisable and one OnDestroy each, even for the child that was destroyed both by itself
    // and with its parent.
    const Trace after{"Update", "LateUpdate", "OnDisable", "OnDestroy"};
    for (const char* tag : {"g", "a", "b", "c", "other"}) EXPECT_EQ(HooksOf(tag), after) << tag;
    trace.clear();
    Frame();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(e.behaviourCount(), 0u);
}

TEST_F(EngineTreeWalks, ACopyInstantiatedFromOnEnableJoinsItsParentWhenTheActivationEnds) {
    GameObject& tmpl = e.CreateTemplate("spark");
    tmpl.AddComponent<Probe>().tag = "spark";
    g = &e.CreateObject("g");
    // Switched off before the children are made, so that their Awake and OnEnable wait for the
    // activation below.
    g->SetActive(false);
    Make("a", g);
    Make("b", g);
    GameObject* copy = nullptr;
    GameObject* parentSeen = nullptr;
    // This and the count below start at values the checks reject, so they cannot pass by default
    // if the hook never sets them.
    bool activeSeen = true;
    int childrenSeen = -1;
    ProbeOf(g->GetChild(0)).onEnable = [&](Probe&) {
        copy = &e.Instantiate(tmpl, g);
        parentSeen = copy->parent();
        activeSeen = copy->activeInHierarchy();
        childrenSeen = g->childCount();
    };

    g->SetActive(true);
    ASSERT_NE(copy, nullptr) << "Instantiate returns the copy at once";
    EXPECT_EQ(parentSeen, g) << "it reads its parent at once";
    EXPECT_FALSE(activeSeen) << "but it is not active until it is among the parent's children";
    // Only "a" and "b" are counted; the copy is added to the list when the activation ends, and
    // then takes index 2.
    EXPECT_EQ(childrenSeen, 2);
    EXPECT_EQ(trace,
              (Trace{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "spark:Awake", "spark:OnEnable"}));
    EXPECT_EQ(copy->siblingIndex(), 2);
    EXPECT_TRUE(copy->activeInHierarchy());
    // No scene is loaded in this test, and the path of an object made that way begins with
    // DontDestroyOnLoad.
    EXPECT_EQ(e.PathOf(*copy), "DontDestroyOnLoad/g/spark");

    trace.clear();
    Frame();
    for (const char* tag : {"a", "b", "spark"}) {
        // The copy was awakened last but starts in the same frame as the two that were there
        // before it.
        EXPECT_EQ(HooksOf(tag), (Trace{"Start", "Update", "LateUpdate"})) << tag;
    }
}

TEST_F(EngineTreeWalks, ASiblingDeactivatedFromOnDisableIsDisabledOnceWithItsChildren) {
    // "a" switches "c" (which holds "d") off as it goes, either alone or with the whole group.
    struct Case {
        const char* what;
        bool wholeGroup;
        Trace walk;
    };
    const std::vector<Case> cases{
        {"a alone", false, {"a:OnDisable", "c:OnDisable", "d:OnDisable"}},
        {"the whole group",
         true,
         {"g:OnDisable", "a:OnDisable", "b:OnDisable", "c:OnDisable", "d:OnDisable"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MakeGroup();
        Make("d", c);
        Frame();
        // With "a" alone, this switches "c" and "d" off at once. With the whole group, the walk is
        // still under way, so only the flag changes here and the walk disables both when it gets
        // to them, after "b".
        ProbeOf(a).onDisable = [&](Probe&) { c->SetActive(false); };
        trace.clear();
        (k.wholeGroup ? g : a)->SetActive(false);
        EXPECT_EQ(trace, k.walk);
        EXPECT_FALSE(c->activeSelf());

        trace.clear();
        g->SetActive(true);
        // Needed where "a" was switched off by itself, since the group's own flag was never off
        // and setting it changes nothing.
        a->SetActive(true);
        Frame();
        EXPECT_EQ(HooksOf("c"), Trace{}) << "c keeps its own flag off";
        EXPECT_EQ(HooksOf("d"), Trace{});
        // "b" was disabled only when the whole group went, so only then does it get an OnEnable.
        EXPECT_EQ(HooksOf("b"),
                  (k.wholeGroup ? Trace{"OnEnable", "Update", "LateUpdate"} : Trace{"Update", "LateUpdate"}));
        e.Destroy(*g);
        Frame();
    }
}

TEST_F(EngineTreeWalks, AGroupSwitchedBackOnFromOnDisableKeepsEveryMemberRunning) {
    MakeGroup();
    // Turns the group back on when only the group and "a" have been disabled. The walk must not go
    // on to "b" and "c", and just the two that were off get an OnEnable.
    ProbeOf(a).onDisable = [&](Probe&) { g->SetActive(true); };
    g->SetActive(false);
    EXPECT_EQ(trace, (Trace{"g:OnDisable", "a:OnDisable", "g:OnEnable", "a:OnEnable"}))
        << "b and c were never off";
    trace.clear();
    Frame();
    for (const char* tag : {"g", "a", "b", "c"}) {
        EXPECT_EQ(HooksOf(tag), (Trace{"Update", "LateUpdate"})) << tag;
    }
}

TEST_F(EngineTreeWalks, WhatAHookAddsToADyingTreeNeverRunsAndWhatItMovesAwayStillGoes) {
    // Each case is something the dying group's hooks do; "k" is a live object elsewhere.
    struct Case {
        // Either hook may be null, which means the group does nothing there. The functions get the
        // template and the keeper as arguments because both are made anew for each case.
        const char* what;
        std::function<void(GameObject& tmpl, GameObject& keeper)> onDisable;
        std::function<void(GameObject& tmpl, GameObject& keeper)> onDestroy;
    };
    const std::vector<Case> cases{
        {"a copy instantiated under it from OnDestroy", nullptr,
         [this](GameObject& tmpl, GameObject&) { e.Instantiate(tmpl, g); }},
        {"a copy instantiated under it from OnDisable",
         [this](GameObject& tmpl, GameObject&) { e.Instantiate(tmpl, g); }, nullptr},
        {"a behaviour added to it from OnDestroy", nullptr,
         [this](GameObject&, GameObject&) { g->AddComponent<Probe>().tag = "spark"; }},
        {"a live object moved under it from OnDestroy", nullptr,
         [this](GameObject&, GameObject& keeper) { keeper.GetChild(0)->SetParent(g); }},
        {"one of its children handed to a live object from OnDisable",
         [this](GameObject&, GameObject& keeper) { b->SetParent(&keeper); }, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject& tmpl = e.CreateTemplate("spark");
        tmpl.AddComponent<Probe>().tag = "spark";
        GameObject& keeper = e.CreateObject("keeper");
        Make("k", &keeper);
        MakeGroup();
        // The lambda holds the case, the template and the keeper by reference, which is sound
        // because the group is destroyed within this same round.
        if (k.onDisable) ProbeOf(g).onDisable = [&](Probe&) { k.onDisable(tmpl, keeper); };
        if (k.onDestroy) ProbeOf(g).onDestroy = [&](Probe&) { k.onDestroy(tmpl, keeper); };
        e.Destroy(*g);
        Frame();
        std::vector<std::string> names;
        for (GameObject* child : ChildrenOf(keeper)) names.push_back(child->name());
        // Holds for both moves: the live child asked to go under the dying group stays where it
        // was, and the dying child handed to the keeper does not arrive.
        EXPECT_EQ(names, std::vector<std::string>{"k"}) << "the keeper keeps what it had, and only that";
        EXPECT_TRUE(HooksOf("spark").empty());
        // In the last case this child was handed to a live parent, yet it is disabled and
        // destroyed with its group.
        EXPECT_EQ(HooksOf("b"), (Trace{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));

        trace.clear();
        Frame();
        EXPECT_EQ(trace, (Trace{"k:Update", "k:LateUpdate"})) << "only the live object runs";
        // Shows that what was added is gone and not merely silent. The count leaves out the
        // template's own Probe, which never runs.
        EXPECT_EQ(e.behaviourCount(), 1u);
        e.Destroy(keeper);
        Frame();
        trace.clear();
    }
}

}  // namespace
