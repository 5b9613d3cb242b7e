// On which frame a routine resumes after each kind of wait, and how routines end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"

namespace {

using engine::Engine;
using engine::NextFixedStep;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Seconds;

// Host's routines write the frame or step number at each point they reach, so the marks show
// exactly when every wait ended. StartRoutine runs a routine at once up to its first wait, which
// is why a mark is there before the next frame; after that, Frame calls resume it. The tests cover
// waits for frames, physics steps and scaled seconds, and then the ways a routine ends early: its
// owner is deactivated or destroyed, or it is stopped by its handle.
class Host : public engine::BehaviourOf<Host> {
public:
    static constexpr const char* kTypeName = "Host";
    std::vector<long long> marks;  // frame numbers (or physics step numbers) at each step

    Routine WaitFrames(int n) {
        marks.push_back(engine().time().frameCount());
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            marks.push_back(engine().time().frameCount());
        }
    }
    Routine WaitSteps(int n) {
        marks.push_back(engine().time().fixedStepCount());
        for (int i = 0; i < n; ++i) {
            co_await NextFixedStep{};
            marks.push_back(engine().time().fixedStepCount());
        }
    }
    Routine WaitSeconds(float s) {
        marks.push_back(engine().time().frameCount());
        co_await Seconds{s};
        marks.push_back(engine().time().frameCount());
    }
    Routine HideSelfThenContinue() {
        co_await NextFrame{};
        gameObject().SetActive(false);
        marks.push_back(1);  // runs: the code up to the next wait still finishes
        co_await NextFrame{};
        marks.push_back(2);  // never runs
    }
    Routine Forever() {
        for (;;) {
            marks.push_back(engine().time().frameCount());
            co_await NextFrame{};
        }
    }
};

class EngineRoutines : public ::testing::Test {
protected:
    Engine e;
    // Must stay below the engine: members are initialised in the order they are declared, and this
    // one is made by the engine.
    Host& host = e.CreateObject("host").AddComponent<Host>();
};

TEST_F(EngineRoutines, NextFrameResumesOnEachFollowingFrame) {
    e.Frame(1.0 / 60);  // frame 1
    host.StartRoutine(host.WaitFrames(3));
    EXPECT_EQ(host.marks, (std::vector<long long>{1}));
    for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60);
    EXPECT_EQ(host.marks, (std::vector<long long>{1, 2, 3, 4}));
}

TEST_F(EngineRoutines, NextFixedStepResumesAfterEachPhysicsStepEvenSeveralInOneFrame) {
    host.StartRoutine(host.WaitSteps(3));
    e.Frame(0.045);  // two physics steps in this frame
    // Steps fall due at 0.02 and 0.04 s, and the routine resumes after each. The next is due at
    // 0.06 s, which the frames below pass on the second one, at 0.065 s.
    EXPECT_EQ(host.marks, (std::vector<long long>{0, 1, 2}));
    e.Frame(0.01);  // no step is due yet
    EXPECT_EQ(host.marks.size(), 3u);
    e.Frame(0.01);
    EXPECT_EQ(host.marks, (std::vector<long long>{0, 1, 2, 3}));
}

TEST_F(EngineRoutines, SecondsResumeOnTheFirstFrameThatReachesTheTimeAndStandStillWhilePaused) {
    e.Frame(0.1);  // frame 1, t = 0.1
    host.StartRoutine(host.WaitSeconds(0.5f));
    e.time().timeScale = 0;
    for (int i = 0; i < 30; ++i) e.Frame(0.1);
    EXPECT_EQ(host.marks.size(), 1u);
    e.time().timeScale = 1;
    for (int i = 0; i < 4; ++i) e.Frame(0.1);  // t = 0.5
    EXPECT_EQ(host.marks.size(), 1u);
    e.Frame(0.1);  // t = 0.6, the wait began at 0.1
    ASSERT_EQ(host.marks.size(), 2u);
    // Paused frames are still counted: 1 before the start, 30 at time scale 0 and 5 more to reach
    // the time make 36.
    EXPECT_EQ(host.marks[1], 36);
}

TEST_F(EngineRoutines, AZeroSecondWaitStillResumesOnALaterFrame) {
    e.Frame(0.1);
    host.StartRoutine(host.WaitSeconds(0));
    EXPECT_EQ(host.marks.size(), 1u);
    e.Frame(0.1);
    EXPECT_EQ(host.marks, (std::vector<long long>{1, 2}));
}

TEST_F(EngineRoutines, DeactivatingTheOwnerEndsItsRoutinesEvenFromInsideOne) {
    host.StartRoutine(host.HideSelfThenContinue());
    e.Frame(0.01);
    e.Frame(0.01);
    host.gameObject().SetActive(true);
    e.Frame(0.01);
    e.Frame(0.01);
    // Switching the owner back on does not bring the routine back, so the mark after its second
    // wait is missing.
    EXPECT_EQ(host.marks, (std::vector<long long>{1}));
    EXPECT_EQ(e.routines().Count(), 0u);
}

TEST_F(EngineRoutines, StoppingByHandleEndsTheRoutineAtItsCurrentWait) {
    e.Frame(0.01);
    RoutineHandle c = host.StartRoutine(host.Forever());
    e.Frame(0.01);
    host.StopRoutine(c);
    // Stopping also empties the handle passed in, so it can be tested afterwards.
    EXPECT_FALSE(c);
    e.Frame(0.01);
    EXPECT_EQ(host.marks, (std::vector<long long>{1, 2}));
    RoutineHandle stale{12345};
    host.StopRoutine(stale);  // a stale handle is harmless
}

TEST_F(EngineRoutines, DestroyingTheOwnerEndsItsRoutinesAndARoutineCannotStartOnAnInactiveObject) {
    e.Frame(0.01);
    host.StartRoutine(host.Forever());
    e.Destroy(host.gameObject());
    e.Frame(0.01);  // the routine still resumes in this frame; the object goes at its end
    EXPECT_EQ(e.routines().Count(), 0u);

    Host& other = e.CreateObject("other").AddComponent<Host>();
    other.gameObject().SetActive(false);
    // Calling Forever() only makes the routine. It is refused before its body runs, so the handle
    // is empty and not even the first mark is written.
    EXPECT_FALSE(other.StartRoutine(other.Forever()));
    EXPECT_TRUE(other.marks.empty());
}

}  // namespace
