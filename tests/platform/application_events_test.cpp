// The application's pause, resume and quit reach every live behaviour, in engine order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

// Listeners append a tagged line for each pause, resume and quit to the fixture's vector, reached
// through this pointer, and the tests compare the whole vector, so a missing, extra or misplaced
// event fails. SetUp must run first, because the hooks use the pointer without a null check. The
// first test pins the order of two objects across three events; the second expects silence from a
// hidden and a destroyed object.
std::vector<std::string>* gHeard = nullptr;

class Listener : public engine::BehaviourOf<Listener> {
public:
    static constexpr const char* kTypeName = "Listener";
    std::string tag;
    void OnApplicationPause(bool paused) override {
        gHeard->push_back(tag + (paused ? ":pause" : ":resume"));
    }
    void OnApplicationQuit() override { gHeard->push_back(tag + ":quit"); }
};

class ApplicationEvents : public ::testing::Test {
protected:
    void SetUp() override { gHeard = &heard; }
    void TearDown() override { gHeard = nullptr; }
    Listener& Make(const std::string& name) {
        auto& l = e.CreateObject(name).AddComponent<Listener>();
        l.tag = name;
        return l;
    }
    std::vector<std::string> heard;
    engine::Engine e;
};

TEST_F(ApplicationEvents, PauseResumeAndQuitReachEveryLiveBehaviourInEngineOrder) {
    Make("a");
    Make("b");
    e.Frame(1.0 / 60);
    e.RaiseApplicationPause(true);
    e.RaiseApplicationPause(false);
    e.RaiseApplicationQuit();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "b:resume", "a:quit", "b:quit"}));
}

TEST_F(ApplicationEvents, HiddenAndDestroyedBehavioursHearNothing) {
    Make("shown");
    Make("hidden").gameObject().SetActive(false);
    Listener& gone = Make("gone");
    e.Frame(1.0 / 60);
    // The object goes at the end of a frame, so the Frame call after this one removes it before
    // the events are raised.
    e.Destroy(gone.gameObject());
    e.Frame(1.0 / 60);
    e.RaiseApplicationPause(true);
    e.RaiseApplicationQuit();
    EXPECT_EQ(heard, (std::vector<std::string>{"shown:pause", "shown:quit"}));
}

}  // namespace
