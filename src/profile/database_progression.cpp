// Database: how the player's monsters get their stats and how levels, evolution and runes raise them,
// the battle values derived from a stat, and what a defeated monster is worth.
#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "profile/checked_values.h"
#include "profile/database.h"
#include "profile/profile_keys.h"

namespace game {

namespace {
// Stages whose gains count toward a total; stage 0 stays 0 but is summed like the others.
constexpr int kStageCount = 3;
// Draws per stat that reaching a stage adds.
constexpr int kDrawsPerStage = 5;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Draws

bool Database::KindTablesCover(int count) const {
    const auto covers = [count](const std::vector<int>& table) {
        return static_cast<int>(table.size()) >= count;
    };
    return covers(listTypeElement) && covers(listHpStar) && covers(listAtkStar) && covers(listCtrStar) &&
           covers(listSpdStar);
}

int Database::KindEntry(const std::vector<int>& table, int idAnimal) const {
    if (idAnimal < 0 || idAnimal >= static_cast<int>(table.size())) {
        engine().log().Error("Database: kind " + std::to_string(idAnimal) + " is beyond the kind tables (" +
                             std::to_string(table.size()) + " entries)");
        return 0;
    }
    return table[static_cast<std::size_t>(idAnimal)];
}

const std::vector<int>& Database::StarTable(Stat s) const {
    switch (s) {
        case Stat::HP:
            return listHpStar;
        case Stat::ATK:
            return listAtkStar;
        case Stat::CTR:
            return listCtrStar;
        case Stat::SPD:
            return listSpdStar;
    }
    return listHpStar;
}

int Database::DrawStat(Stat s, int idAnimal) {
    const int star = KindEntry(StarTable(s), idAnimal);
    // HP has its own constants; ATK, CTR and SPD share theirs. The range is inclusive, so the
    // excluded upper bound of the draw sits one above its maximum.
    const bool isHP = s == Stat::HP;
    const int extra = isHP ? extraHP : extraNotHP;
    const int lowest = (isHP ? minHP : minNotHP) + extra * star;
    const int highest = (isHP ? maxHP : maxNotHP) + extra * star;
    return engine().random().Range(lowest, highest + 1);
}

int Database::DrawRune() {
    return engine().random().Range(minPercentRune, maxPercentRune + 1);
}

// ---------------------------------------------------------------------------------------------
// A fresh record

void Database::CreateDatabaseAnimal(int idAnimal) {
    // 1.
    SetLevelAnimal(idAnimal, 0);
    // 2.
    SetTypeElement(idAnimal, KindEntry(listTypeElement, idAnimal));
    // 3. One draw per base stat, HP first.
    for (Stat s : kStats) SetBase(s, idAnimal, DrawStat(s, idAnimal));
    // 4.
    SetEvolveAnimal(idAnimal, 0);
    // 5. No gains yet; the reserved {S}Rune key is written with the rest.
    for (Stat s : kStats) {
        for (int idEvolve = 0; idEvolve < kStageCount; ++idEvolve) SetExtraByEvolve(s, idAnimal, idEvolve, 0);
        SetExtraByLevel(s, idAnimal, 0);
        SetExtraByRune(s, idAnimal, 0);
    }
    // 6. A new monster starts at full health.
    SetCurrentHPAnimal(idAnimal, ReturnTotalHP(idAnimal));
}

// ---------------------------------------------------------------------------------------------
// Totals

int Database::ReturnTotal(Stat s, int idAnimal) const {
    // 1.
    int total = SaturatingAdd(ReturnBase(s, idAnimal), ReturnExtraByLevel(s, idAnimal));
    for (int idEvolve = 0; idEvolve < kStageCount; ++idEvolve)
        total = SaturatingAdd(total, ReturnExtraByEvolve(s, idAnimal, idEvolve));
    // 2. Only an exact "OK" switches the rune on.
    if (ReturnActiveRune(s, idAnimal) == keys::kFlagOn)
        total = ApplyPercent(total, ReturnValueRune(s, idAnimal));
    return total;
}

int Database::ReturnCombatPower(int idAnimal) const {
    int power = 0;
    for (Stat s : kStats) power = SaturatingAdd(power, ReturnTotal(s, idAnimal));
    return power;
}

// ---------------------------------------------------------------------------------------------
// Battle values

namespace {
// a at v = 0 to b at v = 300, flat outside.
float Interpolate(float a, float b, int v) {
    const float t = std::clamp(static_cast<float>(v) / 300.0f, 0.0f, 1.0f);
    return a + (b - a) * t;
}
}  // namespace

float Database::ReturnSpeedAttack(int spd) {
    return Interpolate(6.0f, 0.5f, spd);
}
float Database::ReturnSpeedSkill(int spd) {
    return Interpolate(5.0f, 15.0f, spd);
}
float Database::ReturnPercentCritical(int ctr) {
    return Interpolate(2.0f, 25.0f, ctr);
}
float Database::ReturnPercentEvade(int spd) {
    return Interpolate(2.0f, 36.0f, spd);
}

// ---------------------------------------------------------------------------------------------
// Experience and gold

int Database::ReturnExpReceive(int level) {
    return 10 * level + 25;
}
int Database::ReturnMaxExp(int level) {
    return (2 * level + 2) * (10 * level + 25);
}
int Database::ReturnGoldReceive(int level) {
    return 5 * level + 5;
}

// ---------------------------------------------------------------------------------------------
// Level-ups, evolution and runes

void Database::HandleNewLevel(int idAnimal) {
    for (Stat s : kStats)
        SetExtraByLevel(s, idAnimal, SaturatingAdd(ReturnExtraByLevel(s, idAnimal), DrawStat(s, idAnimal)));
    SetLevelAnimal(idAnimal, ReturnLevelAnimal(idAnimal) + 1);
}

void Database::HandleEvolveAnimal(int idAnimal) {
    const int idEvolve = ReturnEvolveAnimal(idAnimal) + 1;
    SetEvolveAnimal(idAnimal, idEvolve);
    // Five passes over the four stats, rather than five draws for one stat after another.
    for (int pass = 0; pass < kDrawsPerStage; ++pass) {
        for (Stat s : kStats) {
            SetExtraByEvolve(
                s, idAnimal, idEvolve,
                SaturatingAdd(ReturnExtraByEvolve(s, idAnimal, idEvolve), DrawStat(s, idAnimal)));
        }
    }
}

void Database::HandleNewLevelRune(Stat s, int idAnimal) {
    SetValueRune(s, idAnimal, SaturatingAdd(ReturnValueRune(s, idAnimal), DrawRune()));
    SetLevelRune(s, idAnimal, ReturnLevelRune(s, idAnimal) + 1);
}

void Database::CreateDatabaseRune(Stat s, int idAnimal) {
    SetLevelRune(s, idAnimal, 0);
    SetValueRune(s, idAnimal, DrawRune());
}

}  // namespace game
