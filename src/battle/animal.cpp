#include "battle/animal.h"

#include "battle/point_spawn_animal.h"

namespace game {

void Animal::Reflect(engine::Reflector& r) {
    r.Field("nameAnimal", nameAnimal);
    r.Field("idAnimal", idAnimal);
    r.Field("idTeam", idTeam);
    r.Field("typeElement", typeElement);
    r.Field("idElement", idElement);
    r.Field("level", level);
    r.Field("evolve", evolve);
    r.Field("hp", hp);
    r.Field("maxHP", maxHP);
    r.Field("atk", atk);
    r.Field("ctr", ctr);
    r.Field("spd", spd);
    r.Field("levelRuneHP", levelRuneHP);
    r.Field("valueRuneHP", valueRuneHP);
    r.Field("levelRuneATK", levelRuneATK);
    r.Field("valueRuneATK", valueRuneATK);
    r.Field("levelRuneCTR", levelRuneCTR);
    r.Field("valueRuneCTR", valueRuneCTR);
    r.Field("levelRuneSPD", levelRuneSPD);
    r.Field("valueRuneSPD", valueRuneSPD);
    r.Field("target", target);
    r.Field("enemy", enemy);
    r.Field("status", status);
    r.Field("time", time);
    r.Field("timeAttack", timeAttack);
    r.Field("maxTimeAttack", maxTimeAttack);
    r.Field("skillPoint", skillPoint);
    r.Field("isSkill", isSkill);
    r.Field("isStun", isStun);
    r.Field("timeStun", timeStun);
    r.Field("isFaceToTarget", isFaceToTarget);
    r.Field("pointSpawnAnimal", pointSpawnAnimal);
    r.Field("radiusCombat", radiusCombat);
    r.Field("isInStadium", isInStadium);
    r.Field("idPosInTeam", idPosInTeam);
    r.Field("isDeath", isDeath);
    r.Field("isLessUI", isLessUI);
    r.Field("evolveObject1", evolveObject1);
    r.Field("evolveObject2", evolveObject2);
}

}  // namespace game
