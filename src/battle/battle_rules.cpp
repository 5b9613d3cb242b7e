#include "battle/battle_rules.h"

#include "platform/random.h"

namespace game {

int ReturnEffectElement(int idElement1, int idElement2) {
    // Rows: attacker Fire, Water, Nature, Electric, Ground; columns the defender in the same order.
    static constexpr int kTable[5][5] = {
        {0, -1, 1, 0, 0}, {1, 0, 0, -1, 0}, {-1, 0, 0, 0, 1}, {0, 1, 0, 0, -1}, {0, 0, -1, 1, 0},
    };
    if (idElement1 < 0 || idElement1 > 4 || idElement2 < 0 || idElement2 > 4) return 0;
    return kTable[idElement1][idElement2];
}

float DrawRoll(engine::Random& random) {
    return random.Range(0.0f, 100.0f);
}

float ElementFactor(int effectElement) {
    if (effectElement == 1) return 1.75f;
    if (effectElement == -1) return 0.25f;
    return 1.0f;
}

Damage ComputeDamage(int atk, int effectElement, bool isCritical, bool isSkill) {
    // Products are taken in double so that x 1.75, x 0.25 and x 2.5 of an integer are exact.
    Damage d;
    d.value = isSkill ? static_cast<int>(static_cast<double>(atk) * 2.5) : atk;
    if (effectElement == 1) {
        d.value = static_cast<int>(static_cast<double>(d.value) * 1.75);
        d.kind = DamageKind::Strongly;
    } else if (effectElement == -1) {
        d.value = static_cast<int>(static_cast<double>(d.value) * 0.25);
        d.kind = DamageKind::Weakly;
    }
    if (isCritical) {
        d.value = static_cast<int>(static_cast<double>(d.value) * 2.5);
        d.kind = DamageKind::Critical;
    }
    return d;
}

}  // namespace game
