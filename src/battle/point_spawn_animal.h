// A spawn point of wild monsters. Children 0 to 3 are the posts of its four slots; a child named
// "TriggerCatch" is the volume that starts a catch while a catchable monster is offered.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace game {

class PointSpawnAnimal final : public engine::BehaviourOf<PointSpawnAnimal> {
public:
    static constexpr const char* kTypeName = "PointSpawnAnimal";

    int idArea = 0;
    int idAnimalInArea1 = -1;  // each slot: a position 0..9 in the area's wild kinds, or -1
    int idAnimalInArea2 = -1;
    int idAnimalInArea3 = -1;
    int idAnimalInArea4 = -1;
    int minLevel = 0;  // both ends included; assigned when the world starts
    int maxLevel = 0;
    std::vector<engine::ObjectRef> listAnimal;
    bool isCheckCatch = false;
    bool isCatch = false;
    bool isWaitingToSpawn = false;
    float timeWaitingToSpawn = 0;
    bool isCancelCatch = false;
    bool isForFirstGame = false;
    float time = 0;
    int countNull = 0;
    bool onceTimeSpawnToCatch = false;
    int idAnimalToCatch = -1;
    float timeCatch = 0;

    void Start() override;
    void Update() override;

    // The kind of slot 1..4, or -1 for an empty slot.
    int ReturnKindOfSlot(int slot) const;
    // Creates the group, one monster per filled slot at its post, 0.1 s apart.
    engine::Routine SpawnGroup();

    void Reflect(engine::Reflector& r) override {
        r.Field("idArea", idArea);
        r.Field("idAnimalInArea1", idAnimalInArea1);
        r.Field("idAnimalInArea2", idAnimalInArea2);
        r.Field("idAnimalInArea3", idAnimalInArea3);
        r.Field("idAnimalInArea4", idAnimalInArea4);
        r.Field("minLevel", minLevel);
        r.Field("maxLevel", maxLevel);
        r.Field("listAnimal", listAnimal);
        r.Field("isCheckCatch", isCheckCatch);
        r.Field("isCatch", isCatch);
        r.Field("isWaitingToSpawn", isWaitingToSpawn);
        r.Field("timeWaitingToSpawn", timeWaitingToSpawn);
        r.Field("isCancelCatch", isCancelCatch);
        r.Field("isForFirstGame", isForFirstGame);
        r.Field("time", time);
        r.Field("countNull", countNull);
        r.Field("onceTimeSpawnToCatch", onceTimeSpawnToCatch);
        r.Field("idAnimalToCatch", idAnimalToCatch);
        r.Field("timeCatch", timeCatch);
    }
};

}  // namespace game
