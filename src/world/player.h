// The character the user walks through the areas. Every frame, in this order: it stands still in
// front of a monster to catch, a trainer or a boat and opens the matching panel after a second; after
// a lost battle, once the screen is black, it goes back to a checkpoint; unless movement is blocked
// it turns and runs from the on-screen joystick or the W, A and D keys; and once per second it looks
// for wild monsters nearby and puts the team into or out of battle.
//
// Running is physical: the body's velocity is set by the game, and the run's start (0.45 s) and stop
// (0.25 s) are short sequences stepped with the physics step.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class Animal;

class Player final : public engine::BehaviourOf<Player> {
public:
    static constexpr const char* kTypeName = "Player";

    float speedRun = 30;
    float speedRotate = 30;
    float limitAngleJoystick = 3;
    bool isRun = false;
    bool isInBattle = false;
    bool isCatch = false;
    engine::Ref<Animal> animalCatch;
    bool isFaceToNPC = false;
    bool isFaceToBoat = false;
    bool isStop = false;
    // Held by the whole team's defeat: the way back to the checkpoint is still due, whatever stood
    // the team up again in the meantime (a heal, a new team from the team panel).
    bool isWaitingRespawn = false;
    float timeCatch = 0;
    // Due from the start: a stop that begins on the scene's first frame (back from the stadium into
    // a trainer's volume) still opens its panel, instead of holding the player for good.
    bool onceTimeIsCatch1 = true;
    bool onceTimeIsCatch2 = true;
    float timeCheckEnemy = 0;
    bool onceTime2 = false;
    bool onceTimeJoystick1 = true;
    bool onceTimeJoystick2 = true;
    glm::vec3 directionJoystick{0.0f};
    glm::vec3 lookAtPosition{0.0f};
    glm::quat firstRotation{1, 0, 0, 0};
    glm::quat targetRotation{1, 0, 0, 0};
    glm::vec3 directionTarget{0.0f};
    glm::vec3 vector1{0.0f};
    glm::vec3 vector2{0.0f};
    float angle = 0;
    int sign = 0;
    engine::RoutineHandle c1, c2;
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

    // The whole team is down: movement stops until the player is back at the checkpoint.
    void HoldUntilRespawn();

    // Walks as character `idCharacter`: its model (child idCharacter + 1) shows, the other 21 hide.
    void ShowCharacter(int idCharacter);

private:
    void Turn(float degrees);
    void StartRun();
    void StopRun();
    engine::Routine RunStart();
    engine::Routine RunStop();
    bool HandleStops();
    void HandleRespawn();
    void HandleMovement();
    void TurnWithJoystick(float h, float v);
    void CheckEnemy();
    void ReleaseBattleView();
};

}  // namespace game
