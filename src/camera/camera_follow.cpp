/*
 * Moves the camera after its target and runs the zooms that go with each situation. Update picks
 * one of three modes: in the stadium and in the catch close-up it also moves the camera, while in
 * normal following it only sets positionTarget and FixedUpdate does the moving. The zoom routines
 * run beside this, one at a time, changing the focal length and in some cases the angle. They also
 * set isInBattle, which decides whether normal following frames the target or the living fighters.
 */
#include "camera/camera_follow.h"

#include <algorithm>

#include "battle/animal.h"
#include "camera/smooth_damp.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {

constexpr float kStep = engine::Time::kFixedDeltaTime;

// Progress from 0 to 1, held at 1 once the clock passes the duration, which must be above zero.
float Fraction(float clock, float duration) {
    return std::clamp(clock / duration, 0.0f, 1.0f);
}

// The clock of the k-th step of a sequence, counted in whole steps so that a duration that is a
// whole number of steps gets its last step exactly at the duration.
float StepClock(int k) {
    return static_cast<float>(k) * kStep;
}
// Compares in whole microseconds, 0.5 s being 500000, and includes a step that lands exactly on
// the limit, so that Fraction can reach 1 on the last pass.
bool WithinDuration(int k, float duration) {
    // Durations are never negative, so adding a half rounds to the nearest microsecond; the
    // sequences' step counts were timed with exactly this float rounding.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto limitUs = static_cast<long long>(duration * 1e6f + 0.5f);
    return static_cast<long long>(k) * engine::Time::kFixedStepUs <= limitUs;
}

bool Alive(const engine::Ref<Animal>& a) {
    return a && !a->isDeath;
}

}  // namespace

float CameraFollow::Ratio() const {
    return Database::Instance != nullptr ? Database::Instance->ratioLengthCamera : 1.0f;
}

void CameraFollow::Start() {
    FindCamera();
    GameManager* gm = GameManager::Instance;
    if (gm != nullptr && gm->typeGame == GameManager::TypeGame::Normal && gm->player) {
        target = &gm->player->gameObject();
    }
    // Points from the camera to the target, so a goal minus offset is the camera's place: with the
    // target at height 0 and the camera at 30, offset.y is -30 and the goal height 30. It has to
    // be taken before FirstMoveSequence moves the camera.
    if (target) offset = target->transform().position() - transform().position();
    if (isInStadium && camera) {
        camera->focalLength *= Ratio();
        StartRoutine(FirstMoveSequence());
    }
}

// ---------------------------------------------------------------- following

void CameraFollow::Update() {
    if (isInStadium) {
        FollowInStadium();
    } else if (isCatch) {
        FollowInCloseUp();
    } else {
        FollowNormally();
    }
}

void CameraFollow::FollowInStadium() {
    // Until the opening move is done, FirstMoveSequence alone places the camera.
    if (!isDoneFirstMoveCamera) return;
    GameManager* gm = GameManager::Instance;
    positionTarget = target ? target->transform().position() : positionTarget;
    // Outside a fight, or with nobody alive on either side, the target's position set just above
    // stands.
    if (gm != nullptr && gm->isFighting && !gm->listAnimalTeam1.empty() && !gm->listAnimalTeam2.empty()) {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (const auto* team : {&gm->listAnimalTeam1, &gm->listAnimalTeam2}) {
            for (const auto& a : *team) {
                if (!Alive(a)) continue;
                sum += a->transform().position();
                ++n;
            }
        }
        // The side coordinate stays on the stadium's centre line.
        if (n > 0) positionTarget = {0.0f, sum.y / static_cast<float>(n), sum.z / static_cast<float>(n)};
    }
    transform().SetPosition(SmoothDamp(transform().position(), positionTarget - offset, velocity, smoothTime,
                                       engine().time().deltaTime()));
}

void CameraFollow::FollowInCloseUp() {
    // The spot's pose is copied once on entering the close-up, so later movement of the spot is
    // not followed. These methods only clear the flag; a further close-up needs it set again along
    // with isCatch.
    if (onceTimeIsCatch) {
        GameManager* gm = GameManager::Instance;
        if (gm != nullptr && gm->player) {
            if (engine::GameObject* spot = gm->player->gameObject().Find("PositionCatchAnimal")) {
                positionTarget = spot->transform().position();
                quaternionTarget = spot->transform().rotation();
            }
        }
        ZoomInForCatch();
        onceTimeIsCatch = false;
    }
    transform().SetPosition(SmoothDamp(transform().position(), positionTarget, velocity, smoothTime,
                                       engine().time().deltaTime()));
    transform().SetRotation(glm::slerp(transform().rotation(), quaternionTarget, smoothTime));
    // Armed on each close-up frame, so that the first frame of normal following zooms back in
    // exactly once.
    onceTimeReturnNormal = true;
}

void CameraFollow::FollowNormally() {
    if (onceTimeReturnNormal) {
        ZoomIn();
        onceTimeReturnNormal = false;
    }
    // Without a target the camera holds its last goal.
    const glm::vec3 home = target ? target->transform().position() : positionTarget;
    if (!isInBattle) {
        positionTarget = home;
        return;
    }
    if (BattleFramingEnded()) return;
    GameManager* gm = GameManager::Instance;
    glm::vec3 sum(0.0f);
    int n = 0;
    if (gm != nullptr) {
        for (const auto& a : gm->listAnimalInBattle) {
            if (!Alive(a)) continue;
            sum += a->transform().position();
            ++n;
        }
    }
    positionTarget = n > 0 ? sum / static_cast<float>(n) : home;
}

// Counts about twice a second whether the player's whole team is out. Removed references count as
// dead: one gone and two dead out of three give 3 of 3 and end the framing. An empty team gives 0
// of 0 and ends it too.
bool CameraFollow::BattleFramingEnded() {
    GameManager* gm = GameManager::Instance;
    timeCheckAllDeath += engine().time().deltaTime();
    if (timeCheckAllDeath > 0.5f) {
        int dead = 0;
        std::size_t size = 0;
        if (gm != nullptr) {
            size = gm->myAnimals.size();
            for (const auto& a : gm->myAnimals) dead += (!a || a->isDeath) ? 1 : 0;
        }
        timeCheckAllDeath = 0;
        isCheckAllDeath = static_cast<std::size_t>(dead) == size;
    }
    // A count's result holds until the next count, half a second of framing later.
    if (!isCheckAllDeath) return false;
    positionTarget = target ? target->transform().position() : positionTarget;
    if (gm != nullptr && gm->player) gm->player->isInBattle = false;
    isInBattle = false;
    return true;
}

void CameraFollow::FixedUpdate() {
    // These modes are moved in Update; moving them here as well would advance the shared velocity
    // twice.
    if (isInStadium || isCatch) return;
    UpdateLead();
    transform().SetPosition(
        SmoothDamp(transform().position(), positionTarget + leadAhead - offset, velocity, smoothTime, kStep));
}

// Shifts the view ahead when the target runs toward the camera, where the screen shows the least
// ground. At half of leadSpeed the goal is half of leadDistance; running away gives a negative
// speed, clamped to no lead.
void CameraFollow::UpdateLead() {
    glm::vec3 goal(0.0f);
    if (target) {
        const glm::vec3 now = target->transform().position();
        const glm::vec3 motion =
            hasLastTargetPosition_ ? (now - lastTargetPosition_) / kStep : glm::vec3(0.0f);
        // Recorded during battle framing too, so that the first step after it does not measure the
        // whole distance covered as one burst of speed.
        lastTargetPosition_ = now;
        hasLastTargetPosition_ = true;
        // Toward the bottom of the screen is toward the camera, along the ground.
        glm::vec3 down = -transform().forward();
        down.y = 0.0f;
        // Only free following leads: battle framing has its own point to look at.
        if (!isInBattle && glm::length(down) > 1e-4f) {
            down = glm::normalize(down);
            const float speed = glm::dot(glm::vec3(motion.x, 0.0f, motion.z), down);
            goal = down * leadDistance * std::clamp(speed / std::max(leadSpeed, 1e-3f), 0.0f, 1.0f);
        }
    }
    // Closes a share of the gap per step: a leadTime of ten steps closes a tenth. The inner max
    // keeps a leadTime of zero from dividing by zero and makes the lead jump straight to its goal.
    // With no target the goal is zero and the lead fades out.
    leadAhead += (goal - leadAhead) * std::min(1.0f, kStep / std::max(leadTime, kStep));
}

// ---------------------------------------------------------------- zooms

bool CameraFollow::FindCamera() {
    if (!camera) camera = gameObject().GetComponent<engine::Camera>();
    if (!camera) engine().log().Error("CameraFollow: " + gameObject().name() + " has no camera to zoom");
    return static_cast<bool>(camera);
}

// Every sequence writes focalLength, so two running together would pull against each other. A
// stopped zoom leaves the lens where it was, and the next one starts from there.
void CameraFollow::StopZooms() {
    for (engine::RoutineHandle* c : {&c1, &c2, &c3, &c4}) {
        if (*c) StopRoutine(*c);
    }
}

void CameraFollow::ZoomOut() {
    // The sequences use camera without checking it, so each starter makes sure of it first, and
    // returns before stopping a running zoom if there is none.
    if (!FindCamera()) return;
    StopZooms();
    c1 = StartRoutine(ZoomOutSequence());
}

void CameraFollow::ZoomIn() {
    if (!FindCamera()) return;
    StopZooms();
    c2 = StartRoutine(ZoomInSequence());
}

void CameraFollow::ZoomInForCatch() {
    if (!FindCamera()) return;
    StopZooms();
    c4 = StartRoutine(ZoomInForCatchSequence());
}

void CameraFollow::BattleMode() {
    if (!FindCamera()) return;
    StopZooms();
    c3 = StartRoutine(BattleSequence());
}

engine::Routine CameraFollow::ZoomOutSequence() {
    isInBattle = false;
    const float goal = kFocalRun * Ratio();
    const glm::vec3 angles(43, 0, 0);
    // Ends only on the unscaled value; the 15 % steps approach the goal without landing on it.
    while (camera->focalLength != kFocalRun) {
        camera->focalLength += (goal - camera->focalLength) * 0.15f;
        const glm::vec3 e = transform().eulerAngles();
        // The angle closes 7.5 % of its gap per step, half the lens's rate: 10 degrees off becomes
        // 9.25.
        transform().SetEulerAngles(e + (angles - e) * 0.075f);
        co_await engine::NextFixedStep{};
    }
}

engine::Routine CameraFollow::ZoomInSequence() {
    isInBattle = false;
    const float goal = kFocalStand * Ratio();
    const glm::quat rotationGoal = engine::EulerToQuat({46, 0, 0});
    for (int k = 0; WithinDuration(k, 0.5f); ++k) {
        // The fraction applies to the gap still left, not to the original one, so the zoom starts
        // gently and speeds up: a gap of 10 is 9 after a step at 0.1 and 7.2 after one at 0.2. A
        // final step at 1 lands on the goal.
        const float f = Fraction(StepClock(k), 0.5f);
        camera->focalLength += (goal - camera->focalLength) * f;
        // Mixing quaternions component by component shortens them, hence the normalize.
        transform().SetRotation(glm::normalize(glm::lerp(transform().rotation(), rotationGoal, f)));
        co_await engine::NextFixedStep{};
    }
}

// Changes the lens only, because FollowInCloseUp turns the camera at the same time.
engine::Routine CameraFollow::ZoomInForCatchSequence() {
    isInBattle = false;
    const float goal = kFocalCatch * Ratio();
    for (int k = 0; WithinDuration(k, 0.5f); ++k) {
        camera->focalLength += (goal - camera->focalLength) * Fraction(StepClock(k), 0.5f);
        co_await engine::NextFixedStep{};
    }
}

engine::Routine CameraFollow::BattleSequence() {
    // Switches normal following to the fighters' midpoint; the other zooms clear the flag, so
    // starting one also ends battle framing.
    isInBattle = true;
    const float goal = kFocalBattle * Ratio();
    const glm::vec3 angles(46, 0, 0);
    for (int k = 0; WithinDuration(k, 0.75f); ++k) {
        const float f = Fraction(StepClock(k), 0.75f);
        camera->focalLength += (goal - camera->focalLength) * f;
        // Component by component, with no wrap-around.
        const glm::vec3 e = transform().eulerAngles();
        transform().SetEulerAngles(e + (angles - e) * f);
        co_await engine::NextFixedStep{};
    }
}

engine::Routine CameraFollow::FirstMoveSequence() {
    isDoneFirstMoveCamera = false;
    float clock = 0;
    const glm::vec3 goal(0, 39, -30.3f);
    transform().SetPosition({0, 9, -30.3f});
    for (;;) {
        // The steps only draw near to 39, so the move counts as done 0.2 below it.
        if (transform().position().y >= 38.8f) {
            isDoneFirstMoveCamera = true;
            co_return;
        }
        const glm::vec3 p = transform().position();
        // The share of the remaining way grows with the clock: nothing on the first step, a tenth
        // at 3.5 s.
        transform().SetPosition(p + (goal - p) * Fraction(clock, 35));
        clock += kStep;
        co_await engine::NextFixedStep{};
    }
}

void CameraFollow::Reflect(engine::Reflector& r) {
    r.Field("camera", camera);
    r.Field("target", target);
    r.Field("velocity", velocity);
    r.Field("smoothTime", smoothTime);
    r.Field("positionTarget", positionTarget);
    r.Field("offset", offset);
    r.Field("isInBattle", isInBattle);
    r.Field("isCheckAllDeath", isCheckAllDeath);
    r.Field("timeCheckAllDeath", timeCheckAllDeath);
    r.Field("isCatch", isCatch);
    r.Field("onceTimeIsCatch", onceTimeIsCatch);
    r.Field("onceTimeReturnNormal", onceTimeReturnNormal);
    r.Field("isInStadium", isInStadium);
    r.Field("isDoneFirstMoveCamera", isDoneFirstMoveCamera);
    r.Field("leadAhead", leadAhead);
    r.Field("leadDistance", leadDistance);
    r.Field("leadSpeed", leadSpeed);
    r.Field("leadTime", leadTime);
    // A local copy is handed over, so a value written through this field does not reach the
    // camera.
    float focal = camera ? camera->focalLength : 0.0f;
    r.Field("focalLength", focal);
}

void CameraFollow::BindOperations(engine::Operations& ops) {
    ops.Bind("CameraFollow.ZoomOut", &CameraFollow::ZoomOut);
    ops.Bind("CameraFollow.ZoomIn", &CameraFollow::ZoomIn);
    ops.Bind("CameraFollow.ZoomInForCatch", &CameraFollow::ZoomInForCatch);
    ops.Bind("CameraFollow.BattleMode", &CameraFollow::BattleMode);
}

}  // namespace game
