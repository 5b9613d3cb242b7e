// The character the user walks through the areas. Its fields are what the rest of the game sets
// and reads; how it runs, turns and checks for wild monsters lives in world/player.cpp.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace game {

class Player final : public engine::BehaviourOf<Player> {
public:
    static constexpr const char* kTypeName = "Player";

    float speedRun = 30;
    float speedRotate = 30;
    float limitAngleJoystick = 3;
    bool isRun = false;
    bool isInBattle = false;
    bool isCatch = false;
    engine::ObjectRef animalCatch;
    bool isFaceToNPC = false;
    bool isFaceToBoat = false;
    bool isStop = false;
    float timeCatch = 0;
    bool onceTimeIsCatch1 = false;
    bool onceTimeIsCatch2 = false;
    float timeCheckEnemy = 0;
    bool onceTime2 = false;
    bool onceTimeJoystick1 = true;
    bool onceTimeJoystick2 = true;
    engine::RoutineHandle c1, c2;

    void Reflect(engine::Reflector& r) override {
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
        r.Field("timeCatch", timeCatch);
        r.Field("timeCheckEnemy", timeCheckEnemy);
    }
};

}  // namespace game
