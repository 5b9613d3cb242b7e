// The engine's hook order and frame order, pinned down with a recording behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Recorders write "tag:Hook" lines through this pointer into the fixture's trace, and the tests
// drive the engine frame by frame and compare the trace with the exact list they expect. SetUp and
// TearDown attach and detach it around each test. Most checks clear the trace first, so that it
// holds only the hooks of the step under test. Frame lengths matter as much as calls: a physics
// step covers 0.02 s of scaled time, and the lengths are picked to make a step due or to keep one
// out.
std::vector<std::string>* gTrace = nullptr;

class Recorder : public engine::BehaviourOf<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    std::string tag;
    // Lets a test act from inside the engine's update walk. It runs after "Update" is noted, so
    // whatever it sets off stands later in the trace.
    std::function<void(Recorder&)> onUpdate;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // TearDown clears the pointer before the fixture's engine is destroyed, so a hook that runs
    // during that destruction is dropped here.
    void Note(const char* hook) {
        if (gTrace != nullptr) gTrace->push_back(tag + ":" + hook);
    }
};

class EngineHooks : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }

    Recorder& Make(const std::string& name, GameObject* parent = nullptr) {
        auto& r = e.CreateObject(name, parent).AddComponent<Recorder>();
        r.tag = name;
        return r;
    }

    std::vector<std::string> trace;
    Engine e;
};

TEST_F(EngineHooks, SceneLoadAwakensEveryObjectBeforeAnyStartInCreationOrder) {
    e.RegisterScene("S", [this](Engine& eng, engine::Scene&) {
        auto& a = eng.CreateObject("a").AddComponent<Recorder>();
        a.tag = "a";
        auto& b = eng.CreateObject("b").AddComponent<Recorder>();
        b.tag = "b";
        EXPECT_TRUE(trace.empty()) << "no hooks while the builder runs";
    });
    e.LoadScene("S");
    // This frame carries out the load: both objects are awakened and enabled, but Start and the
    // updates wait for the next frame.
    e.Frame(1.0 / 60);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    trace.clear();
    e.Frame(0.02);  // exactly one physics step
    EXPECT_EQ(trace, (std::vector<std::string>{"a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate",
                                               "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(EngineHooks, AnObjectInstantiatedDuringUpdateJoinsFromTheNextFrame) {
    auto& tmpl = e.CreateTemplate("spawned");
    tmpl.AddComponent<Recorder>().tag = "new";
    auto& a = Make("a");
    int spawnedAt = -1;
    a.onUpdate = [&](Recorder&) {
        // Without this guard the second frame would spawn another copy. The trace length taken
        // here marks where the copy's own hooks begin.
        if (spawnedAt < 0) {
            spawnedAt = static_cast<int>(trace.size());
            e.Instantiate(tmpl);
        }
    };
    e.Frame(0.005);
    // Awake and OnEnable at once, inside the update; no Update or LateUpdate this frame.
    const std::vector<std::string> firstFrame(trace.begin() + spawnedAt, trace.end());
    EXPECT_EQ(firstFrame, (std::vector<std::string>{"new:Awake", "new:OnEnable", "a:LateUpdate"}));
    trace.clear();
    e.Frame(0.005);
    EXPECT_EQ(trace, (std::vector<std::string>{"new:Start", "a:Update", "new:Update", "a:LateUpdate",
                                               "new:LateUpdate"}));
}

TEST_F(EngineHooks, DeactivationDisablesTheSubtreeAndReactivationEnablesWithoutASecondAwakeOrStart) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.gameObject());
    e.Frame(0.01);
    trace.clear();
    parent.gameObject().SetActive(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeSelf());
    trace.clear();
    e.Frame(0.01);
    EXPECT_TRUE(trace.empty()) << "inactive objects get no hooks";
    // No FixedUpdate is expected after this. The three frames add up to 0.01, 0.02 and 0.03 s, so
    // the only step fell due in the second frame, while the pair was inactive.
    parent.gameObject().SetActive(true);
    e.Frame(0.01);
    EXPECT_EQ(trace, (std::vector<std::string>{"p:OnEnable", "c:OnEnable", "p:Update", "c:Update",
                                               "p:LateUpdate", "c:LateUpdate"}));
}

TEST_F(EngineHooks, AnObjectCreatedInactiveIsAwakenedOnlyWhenFirstActivated) {
    e.RegisterScene("S", [](Engine& eng, engine::Scene&) {
        auto& o = eng.CreateObject("hidden");
        o.SetActive(false);
        o.AddComponent<Recorder>().tag = "hidden";
    });
    e.LoadScene("S");
    e.Frame(0.01);
    e.Frame(0.01);
    EXPECT_TRUE(trace.empty());
    e.FindByPath("S/hidden")->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable"}));
}

TEST_F(EngineHooks, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
    auto& parent = Make("p");
    Make("c", &parent.gameObject());
    e.Frame(0.01);
    trace.clear();
    engine::ObjectRef handle(&parent.gameObject());
    parent.onUpdate = [&](Recorder& self) { e.Destroy(self.gameObject()); };
    e.Frame(0.005);  // no physics step is due in this frame
    // The child still gets its Update and LateUpdate after the destroy was asked for. At the end
    // of the frame OnDisable goes from parent to child, and OnDestroy from child to parent.
    EXPECT_EQ(trace, (std::vector<std::string>{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate",
                                               "p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
    EXPECT_FALSE(handle) << "a handle to a destroyed object reads empty";
    trace.clear();
    e.Frame(0.01);
    EXPECT_TRUE(trace.empty());
}

TEST_F(EngineHooks, DelayedDestroyWaitsForScaledTime) {
    auto& r = Make("x");
    engine::ObjectRef handle(&r.gameObject());
    engine::Ref<Recorder> typed(&r);
    e.Destroy(r.gameObject(), 1.0f);
    e.time().timeScale = 0;
    for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);
    EXPECT_TRUE(handle) << "paused time holds a delayed destroy";
    e.time().timeScale = 1;
    // 59 frames make about 0.983 s of scaled time, just short of the delay; the 120 frames at
    // scale 0 counted for nothing.
    for (int i = 0; i < 59; ++i) e.Frame(1.0 / 60);
    EXPECT_TRUE(typed);
    e.Frame(1.0 / 60);  // 60 frames of 1/60 s reach the second
    EXPECT_FALSE(handle);
    EXPECT_FALSE(typed);
}

TEST_F(EngineHooks, PhysicsStepsAreCountedExactlyInScaledTime) {
    for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60);
    // 120 frames of 1/60 s are 2 s, and 2 / 0.02 gives 100 steps. A rounding error that built up
    // over the frames could lose the last one.
    EXPECT_EQ(e.time().fixedStepCount(), 100);
    e.time().timeScale = 0;
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    EXPECT_EQ(e.time().fixedStepCount(), 100) << "time scale 0 stops physics steps";
    EXPECT_FLOAT_EQ(e.time().deltaTime(), 0.0f);
    e.time().timeScale = 1;
    e.Frame(2.0);  // a long frame is capped at a third of a second
    // A third of a second holds 16 whole steps of 0.02 s (0.32 s), so the count goes from 100 to
    // 116; uncapped, 2 s would have added 100.
    EXPECT_EQ(e.time().fixedStepCount(), 116);
}

}  // namespace
