// The camera's zoom sequences and modes, counted in physics steps.
#include <gtest/gtest.h>

#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "profile/database.h"
#include "world/game_manager.h"

namespace {

// A camera with its controller, following a target; the game controller and the profile facade are
// templates whose fields the camera reads. The screen is a 1080x1920 phone's.
class CameraZoom : public ::testing::Test {
protected:
    // The order matters: both Instance pointers, the lens and the target are in place before the
    // first frame, because that frame runs the controller's Start.
    void SetUp() override {
        db = &e.CreateTemplate("Database").AddComponent<game::Database>();
        // 1920 / 1080 / 1.777 is about 1.0004, close to 1 but not equal. A zoom goal of 85
        // therefore becomes about 85.04, which is why the tests multiply their goals by the ratio.
        db->ratioLengthCamera = 1920.0f / 1080.0f / 1.777f;
        game::Database::Instance = db;
        ratio = db->ratioLengthCamera;
        manager = &e.CreateTemplate("GameManager").AddComponent<game::GameManager>();
        manager->typeGame = game::GameManager::TypeGame::Stadium;  // the camera takes its target as set
        game::GameManager::Instance = manager;
        target = &e.CreateObject("Target");
        engine::GameObject& object = e.CreateObject("Main Camera");
        object.transform().localPosition = {0, 36, -34.7f};
        object.transform().SetEulerAngles({46, 0, 0});
        lens = &object.AddComponent<engine::Camera>();
        lens->focalLength = 85;
        follow = &object.AddComponent<game::CameraFollow>();
        follow->target = target;
        e.Frame(0.001);  // Start
    }
    // Both pointers lead to objects created through this fixture's engine, which is destroyed with
    // the fixture. Left set, they would dangle in the next test.
    void TearDown() override {
        game::GameManager::Instance = nullptr;
        game::Database::Instance = nullptr;
    }
    // Each frame lasts one physics step of 0.02 s, so 25 steps make half a second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(0.02);
    }

    engine::Engine e;
    game::Database* db = nullptr;
    float ratio = 1;
    game::GameManager* manager = nullptr;
    engine::GameObject* target = nullptr;
    engine::Camera* lens = nullptr;
    game::CameraFollow* follow = nullptr;
};

TEST_F(CameraZoom, ZoomInLandsOnItsGoalOnItsLastStepAfterHalfASecond) {
    lens->focalLength = 70;
    follow->ZoomIn();  // the first step runs at once, at clock 0
    EXPECT_EQ(lens->focalLength, 70.0f);
    Steps(24);  // clock 0.48
    EXPECT_GT(lens->focalLength, 84.0f);
    EXPECT_TRUE(e.routines().IsRunning(follow->c2));
    Steps(1);  // clock 0.5: the fraction is 1
    EXPECT_FLOAT_EQ(lens->focalLength, 85.0f * ratio);
    EXPECT_NEAR(follow->transform().eulerAngles().x, 46.0f, 1e-3);
    // Landing on the goal and ending are separate: the routine is only required to be over one
    // step after the goal was reached.
    Steps(1);
    EXPECT_FALSE(e.routines().IsRunning(follow->c2));
}

TEST_F(CameraZoom, BattleModeFramesWiderOverThreeQuartersOfASecondAndSetsTheBattleFlag) {
    follow->BattleMode();
    EXPECT_TRUE(follow->isInBattle);
    // 0.75 s is 37.5 steps, so no step falls on the end. The last one reaches 0.74 / 0.75, about
    // 0.987 of the way, hence a tolerance here where ZoomIn can be checked for its exact goal.
    Steps(37);  // the last step is at clock 0.74
    EXPECT_NEAR(lens->focalLength, 55.0f * ratio, 0.05f);
    Steps(1);
    EXPECT_FALSE(e.routines().IsRunning(follow->c3));
    // No step is run in between, so the flag has to be cleared by the call itself.
    follow->ZoomIn();
    EXPECT_FALSE(follow->isInBattle) << "the other zooms clear it";
}

TEST_F(CameraZoom, ZoomOutEndsAtOnceOnExactlySeventyAndOtherwiseNeverEndsByItself) {
    lens->focalLength = 70;
    const glm::vec3 before = follow->transform().eulerAngles();
    follow->ZoomOut();
    EXPECT_FALSE(e.routines().IsRunning(follow->c1));
    EXPECT_EQ(follow->transform().eulerAngles(), before) << "the angles are left as they were";

    lens->focalLength = 85;
    follow->ZoomOut();
    // Four seconds is far more than the approach needs: with 15 % of the rest covered per step,
    // the initial gap of about 15 shrinks below float precision. The lens then rests at 70 times
    // the ratio, about 70.03, which is still not the exact 70 that ends the routine.
    Steps(200);
    EXPECT_TRUE(e.routines().IsRunning(follow->c1)) << "the 15 % steps never land on 70 exactly";
    EXPECT_FLOAT_EQ(lens->focalLength, 70.0f * ratio);
    EXPECT_NEAR(follow->transform().eulerAngles().x, 43.0f, 1e-2);
}

TEST_F(CameraZoom, ANewZoomStopsTheRunningOneWhereItIs) {
    follow->BattleMode();
    // 0.2 s into a zoom of 0.75 s, so the lens is between its two framings.
    Steps(10);
    const float midway = lens->focalLength;
    follow->ZoomInForCatch();
    EXPECT_FALSE(e.routines().IsRunning(follow->c3));
    EXPECT_FALSE(follow->isInBattle);
    // Exact equality works because a new zoom's first step runs at clock 0 and leaves the lens
    // where it was.
    EXPECT_EQ(lens->focalLength, midway) << "the new zoom starts from where the old one stopped";
    Steps(25);
    EXPECT_FLOAT_EQ(lens->focalLength, 105.0f * ratio);
}

TEST_F(CameraZoom, BattleFramingWithNoLivingTeamEndsAtTheFirstCount) {
    // Leaves the Stadium type set by the fixture. The manager is a bare template to which no team
    // was added.
    manager->typeGame = game::GameManager::TypeGame::Normal;
    follow->isInBattle = true;
    for (int i = 0; i < 5; ++i) e.Frame(0.1);  // 0.5 s: no count yet
    EXPECT_TRUE(follow->isInBattle);
    // The sixth frame brings the time to about 0.6 s, and the first count falls on it.
    e.Frame(0.1);
    EXPECT_FALSE(follow->isInBattle) << "an empty team counts as all down";
    EXPECT_TRUE(follow->isCheckAllDeath);
    // The flag is raised again without resetting isCheckAllDeath, so one more frame is enough to
    // clear it, long before another count is due.
    follow->isInBattle = true;
    e.Frame(0.1);
    EXPECT_FALSE(follow->isInBattle) << "the count holds until the next one";
}

TEST_F(CameraZoom, RunningTowardTheScreensBottomTheFollowedPointLeadsAheadSoThePlayerStaysAboveTheMiddle) {
    struct Case {
        const char* what;
        glm::vec3 velocity;
        float lead;  // along z, once the run has settled
    };
    // Only movement towards negative z gives a lead, and the settled lead equals one second of
    // that movement: -4 units a second lead by -4, -2 by -2.
    const Case cases[] = {
        {"down the screen at full speed", {0, 0, -4}, -4},
        {"down the screen at half speed", {0, 0, -2}, -2},
        {"up the screen", {0, 0, 4}, 0},
        {"across the screen", {4, 0, 0}, 0},
    };
    const float aspect = 1080.0f / 1920.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one camera, so the target goes back to the origin and three seconds of
        // rest let the previous case's lead fade before the next one is measured.
        target->transform().localPosition = {0, 0, 0};
        Steps(150);  // at rest, the lead eases away
        ASSERT_NEAR(glm::length(follow->leadAhead), 0.0f, 0.02f);
        target->transform().localPosition += c.velocity * 0.02f;
        Steps(1);
        // After a single step the target has moved at most 4 * 0.02 = 0.08 units, and the lead
        // must not have jumped to its full size.
        EXPECT_LT(glm::length(follow->leadAhead), 0.2f) << "it eases in";
        for (int i = 0; i < 150; ++i) {
            target->transform().localPosition += c.velocity * 0.02f;
            Steps(1);
        }
        EXPECT_NEAR(follow->leadAhead.z, c.lead, 0.05f);
        EXPECT_NEAR(follow->leadAhead.x, 0.0f, 0.05f);
        // Viewport y grows upwards and 0.5 is the middle of the screen. The check applies only to
        // the cases that run down the screen.
        const float onScreen = lens->WorldToViewportPoint(target->transform().position(), aspect).y;
        if (c.lead < 0) {
            EXPECT_GT(onScreen, 0.5f) << "the player runs above the middle, clear of the team bar";
        }
    }
}

TEST(CameraStadium, TheOpeningMoveEndsAsSoonAsTheCameraReaches38Point8) {
    engine::Engine e;
    auto& manager = e.CreateTemplate("GameManager").AddComponent<game::GameManager>();
    manager.typeGame = game::GameManager::TypeGame::Stadium;
    game::GameManager::Instance = &manager;
    engine::GameObject& object = e.CreateObject("Main Camera");
    object.transform().localPosition = {0, 39, -30.3f};  // the framing place, from which the offset is taken
    object.AddComponent<engine::Camera>().focalLength = 60;
    auto& follow = object.AddComponent<game::CameraFollow>();
    follow.isInStadium = true;
    follow.target = &e.CreateObject("Centre");
    e.Frame(0.001);
    EXPECT_FALSE(follow.isDoneFirstMoveCamera);
    // The first frame drops the camera from its framing height of 39 to 9, and the opening move
    // climbs back from there.
    EXPECT_NEAR(object.transform().position().y, 9.0f, 1e-4);
    int steps = 0;
    // The limit of 1000 steps, 20 s of game time, ends the loop even if the move never finishes.
    while (!follow.isDoneFirstMoveCamera && steps < 1000) {
        e.Frame(0.02);
        ++steps;
    }
    EXPECT_GE(object.transform().position().y, 38.8f);
    EXPECT_LT(object.transform().position().y, 39.0f);
    // 2.6 s are 130 steps; the tolerance accepts roughly 115 to 145.
    EXPECT_NEAR(steps * 0.02, 2.6, 0.3) << "slow at first, then faster: about 2.6 s";
    // This test has no fixture to clear the pointer. The checks above are all expectations, which
    // do not leave the function, so a failed one still reaches this line.
    game::GameManager::Instance = nullptr;
}

}  // namespace
