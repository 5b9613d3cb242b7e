// Database: the shuffled list of wild kinds per area, and the generation of wild and trainer monsters.
//
// A generated monster has the stats a player's monster of its kind would have after as many
// level-ups and stages: one draw per stat for the base and for each level, five per stat for each
// stage. Its runes get levels from its level index and switch on by area.
#include <algorithm>
#include <array>

#include "platform/engine.h"
#include "profile/database.h"
#include "profile/profile_keys.h"

namespace game {

namespace {
// The working fields of each stat, in the order HP, ATK, CTR, SPD.
constexpr std::array<int Database::*, 4> kStatEnemy{&Database::hpEnemy, &Database::atkEnemy,
                                                    &Database::ctrEnemy, &Database::spdEnemy};
constexpr std::array<int Database::*, 4> kLevelRuneEnemy{
    &Database::levelRuneEnemyHP, &Database::levelRuneEnemyATK, &Database::levelRuneEnemyCTR,
    &Database::levelRuneEnemySPD};
constexpr std::array<int Database::*, 4> kValueRuneEnemy{
    &Database::valueRuneEnemyHP, &Database::valueRuneEnemyATK, &Database::valueRuneEnemyCTR,
    &Database::valueRuneEnemySPD};

// Level indices at which generated monsters have reached stage 1 and stage 2.
constexpr int kStage1Level = 9;
constexpr int kStage2Level = 19;
constexpr int kDrawsPerStage = 5;
}  // namespace

// ---------------------------------------------------------------------------------------------
// The wild kind list

void Database::CreateListIDAnimalEnemyInArea(int maxValue) {
    listIDAnimalEnemyInArea.clear();
    // 1.
    int count = 0;
    // 2. Draw until every kind has turned up once; a kind drawn again is drawn over.
    while (count < maxValue) {
        const int idAnimal = engine().random().Range(0, maxValue);
        if (std::find(listIDAnimalEnemyInArea.begin(), listIDAnimalEnemyInArea.end(), idAnimal) ==
            listIDAnimalEnemyInArea.end()) {
            listIDAnimalEnemyInArea.push_back(idAnimal);
            WriteInt(keys::ListIDAnimalEnemyInArea(count), idAnimal);
            ++count;
        }
    }
}

int Database::ReturnIDAnimalEnemyInArea(int pos) const {
    // A damaged entry falls back to the kind of the same number, a valid kind at least.
    const int own = pos >= 0 && pos < kKindCount ? pos : 0;
    return ReadIntIn(keys::ListIDAnimalEnemyInArea(pos), 0, kKindCount - 1, own);
}

// ---------------------------------------------------------------------------------------------
// Generating one monster

void Database::CreateDatabaseAnimalForEnemy(int idAnimal, int level, const RuneSwitches& runes) {
    // 1.
    levelEnemy = level;
    typeElementEnemy = KindEntry(listTypeElement, idAnimal);

    // 2. Base and levels: level + 1 draws per stat, all of HP's before ATK's and so on.
    for (Stat s : kStats) {
        int& stat = this->*kStatEnemy[static_cast<std::size_t>(StatIndex(s))];
        stat = 0;
        for (int draw = 0; draw <= level; ++draw) stat += DrawStat(s, idAnimal);
    }

    // 3. Stages, each adding five draws per stat, again stat by stat.
    evolveEnemy = level < kStage1Level ? 0 : (level < kStage2Level ? 1 : 2);
    for (int stage = 1; stage <= evolveEnemy; ++stage) {
        for (Stat s : kStats) {
            int& stat = this->*kStatEnemy[static_cast<std::size_t>(StatIndex(s))];
            for (int draw = 0; draw < kDrawsPerStage; ++draw) stat += DrawStat(s, idAnimal);
        }
    }

    // 4. Rune levels: each in M / 2 .. M with M = level / 2.
    const int halfLevel = level / 2;
    for (int Database::*levelRune : kLevelRuneEnemy)
        this->*levelRune = engine().random().Range(halfLevel / 2, halfLevel + 1);

    // 5. Rune bonuses: one rune draw per rune level, whether or not the rune is switched on.
    for (std::size_t i = 0; i < kStats.size(); ++i) {
        int& value = this->*kValueRuneEnemy[i];
        value = 0;
        for (int draw = 0; draw <= this->*kLevelRuneEnemy[i]; ++draw) value += DrawRune();
    }

    // 6. Only the runes the area switches on raise their stats.
    for (Stat s : kStats) {
        if (!runes.IsOn(s)) continue;
        const auto i = static_cast<std::size_t>(StatIndex(s));
        int& stat = this->*kStatEnemy[i];
        stat = ApplyPercent(stat, this->*kValueRuneEnemy[i]);
    }
}

void Database::CreateDatabaseAnimalForEnemy(int idAnimal, int level, bool isActiveRuneHP,
                                            bool isActiveRuneATK, bool isActiveRuneCTR,
                                            bool isActiveRuneSPD) {
    CreateDatabaseAnimalForEnemy(
        idAnimal, level, RuneSwitches{isActiveRuneHP, isActiveRuneATK, isActiveRuneCTR, isActiveRuneSPD});
}

void Database::CreateDatabaseAnimalForNPC(int idAnimal, int level, const RuneSwitches& runes) {
    CreateDatabaseAnimalForEnemy(idAnimal, level, runes);
    // 7. The stadium scene rebuilds the trainer's monsters from this record.
    SetLevelAnimalForNPC(idAnimal, levelEnemy);
    SetEvolveAnimalForNPC(idAnimal, evolveEnemy);
    for (Stat s : kStats)
        SetStatAnimalForNPC(s, idAnimal, this->*kStatEnemy[static_cast<std::size_t>(StatIndex(s))]);
}

void Database::CreateDatabaseAnimalForNPC(int idAnimal, int level, bool isActiveRuneHP, bool isActiveRuneATK,
                                          bool isActiveRuneCTR, bool isActiveRuneSPD) {
    CreateDatabaseAnimalForNPC(
        idAnimal, level, RuneSwitches{isActiveRuneHP, isActiveRuneATK, isActiveRuneCTR, isActiveRuneSPD});
}

}  // namespace game
