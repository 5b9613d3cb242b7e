// How the character runs, brakes, turns and stops, counted in frames and physics steps.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "content/animator_controllers.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/preference_store.h"
#include "platform/render/camera.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/image.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

using engine::Key;

// A character on no ground (no gravity, so only the game moves it), a camera controller, a joystick,
// and a game controller held as a template so that only its fields are used.
class PlayerMovement : public ::testing::Test {
protected:
    void SetUp() override {
        e.SetPreferenceStore(engine::PreferenceStore::InMemory());
        e.log().SetEcho(false);
        engine::PhysicsWorld::Install(e);
        e.CreateObject("Database").AddComponent<game::Database>();
        manager = &e.CreateTemplate("GameManager").AddComponent<game::GameManager>();
        game::GameManager::Instance = manager;

        engine::GameObject& joystickObject = e.CreateObject("Joystick");
        engine::GameObject& background = e.CreateObject("Background", &joystickObject);
        background.SetActive(false);
        joystick = &joystickObject.AddComponent<engine::DynamicJoystick>();
        manager->dynamicJoystick = &joystickObject;
        manager->backgroundJoystick = &background;

        engine::GameObject& body = e.CreateObject("Player");
        rig = &body.AddComponent<engine::Rigidbody>();
        rig->useGravity = false;
        animator = &body.AddComponent<engine::Animator>();
        animator->SetController(game::PlayerAnimatorController());
        for (int i = 0; i < 23; ++i) e.CreateObject("Model", &body);
        player = &body.AddComponent<game::Player>();
        manager->player = player;

        engine::GameObject& cameraObject = e.CreateObject("Main Camera");
        cameraObject.transform().localPosition = {0, 36, -34.7f};
        cameraObject.AddComponent<engine::Camera>().focalLength = 85;
        camera = &cameraObject.AddComponent<game::CameraFollow>();
        manager->cameraFollow = camera;
        e.Frame(1.0 / 60);  // Start; the joystick is not held, so the first frame stops the (no) run
        Settle();
    }
    void TearDown() override { game::GameManager::Instance = nullptr; }

    // Frames until the braking of the first frame has ended.
    void Settle() {
        for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60);
    }
    // Runs whole physics steps: each frame is exactly one step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(0.02);
    }
    float Speed() const { return glm::length(rig->velocity()); }
    float Yaw() const { return player->transform().eulerAngles().y; }
    // The first area's checkpoints, where a beaten team is taken back to: children 5 to 8 of the
    // area's entry, each with its marker as child 1, checkpoint i standing at x = i + 5; `active` is
    // the one reached last. And the black image the way back fades through.
    void CheckpointsAndBlackScreen(int active) {
        engine::GameObject& entry = e.CreateObject("NPCAndCheckpointArea1");
        for (int i = 0; i < 9; ++i) {
            engine::GameObject& c = e.CreateObject("Child", &entry);
            e.CreateObject("Base", &c);
            e.CreateObject("Marker", &c);
            c.transform().localPosition = {static_cast<float>(i), 0, 5};
        }
        manager->listNPCAndCheckpointArea.emplace_back(&entry);
        e.prefs().WriteText(game::keys::AreaCheckpoint(0, active), game::keys::kFlagOn);
        manager->bgTranstation = &e.CreateObject("Transition").AddComponent<engine::Image>();
    }

    engine::Engine e;
    game::GameManager* manager = nullptr;
    game::Player* player = nullptr;
    engine::Rigidbody* rig = nullptr;
    engine::Animator* animator = nullptr;
    engine::DynamicJoystick* joystick = nullptr;
    game::CameraFollow* camera = nullptr;
};

TEST_F(PlayerMovement, PressingWAcceleratesForAboutHalfASecondThenRunsAtTwiceTheRunSpeed) {
    e.input().SetKey(Key::W, true);
    Steps(1);  // the run starts in this frame's update, after the step
    EXPECT_FALSE(player->isRun);
    EXPECT_EQ(animator->GetFloat("Speed_f"), 1.0f);
    EXPECT_EQ(animator->GetInteger("Animation_int"), 0);
    float last = 0;
    for (int k = 1; k <= 22; ++k) {
        Steps(1);
        EXPECT_GE(Speed(), last) << "speeding up, step " << k;
        EXPECT_LT(Speed(), player->speedRun + 1e-3f) << "toward speedRun, never past it";
        last = Speed();
        EXPECT_FALSE(player->isRun);
    }
    Steps(1);  // t passed 0.45 s: full speed
    EXPECT_TRUE(player->isRun);
    Steps(1);
    EXPECT_NEAR(Speed(), 2 * player->speedRun, 1e-3) << "the run jumps to twice speedRun";
    const glm::vec3 forward = player->transform().forward();
    EXPECT_NEAR(glm::dot(glm::normalize(rig->velocity()), forward), 1.0f, 1e-4);
}

TEST_F(PlayerMovement, ReleasingWBrakesToAStandInAQuarterOfASecond) {
    e.input().SetKey(Key::W, true);
    Steps(40);
    ASSERT_TRUE(player->isRun);
    e.input().SetKey(Key::W, false);
    Steps(1);
    EXPECT_FALSE(player->isRun);
    EXPECT_EQ(animator->GetFloat("Speed_f"), 0.0f);
    const float start = Speed();
    Steps(12);  // t = 0.02 .. 0.24
    EXPECT_LT(Speed(), start);
    EXPECT_GT(Speed(), 0.0f);
    Steps(1);  // t = 0.24 + the fraction 0.96 ... then 0.26 > 0.25 ends without a last assignment
    Steps(1);
    EXPECT_LT(Speed(), 0.05f * start);
}

TEST_F(PlayerMovement, KeysTurnByTheFrameTimeAndTheTurnRate) {
    e.input().SetKey(Key::D, true);
    const float before = Yaw();
    for (int i = 0; i < 10; ++i) e.Frame(0.05);
    EXPECT_NEAR(Yaw() - before, 10 * 0.05f * player->speedRotate, 1e-2);
    e.input().SetKey(Key::D, false);
    e.input().SetKey(Key::A, true);
    for (int i = 0; i < 10; ++i) e.Frame(0.05);
    EXPECT_NEAR(Yaw(), before, 1e-2);
}

TEST_F(PlayerMovement, TheJoystickTurnsByTheStepLengthEachFrameAndSnapsWithinItsLimit) {
    // Held toward +x while facing +z: the angle is -90, so the character turns right by
    // 0.02 × speedRotate degrees every frame (whatever the frame's length) and starts to run.
    joystick->gameObject().GetChild(0)->SetActive(true);
    joystick->SetOverride(1.0f, 0.001f);
    e.Frame(0.01);
    EXPECT_NEAR(Yaw(), 0.02f * player->speedRotate, 1e-3);
    EXPECT_FALSE(player->onceTimeJoystick1) << "the joystick started a run";
    e.Frame(0.01);
    EXPECT_NEAR(Yaw(), 2 * 0.02f * player->speedRotate, 1e-3);

    // Within 3 degrees of the stick the character snaps straight to it.
    const float stick = glm::radians(Yaw() + 2.0f);
    joystick->SetOverride(std::sin(stick), std::cos(stick));
    e.Frame(0.01);
    EXPECT_NEAR(Yaw(), glm::degrees(stick), 1e-2);
}

TEST_F(PlayerMovement, AJoystickHeldExactlyOnAnAxisNeitherTurnsNorStartsARun) {
    joystick->gameObject().GetChild(0)->SetActive(true);
    joystick->SetOverride(1.0f, 0.0f);
    for (int i = 0; i < 20; ++i) e.Frame(0.02);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4);
    EXPECT_FALSE(player->isRun);
    EXPECT_TRUE(player->onceTimeJoystick1);
}

TEST_F(PlayerMovement, AStopOpensItsPanelAfterMoreThanASecondAndTwoFlagsCountTwiceAsFast) {
    engine::GameObject& catchPanel = e.CreateObject("CatchAnimalPopup");
    engine::GameObject& npcPanel = e.CreateObject("NPCPopup");
    catchPanel.SetActive(false);
    npcPanel.SetActive(false);
    manager->catchAnimalPopup = &catchPanel;
    manager->npcPopup = &npcPanel;

    // Frames of 1/8 s add up exactly.
    player->isCatch = true;
    for (int i = 0; i < 8; ++i) e.Frame(0.125);  // 1.0 s: not more than a second yet
    EXPECT_FALSE(catchPanel.activeSelf());
    e.Frame(0.125);
    EXPECT_TRUE(catchPanel.activeSelf());
    player->isCatch = false;
    catchPanel.SetActive(false);
    e.Frame(0.125);  // the stop ends: the counters reset

    player->isCatch = true;
    player->isFaceToNPC = true;
    for (int i = 0; i < 4; ++i) e.Frame(0.125);  // 4 frames × 2 flags = 1.0 s
    EXPECT_FALSE(catchPanel.activeSelf());
    e.Frame(0.125);
    EXPECT_TRUE(catchPanel.activeSelf()) << "only the first flag's panel, in the order catch, trainer, boat";
    EXPECT_FALSE(npcPanel.activeSelf());
}

TEST_F(PlayerMovement, TheEnemyCheckRunsOncePerSecondAndCountsAWildMonsterTenUnitsAway) {
    engine::GameObject& member = e.CreateObject("Member");
    auto& teamMember = member.AddComponent<game::Animal>();
    manager->myAnimals.emplace_back(&teamMember);
    engine::GameObject& wild = e.CreateObject("Wild");
    wild.transform().localPosition = player->transform().position() + glm::vec3(10, 0, 0);
    auto& monster = wild.AddComponent<game::Animal>();
    monster.idTeam = 1;

    player->timeCheckEnemy = 0;
    for (int i = 0; i < 8; ++i) e.Frame(0.125);  // one second: not beyond it
    const bool early = player->isInBattle;
    e.Frame(0.125);
    EXPECT_TRUE(player->isInBattle && !early) << "exactly 10 units counts as near";
    EXPECT_EQ(teamMember.status, game::Animal::Status::Battle);
    ASSERT_EQ(manager->listAnimalInBattle.size(), 1u);

    monster.status = game::Animal::Status::Catch;  // a monster being caught never counts
    for (int i = 0; i < 9; ++i) e.Frame(0.125);
    EXPECT_FALSE(player->isInBattle);
    EXPECT_EQ(teamMember.status, game::Animal::Status::Idle);
    EXPECT_EQ(teamMember.target.get(), &player->gameObject()) << "the team follows the player again";
}

TEST_F(PlayerMovement, ARespawnWaitsForTheBlackScreenAndAWholeTeamDown) {
    CheckpointsAndBlackScreen(2);

    engine::GameObject& member = e.CreateObject("Member");
    manager->myAnimals.emplace_back(&member.AddComponent<game::Animal>());
    player->isStop = true;
    manager->isDoneTranstationEndScene = true;
    e.Frame(0.02);
    EXPECT_TRUE(player->isStop) << "a member still shows: no respawn";
    member.SetActive(false);
    manager->isChangingArea = true;
    e.Frame(0.02);
    EXPECT_TRUE(player->isStop) << "not while the area changes";
    manager->isChangingArea = false;
    e.Frame(0.02);
    EXPECT_FALSE(player->isStop);
    EXPECT_FALSE(manager->isDoneTranstationEndScene);
    EXPECT_NEAR(player->transform().position().x, 7.0f, 1e-4) << "back at the active checkpoint, child 2 + 5";
    EXPECT_NEAR(player->transform().position().z, 4.0f, 1e-4);
    EXPECT_TRUE(manager->bgTranstation->gameObject().activeSelf()) << "the screen fades in";
    EXPECT_EQ(manager->bgTranstation->color.a, 1.0f);
}

TEST_F(PlayerMovement, AfterADefeatOnlyAFallingMemberHoldsTheWayBackNotOneThatStoodUpAgain) {
    CheckpointsAndBlackScreen(0);
    engine::GameObject& member = e.CreateObject("Member");
    game::Animal& animal = member.AddComponent<game::Animal>();
    manager->myAnimals.emplace_back(&animal);
    animal.isDeath = true;
    player->HoldUntilRespawn();
    EXPECT_TRUE(player->isStop);
    manager->isDoneTranstationEndScene = true;
    e.Frame(0.02);
    EXPECT_TRUE(player->isStop) << "the last member is still falling in sight";

    // Healed while the screen went black: shown, standing, and no longer a reason to wait.
    animal.isDeath = false;
    e.Frame(0.02);
    EXPECT_FALSE(player->isStop);
    EXPECT_FALSE(player->isWaitingRespawn);
    EXPECT_FALSE(manager->isDoneTranstationEndScene);
    EXPECT_NEAR(player->transform().position().x, 5.0f, 1e-4) << "back at checkpoint 0, child 5";
    EXPECT_NEAR(player->transform().position().z, 4.0f, 1e-4);
}

}  // namespace
