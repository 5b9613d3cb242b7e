// One monster instance in a scene: a member of the player's field team, a wild monster guarding a
// spawn point, a monster shown at a catch point, or a monster of either team in the stadium.
// Nobody commands a monster during a fight; each one decides every frame whom to fight, walks there,
// turns to face it, and attacks when its timer runs out or casts its skill when its gauge is full.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace game {

class PointSpawnAnimal;

class Animal final : public engine::BehaviourOf<Animal> {
public:
    static constexpr const char* kTypeName = "Animal";

    enum class TypeElement { Fire = 0, Water = 1, Nature = 2, Electric = 3, Ground = 4 };
    enum class Status { Idle = 0, Battle = 1, Catch = 2 };

    std::string nameAnimal;
    int idAnimal = 0;
    int idTeam = 0;  // 0 is the player's side, any other value the opposing side
    TypeElement typeElement = TypeElement::Electric;
    int idElement = 0;
    int level = 0;
    int evolve = 0;
    int hp = 0;
    int maxHP = 0;
    int atk = 0;
    int ctr = 0;
    int spd = 0;
    int levelRuneHP = -1, valueRuneHP = -1, levelRuneATK = -1, valueRuneATK = -1;
    int levelRuneCTR = -1, valueRuneCTR = -1, levelRuneSPD = -1, valueRuneSPD = -1;

    engine::ObjectRef target;
    engine::ObjectRef enemy;
    Status status = Status::Idle;
    float time = 0;
    bool onceTime1 = true;
    bool onceTime2 = true;
    bool onceTime3 = true;
    glm::vec3 lastPoint{0.0f};
    float timeAttack = 0;
    float maxTimeAttack = 2;
    float skillPoint = 0;
    bool isSkill = false;
    bool isAttack = false;
    bool isReadyToSkill = false;
    bool isStun = false;
    float timeStun = 0;
    float timeIdle = 0, timeBattle1 = 0, timeBattle2 = 0, timeBattle3 = 0, timeSetDestination = 0,
          timeResetSkillPoint = 0, timeEnemyNull = 0;
    bool onceTimeIdle = false;
    bool onceTimeEnemyNull = true;
    bool isFaceToTarget = false;
    engine::RoutineHandle c1;
    engine::Ref<PointSpawnAnimal> pointSpawnAnimal;
    float radiusCombat = 10;
    bool isInStadium = false;
    int idPosInTeam = -1;
    bool isDeath = false;
    bool isLessUI = true;
    engine::ObjectRef evolveObject1;
    engine::ObjectRef evolveObject2;
    bool onceTimeDeath = true;
    float timeDeath = 0;
    bool onceTimeLevelUpEffect = false;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
