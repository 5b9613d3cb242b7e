// The main camera of the open world and of the stadium: it follows a point at a fixed offset with
// damped smoothing, frames the battle while the team fights, closes up on a catch, a trainer or a
// boat, and changes its zoom (the lens's focal length) and pitch in short sequences when the player
// starts or stops running or a battle starts. In the stadium it makes one opening move from low to
// high and then frames the fighting monsters of both teams.
//
// While it follows the player freely and the player runs toward the bottom of the screen, the
// followed point leads ahead of the player's motion (eased in and out), so that the player stays
// clear of the joystick and the team bar instead of running into them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace engine {
class Operations;
class Camera;
}  // namespace engine

namespace game {

class CameraFollow final : public engine::BehaviourOf<CameraFollow> {
public:
    static constexpr const char* kTypeName = "CameraFollow";
    // Binds this class's operations by their names ("CameraFollow.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    engine::Ref<engine::Camera> camera;
    engine::ObjectRef target;
    glm::vec3 velocity{0.0f};
    float smoothTime = 0.25f;
    glm::vec3 positionTarget{0.0f};
    glm::quat quaternionTarget{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset{0.0f};
    bool isInBattle = false;
    bool isCheckAllDeath = false;
    float timeCheckAllDeath = 0;
    bool isCatch = false;
    bool onceTimeIsCatch = false;
    bool onceTimeReturnNormal = false;
    bool isInStadium = false;
    bool isDoneFirstMoveCamera = false;
    engine::RoutineHandle c1, c2, c3, c4;
    // The lead toward the bottom of the screen: its present offset, its length at full running
    // speed, the speed that gives the full lead, and the time it takes to ease in or out.
    glm::vec3 leadAhead{0.0f};
    float leadDistance = 4;
    float leadSpeed = 4;
    float leadTime = 0.5f;

    void ZoomOut();
    void ZoomIn();
    void ZoomInForCatch();
    void BattleMode();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void Reflect(engine::Reflector& r) override;

    // The zoom's goals, before the screen-ratio factor.
    static constexpr float kFocalRun = 70;
    static constexpr float kFocalStand = 85;
    static constexpr float kFocalCatch = 105;
    static constexpr float kFocalBattle = 55;

private:
    // The lens, looked up again when it is not known yet: a zoom may be asked for before Start,
    // right after a scene load. False (and logged) when the object has no camera.
    bool FindCamera();
    void StopZooms();
    float Ratio() const;
    void FollowInStadium();
    void FollowInCloseUp();
    void FollowNormally();
    bool BattleFramingEnded();
    void UpdateLead();
    glm::vec3 lastTargetPosition_{0.0f};
    bool hasLastTargetPosition_ = false;

    engine::Routine ZoomOutSequence();
    engine::Routine ZoomInSequence();
    engine::Routine ZoomInForCatchSequence();
    engine::Routine BattleSequence();
    engine::Routine FirstMoveSequence();
};

}  // namespace game
