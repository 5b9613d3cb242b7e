// The numbers of a fight that do not depend on the scene: the element effectiveness table, the
// chance rule of the critical and evasion rolls, and the damage of a landed hit.
#pragma once

namespace engine {
class Random;
}

namespace game {

// 1 when the attacker's element beats the defender's, -1 when it is beaten, 0 otherwise. The strong
// pairs form one cycle: Fire > Nature > Ground > Electric > Water > Fire. Ids outside 0..4 are neutral.
int ReturnEffectElement(int idElement1, int idElement2);

// A chance of `percent` succeeds when it is at least the drawn `roll` (a float in [0, 100]), so 100 %
// or more always succeeds and a negative chance never does.
inline bool RollSucceeds(float percent, float roll) {
    return percent >= roll;
}

// One roll: a float in [0, 100], both ends included.
float DrawRoll(engine::Random& random);

// The damage number kinds: 0 normal, 1 strong, 2 weak, 3 critical, 4 miss.
enum class DamageKind { Normal = 0, Strongly = 1, Weakly = 2, Critical = 3, Miss = 4 };

struct Damage {
    int value = 0;
    DamageKind kind = DamageKind::Normal;
};

// A landed hit of attack `atk`: a skill starts from atk x 2.5; then x 1.75 when strong or x 0.25
// when weak, then x 2.5 when critical, truncating toward zero after each step. There is no minimum.
Damage ComputeDamage(int atk, int effectElement, bool isCritical, bool isSkill);

// The factor the element step applies (1.75, 0.25 or 1), for the battle record.
float ElementFactor(int effectElement);

}  // namespace game
