/*
 * Drives the player's body each frame: the stops that lead to a panel come first, then the
 * respawn, then keyboard and joystick movement, and about once a second a search for nearby
 * enemies. Running passes between two coroutines that ease the velocity up or down and set isRun
 * for the movement code. The onceTime flags turn conditions that last many frames into single
 * events, so each has to be armed again when its condition ends. The enemy search also sets the
 * team's status and the camera's battle view.
 */
#include "world/player.h"

#include <cmath>

#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/dynamic_joystick.h"
#include "profile/database.h"
#include "world/footstep_loop.h"
#include "world/game_manager.h"

namespace game {

namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;

GameManager& Manager() {
    return *GameManager::Instance;
}
CameraFollow* Camera() {
    return GameManager::Instance->cameraFollow.get();
}

float YawOf(const glm::quat& q) {
    return engine::QuatToEuler(q).y;
}

// Signed angle in degrees from a to b in the horizontal plane, taking (x, z) pairs and counting
// counter-clockwise from x toward z as positive.
float SignedAngleXZ(const glm::vec3& a, const glm::vec3& b) {
    // From +z to +x this gives cross = 0 * 0 - 1 * 1 = -1 and dot = 0, so -90 degrees.
    const float cross = a.x * b.z - a.z * b.x;
    const float dot = a.x * b.x + a.z * b.z;
    return glm::degrees(std::atan2(cross, dot));
}

}  // namespace

void Player::Start() {
    // The running code uses rig without a check, so the object needs a Rigidbody; a missing
    // Animator is tolerated.
    rig = gameObject().GetComponent<engine::Rigidbody>();
    animator = gameObject().GetComponent<engine::Animator>();
    ShowCharacter(Database::Instance->ReturnCurrentIDCharacter());
}

void Player::ShowCharacter(int idCharacter) {
    for (int i = 0; i < 22; ++i) {
        // Models are children 1 to 22, so id 0 shows child 1. An id outside 0 to 21 hides them
        // all.
        if (engine::GameObject* model = gameObject().GetChild(i + 1)) model->SetActive(i == idCharacter);
    }
}

// ---------------------------------------------------------------- running

void Player::Turn(float degrees) {
    // About the world's vertical axis; a positive yaw turns forward from +z toward +x.
    transform().SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) *
                            transform().rotation());
}

void Player::StartRun() {
    if (animator) {
        animator->SetFloat("Speed_f", 1);
        animator->SetInteger("Animation_int", 0);
    }
    // Both coroutines write the velocity, so the braking one has to end before the speeding-up one
    // starts.
    if (c2) StopRoutine(c2);
    FootstepLoop::Running(true);
    c1 = StartRoutine(RunStart());
}

void Player::StopRun() {
    if (animator) {
        animator->SetFloat("Speed_f", 0);
        animator->SetInteger("Animation_int", 1);
    }
    if (c1) StopRoutine(c1);
    FootstepLoop::Running(false);
    c2 = StartRoutine(RunStop());
}

engine::Routine Player::RunStart() {
    if (CameraFollow* camera = Camera()) {
        if (isInBattle) {
            camera->BattleMode();
        } else {
            camera->ZoomOut();
        }
    }
    // Counted in whole steps: t is the step number times the step length.
    for (int k = 0; static_cast<float>(k) * kStep <= 0.45f; ++k) {
        const float t = static_cast<float>(k) * kStep;
        const glm::vec3 v = rig->velocity();
        const glm::vec3 goal = transform().forward() * speedRun;
        // The fraction applies to what is left, not to the starting difference: nothing at t = 0,
        // half of the remainder at 0.225. The goal is taken anew each step, so a turn during the
        // start is followed.
        rig->SetVelocity(v + (goal - v) * (t / 0.45f));
        co_await engine::NextFixedStep{};
    }
    // Set only after the ramp. If StopRun ends this coroutine earlier, HandleMovement never takes
    // over the velocity.
    isRun = true;
}

engine::Routine Player::RunStop() {
    // During a stop the camera is left as it is; HandleStops calls StopRun with one of these flags
    // set.
    if (!isCatch && !isFaceToNPC && !isFaceToBoat) {
        if (CameraFollow* camera = Camera()) {
            if (isInBattle) {
                camera->BattleMode();
            } else {
                camera->ZoomIn();
            }
        }
    }
    // Cleared before braking, since HandleMovement would otherwise write the running velocity back
    // over each step.
    isRun = false;
    for (int k = 0; static_cast<float>(k) * kStep <= 0.25f; ++k) {
        const float t = static_cast<float>(k) * kStep;
        const glm::vec3 v = rig->velocity();
        rig->SetVelocity(v + (glm::vec3(0.0f) - v) * (t / 0.25f));
        co_await engine::NextFixedStep{};
    }
}

// ---------------------------------------------------------------- every frame

void Player::Update() {
    if (Manager().typeGame == GameManager::TypeGame::Stadium) return;
    // A stop takes up the whole frame: respawn, movement and the enemy timer all wait.
    if (HandleStops()) return;
    HandleRespawn();
    // isStop blocks only the input. HandleRespawn must still run, because it is what clears the
    // flag.
    if (!isStop) HandleMovement();
    timeCheckEnemy += engine().time().deltaTime();
    if (timeCheckEnemy > 1.0f) {
        CheckEnemy();
        timeCheckEnemy = 0;
    }
}

bool Player::HandleStops() {
    if (!isCatch && !isFaceToNPC && !isFaceToBoat) {
        onceTimeIsCatch1 = true;
        onceTimeIsCatch2 = true;
        timeCatch = 0;
        return false;
    }
    // Done on the first frame of a stop only; otherwise every frame would start another braking
    // coroutine.
    if (onceTimeIsCatch1) {
        StopRun();
        onceTimeIsCatch1 = false;
    }
    // Each flag that is set adds the frame's time; only the first panel in this order opens.
    const bool flags[] = {isCatch, isFaceToNPC, isFaceToBoat};
    for (int i = 0; i < 3; ++i) {
        if (!flags[i]) continue;
        // With one flag set the panel opens after about a second; with two, each frame counts
        // twice and it takes about half a second.
        timeCatch += engine().time().deltaTime();
        if (timeCatch > 1.0f && onceTimeIsCatch2) {
            if (i == 0) Manager().ShowCatchAnimalPopup();
            if (i == 1) Manager().ShowNPCPopup();
            if (i == 2) Manager().ShowAreaPopup();
            // Stays false until all three flags are clear, so a panel closed during the stop is
            // not opened again.
            onceTimeIsCatch2 = false;
        }
    }
    return true;
}

// Does not start a fade itself: HandleRespawn lifts the hold only after a fade to black has set
// isDoneTranstationEndScene.
void Player::HoldUntilRespawn() {
    isStop = true;
    isWaitingRespawn = true;
}

void Player::HandleRespawn() {
    GameManager& gm = Manager();
    // An area change raises the same fade flag, and its black screen must not be taken for a
    // respawn.
    if (gm.isChangingArea || !gm.isDoneTranstationEndScene) return;
    // A shown member holds the way back. After a defeat only a falling one does: one healed or
    // newly chosen while the screen went black would otherwise keep the player held for good.
    for (const auto& member : gm.myAnimals) {
        if (member && member->gameObject().activeSelf() && (!isWaitingRespawn || member->isDeath)) return;
    }
    // The move comes while the screen is still black, before the fade-in is started.
    gm.TeleportToCheckpointOrNPC();
    StartRoutine(gm.TranstationStartScene(1));
    isStop = false;
    isWaitingRespawn = false;
    gm.UpdateAnimalInTeam();
    // Uses up the finished fade; left set, it would let the respawn run again on later frames.
    gm.isDoneTranstationEndScene = false;
}

void Player::HandleMovement() {
    const engine::Input& input = engine().input();
    if (input.GetKeyDown(engine::Key::W)) StartRun();
    if (input.GetKeyUp(engine::Key::W)) StopRun();
    // Rewritten every frame so that the run follows the body's turns, at twice the speed the ramp
    // aims for.
    if (isRun) rig->SetVelocity(transform().forward() * speedRun * 2.0f);

    const float turn = engine().time().deltaTime() * speedRotate;
    if (input.GetKey(engine::Key::D)) Turn(turn);
    if (input.GetKey(engine::Key::A)) Turn(-turn);

    GameManager& gm = Manager();
    const bool held = gm.backgroundJoystick && gm.backgroundJoystick->activeSelf();
    if (held) {
        const auto* joystick =
            gm.dynamicJoystick ? gm.dynamicJoystick->GetComponent<engine::DynamicJoystick>() : nullptr;
        const float h = joystick != nullptr ? joystick->Horizontal() : 0.0f;
        const float v = joystick != nullptr ? joystick->Vertical() : 0.0f;
        // Held exactly on an axis, nothing happens: no turn, no run start.
        if (h != 0 && v != 0) TurnWithJoystick(h, v);
    } else {
        onceTimeJoystick1 = true;
        if (onceTimeJoystick2) {
            // TurnWithJoystick raises the flag, so this comes once per release and not in every
            // idle frame, where it would cut short a run started with W.
            StopRun();
            onceTimeJoystick2 = false;
        }
    }
}

// Needs a non-zero direction, as a zero vector cannot be normalized; HandleMovement calls it only
// when both axes are non-zero.
void Player::TurnWithJoystick(float h, float v) {
    onceTimeJoystick2 = true;
    if (onceTimeJoystick1) {
        StartRun();
        onceTimeJoystick1 = false;
    }
    // The joystick works in world axes: h along x, v along z.
    directionJoystick = glm::normalize(glm::vec3(h, 0, v));
    engine::Transform& body = transform();
    firstRotation = body.rotation();
    lookAtPosition = body.position() + directionJoystick;
    // The body is turned to the goal just to read the yaw from it, then put back below so that the
    // real turn can go step by step.
    body.LookAt(lookAtPosition);
    targetRotation = engine::EulerToQuat({0, YawOf(body.rotation()), 0});
    directionTarget = targetRotation * glm::vec3(0, 0, 1);
    body.SetRotation(firstRotation);

    vector1 = body.forward();
    vector2 = directionTarget;
    angle = SignedAngleXZ(vector1, vector2);
    if (angle > limitAngleJoystick || angle < -limitAngleJoystick) {
        // A positive yaw turns forward from +z toward +x, which reduces a negative angle. The turn uses
        // the physics step length although it runs every frame.
        sign = angle < -limitAngleJoystick ? 1 : -1;
        Turn(kStep * speedRotate * static_cast<float>(sign));
    }
    // Snapping ends the turn. One step, kStep * speedRotate, has to stay below twice the limit, or
    // the body could jump across this window and swing back and forth.
    if (-limitAngleJoystick < angle && angle < limitAngleJoystick) body.SetRotation(targetRotation);
}

// ---------------------------------------------------------------- the enemy check

void Player::CheckEnemy() {
    GameManager& gm = Manager();
    isInBattle = false;
    // Stays true for an empty team too, so without a standing member there is no battle.
    bool allDown = true;
    for (const auto& member : gm.myAnimals) {
        if (member && !member->isDeath) allDown = false;
    }
    if (allDown) {
        ReleaseBattleView();
        return;
    }

    const glm::vec3 here = transform().position();
    const std::vector<Animal*> animals = engine().FindObjectsOfType<Animal>();
    for (Animal* a : animals) {
        // Team 0 is the player's side. An animal in the Catch status does not start a battle,
        // however near.
        if (a->idTeam != 0 && !a->isDeath && a->status != Animal::Status::Catch &&
            glm::distance(a->transform().position(), here) <= 10.0f) {
            isInBattle = true;
            break;
        }
    }
    for (const auto& member : gm.myAnimals) {
        if (!member) continue;
        if (isInBattle) {
            member->status = Animal::Status::Battle;
        } else {
            member->status = Animal::Status::Idle;
            member->target = &gameObject();
        }
    }
    if (!isInBattle) {
        ReleaseBattleView();
        return;
    }

    gm.listAnimalInBattle.clear();
    // Runs after the members' status is set, so they are included; other animals join only if
    // their own status is already Battle.
    for (Animal* a : animals) {
        if (a->status == Animal::Status::Battle) gm.listAnimalInBattle.emplace_back(a);
    }
    glm::vec3 centre(0.0f);
    int members = 0;
    for (const auto& member : gm.myAnimals) {
        if (!member) continue;
        // Fallen members count towards the centre as well. Two members at x = 0 and x = 6 give 3.
        centre += member->transform().position();
        ++members;
    }
    if (members > 0) centre /= static_cast<float>(members);
    if (CameraFollow* camera = Camera()) {
        for (Animal* a : animals) {
            if (a->idTeam == 0) continue;
            // Tighter than the 10 units around the player that start a battle: an enemy 8 units
            // from both the player and the centre starts one without switching the camera yet.
            if (glm::distance(a->transform().position(), centre) <= 6.0f) {
                camera->BattleMode();
                camera->isInBattle = true;
                break;
            }
            // Once switched, the battle view is kept even when no enemy is within 6 units, until
            // ReleaseBattleView clears the camera's flag.
            if (camera->isInBattle) camera->BattleMode();
        }
    }
    // Arms ReleaseBattleView, which then gives the view back once and not at every quiet check.
    onceTime2 = true;
}

void Player::ReleaseBattleView() {
    if (!onceTime2) return;
    if (CameraFollow* camera = Camera()) {
        const float speed = animator ? animator->GetFloat("Speed_f") : 0.0f;
        // StartRun sets Speed_f to 1 and StopRun to 0, so 0.5 tells running from standing; without
        // an animator the player counts as standing.
        if (speed >= 0.5f) {
            camera->ZoomOut();
        } else {
            camera->ZoomIn();
        }
        camera->isInBattle = false;
    }
    onceTime2 = false;
}

// The rotations and vectors of TurnWithJoystick that are not listed are computed anew on each call
// before they are used.
void Player::Reflect(engine::Reflector& r) {
    r.Field("speedRun", speedRun);
    r.Field("speedRotate", speedRotate);
    r.Field("limitAngleJoystick", limitAngleJoystick);
    r.Field("isRun", isRun);
    r.Field("isInBattle", isInBattle);
    r.Field("isCatch", isCatch);
    r.Field("animalCatch", animalCatch);
    r.Field("isFaceToNPC", isFaceToNPC);
    r.Field("isFaceToBoat", isFaceToBoat);
    r.Field("isStop", isStop);
    r.Field("isWaitingRespawn", isWaitingRespawn);
    r.Field("timeCatch", timeCatch);
    r.Field("onceTimeIsCatch1", onceTimeIsCatch1);
    r.Field("onceTimeIsCatch2", onceTimeIsCatch2);
    r.Field("timeCheckEnemy", timeCheckEnemy);
    r.Field("onceTime2", onceTime2);
    r.Field("onceTimeJoystick1", onceTimeJoystick1);
    r.Field("onceTimeJoystick2", onceTimeJoystick2);
    r.Field("directionJoystick", directionJoystick);
    r.Field("angle", angle);
    r.Field("sign", sign);
    r.Field("rig", rig);
    r.Field("animator", animator);
}

}  // namespace game
