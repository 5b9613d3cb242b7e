// Database: the profile facade and the game rules that live beside it.
//
// Every piece of the player's profile is a key of the preference store, and every accessor here
// builds its key and reads or writes the store on each call; nothing is cached but the shuffled
// list of wild kinds. Besides the accessors the object carries the kind tables (element and star
// ratings of the 60 monster kinds, set with the scene), the roll constants of the stat and rune
// draws, the camera's screen ratio, and the working fields that receive the stats of the last
// generated wild or trainer monster.
//
// One Database sits in every scene that plays; the live one is `Database::Instance` from the
// creation step of its scene on. Its creation writes the first-run profile of an empty store.
//
// The operations, by file:
//   database.cpp              creation, the accessors, the authoring of the kind tables
//   database_progression.cpp  stat and rune draws, new records, totals, battle values, rewards,
//                             level-ups, evolution and runes
//   database_generation.cpp   the shuffled wild kind list and the generation of wild and trainer
//                             monsters
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "profile/runes_by_area.h"
#include "profile/stat.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class Database final : public engine::BehaviourOf<Database> {
public:
    static constexpr const char* kTypeName = "Database";
    // Monster kinds the profile holds records for; the kind tables must cover at least these.
    static constexpr int kKindCount = 60;
    static constexpr int kAreaCount = 6;
    static constexpr int kCheckpointCount = 4;
    static constexpr int kTeamSize = 4;
    static constexpr int kCharacterCount = 22;
    static constexpr int kTopLevel = 29;
    static constexpr int kTopStage = 2;
    static constexpr int kTopRuneLevel = 14;

    inline static Database* Instance = nullptr;

    // ---- kind tables, set with the scene, indexed by idAnimal
    std::vector<int> listTypeElement;  // Animal.TypeElement 0..4
    std::vector<int> listHpStar;       // star ratings 1..5
    std::vector<int> listAtkStar;
    std::vector<int> listCtrStar;
    std::vector<int> listSpdStar;

    // ---- roll constants: a stat draw is min + extra*star .. max + extra*star, both included
    int minHP = 15;
    int maxHP = 30;
    int extraHP = 5;
    int minNotHP = 1;
    int maxNotHP = 5;
    int extraNotHP = 1;
    // one rune draw in percent, both bounds included
    int minPercentRune = 1;
    int maxPercentRune = 6;

    // The shuffled kind list, a copy of ListIDAnimalEnemyInArea0..59; area a owns 10a..10a+9.
    std::vector<int> listIDAnimalEnemyInArea;
    // Screen height / width / 1.777, fixed at creation; the camera scales its focal lengths by it.
    float ratioLengthCamera = 0.0f;

    // ---- the last generated wild or trainer monster; the caller copies what it needs at once
    int levelEnemy = 0;
    int typeElementEnemy = 0;
    int hpEnemy = 0;
    int atkEnemy = 0;
    int ctrEnemy = 0;
    int spdEnemy = 0;
    int evolveEnemy = 0;
    int levelRuneEnemyHP = 0;
    int valueRuneEnemyHP = 0;
    int levelRuneEnemyATK = 0;
    int valueRuneEnemyATK = 0;
    int levelRuneEnemyCTR = 0;
    int valueRuneEnemyCTR = 0;
    int levelRuneEnemySPD = 0;
    int valueRuneEnemySPD = 0;

    // ---- engine hooks
    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

    // ---- the player's monster record
    int ReturnLevelAnimal(int idAnimal) const;
    void SetLevelAnimal(int idAnimal, int value);
    int ReturnEvolveAnimal(int idAnimal) const;
    void SetEvolveAnimal(int idAnimal, int value);
    int ReturnTypeElement(int idAnimal) const;
    void SetTypeElement(int idAnimal, int value);
    int ReturnCurrentHPAnimal(int idAnimal) const;
    void SetCurrentHPAnimal(int idAnimal, int value);
    int ReturnCurrentExpAnimal(int idAnimal) const;
    void SetCurrentExpAnimal(int idAnimal, int value);
    std::string ReturnIsCatchedAnimal(int idAnimal) const;
    void SetIsCatchedAnimal(int idAnimal, const std::string& value);

    // Per-stat parts of the record. The named operations below (ReturnHP, SetExtraATKByEvolve,
    // ReturnTotalSPD, HandleNewLevelRuneCTR ...) are these with the stat fixed.
    int ReturnBase(Stat s, int idAnimal) const;
    void SetBase(Stat s, int idAnimal, int value);
    int ReturnExtraByLevel(Stat s, int idAnimal) const;
    void SetExtraByLevel(Stat s, int idAnimal, int value);
    int ReturnExtraByEvolve(Stat s, int idAnimal, int idEvolve) const;
    void SetExtraByEvolve(Stat s, int idAnimal, int idEvolve, int value);
    int ReturnExtraByRune(Stat s, int idAnimal) const;
    void SetExtraByRune(Stat s, int idAnimal, int value);
    int ReturnLevelRune(Stat s, int idAnimal) const;
    void SetLevelRune(Stat s, int idAnimal, int value);
    int ReturnValueRune(Stat s, int idAnimal) const;
    void SetValueRune(Stat s, int idAnimal, int value);
    std::string ReturnActiveRune(Stat s, int idAnimal) const;
    void SetActiveRune(Stat s, int idAnimal, const std::string& value);
    // base + level gain + the three stage gains, raised by the rune while it is active.
    int ReturnTotal(Stat s, int idAnimal) const;
    // The four totals summed, shown with " CP"; held at the int limit rather than wrapping.
    int ReturnCombatPower(int idAnimal) const;
    // One rune level: one rune draw more bonus and one level more.
    void HandleNewLevelRune(Stat s, int idAnimal);
    // A rune's first level: level index 0 and a bonus of one rune draw.
    void CreateDatabaseRune(Stat s, int idAnimal);

    // Made for each stat of HP, ATK, CTR, SPD; shown here for HP, so that a search finds the names:
    //   ReturnHP / SetHP                                  Animal{id}HP
    //   ReturnExtraHPByLevel / SetExtraHPByLevel          Animal{id}HPLevel
    //   ReturnExtraHPByEvolve / SetExtraHPByEvolve        Animal{id}HPEvolve{idEvolve}
    //   ReturnExtraHPByRune / SetExtraHPByRune            Animal{id}HPRune
    //   ReturnLevelRuneHP / SetLevelRuneHP                Animal{id}LevelRuneHP
    //   ReturnValueRuneHP / SetValueRuneHP                Animal{id}RuneHP
    //   ReturnActiveRuneHP / SetActiveRuneHP              Animal{id}ActiveRuneHP
    //   ReturnTotalHP, HandleNewLevelRuneHP, CreateDatabaseRuneHP
#define MI_DATABASE_STAT_OPERATIONS(S)                                  \
    int Return##S(int idAnimal) const {                                 \
        return ReturnBase(Stat::S, idAnimal);                           \
    }                                                                   \
    void Set##S(int idAnimal, int value) {                              \
        SetBase(Stat::S, idAnimal, value);                              \
    }                                                                   \
    int ReturnExtra##S##ByLevel(int idAnimal) const {                   \
        return ReturnExtraByLevel(Stat::S, idAnimal);                   \
    }                                                                   \
    void SetExtra##S##ByLevel(int idAnimal, int value) {                \
        SetExtraByLevel(Stat::S, idAnimal, value);                      \
    }                                                                   \
    int ReturnExtra##S##ByEvolve(int idAnimal, int idEvolve) const {    \
        return ReturnExtraByEvolve(Stat::S, idAnimal, idEvolve);        \
    }                                                                   \
    void SetExtra##S##ByEvolve(int idAnimal, int idEvolve, int value) { \
        SetExtraByEvolve(Stat::S, idAnimal, idEvolve, value);           \
    }                                                                   \
    int ReturnExtra##S##ByRune(int idAnimal) const {                    \
        return ReturnExtraByRune(Stat::S, idAnimal);                    \
    }                                                                   \
    void SetExtra##S##ByRune(int idAnimal, int value) {                 \
        SetExtraByRune(Stat::S, idAnimal, value);                       \
    }                                                                   \
    int ReturnLevelRune##S(int idAnimal) const {                        \
        return ReturnLevelRune(Stat::S, idAnimal);                      \
    }                                                                   \
    void SetLevelRune##S(int idAnimal, int value) {                     \
        SetLevelRune(Stat::S, idAnimal, value);                         \
    }                                                                   \
    int ReturnValueRune##S(int idAnimal) const {                        \
        return ReturnValueRune(Stat::S, idAnimal);                      \
    }                                                                   \
    void SetValueRune##S(int idAnimal, int value) {                     \
        SetValueRune(Stat::S, idAnimal, value);                         \
    }                                                                   \
    std::string ReturnActiveRune##S(int idAnimal) const {               \
        return ReturnActiveRune(Stat::S, idAnimal);                     \
    }                                                                   \
    void SetActiveRune##S(int idAnimal, const std::string& value) {     \
        SetActiveRune(Stat::S, idAnimal, value);                        \
    }                                                                   \
    int ReturnTotal##S(int idAnimal) const {                            \
        return ReturnTotal(Stat::S, idAnimal);                          \
    }                                                                   \
    void HandleNewLevelRune##S(int idAnimal) {                          \
        HandleNewLevelRune(Stat::S, idAnimal);                          \
    }                                                                   \
    void CreateDatabaseRune##S(int idAnimal) {                          \
        CreateDatabaseRune(Stat::S, idAnimal);                          \
    }

    MI_DATABASE_STAT_OPERATIONS(HP)
    MI_DATABASE_STAT_OPERATIONS(ATK)
    MI_DATABASE_STAT_OPERATIONS(CTR)
    MI_DATABASE_STAT_OPERATIONS(SPD)
#undef MI_DATABASE_STAT_OPERATIONS

    // ---- the trainer record of one kind: the last generation of that kind for a trainer team
    int ReturnLevelAnimalForNPC(int idAnimal) const;
    void SetLevelAnimalForNPC(int idAnimal, int value);
    int ReturnEvolveAnimalForNPC(int idAnimal) const;
    void SetEvolveAnimalForNPC(int idAnimal, int value);
    int ReturnStatAnimalForNPC(Stat s, int idAnimal) const;
    void SetStatAnimalForNPC(Stat s, int idAnimal, int value);

    // ReturnHpAnimalForNPC / SetHpAnimalForNPC (AnimalNPC{id}Hp), and Atk, Ctr, Spd alike.
#define MI_DATABASE_NPC_STAT_OPERATIONS(Name, S)            \
    int Return##Name##AnimalForNPC(int idAnimal) const {    \
        return ReturnStatAnimalForNPC(Stat::S, idAnimal);   \
    }                                                       \
    void Set##Name##AnimalForNPC(int idAnimal, int value) { \
        SetStatAnimalForNPC(Stat::S, idAnimal, value);      \
    }

    MI_DATABASE_NPC_STAT_OPERATIONS(Hp, HP)
    MI_DATABASE_NPC_STAT_OPERATIONS(Atk, ATK)
    MI_DATABASE_NPC_STAT_OPERATIONS(Ctr, CTR)
    MI_DATABASE_NPC_STAT_OPERATIONS(Spd, SPD)
#undef MI_DATABASE_NPC_STAT_OPERATIONS

    // ---- teams: kind id per slot; -1 is an empty slot of the field team
    int ReturnIDAnimalInTeam(int slot) const;
    void SetIDAnimalInTeam(int slot, int value);
    int ReturnIDAnimalInTeamNPC(int slot) const;
    void SetIDAnimalInTeamNPC(int slot, int value);
    int ReturnIDAnimalInTeamOnline(int slot) const;
    void SetIDAnimalInTeamOnline(int slot, int value);

    // ---- world progress
    int ReturnCurrentIDArea() const;
    void SetCurrentIDArea(int value);
    std::string ReturnUnlockArea(int id) const;
    void SetUnlockArea(int id, const std::string& value);
    int ReturnMinXMapArea(int id) const;
    void SetMinXMapArea(int id, int value);
    int ReturnMaxXMapArea(int id) const;
    void SetMaxXMapArea(int id, int value);
    int ReturnMinYMapArea(int id) const;
    void SetMinYMapArea(int id, int value);
    int ReturnMaxYMapArea(int id) const;
    void SetMaxYMapArea(int id, int value);
    std::string ReturnCheckpoint(int idArea, int idCheckpoint) const;
    void SetCheckpoint(int idArea, int idCheckpoint, const std::string& value);
    std::string ReturnIsUnlockBridge(int idArea, int idBridge) const;
    void SetIsUnlockBridge(int idArea, int idBridge, const std::string& value);
    std::string ReturnIsClaimMedal(int idNPC) const;
    void SetIsClaimMedal(int idNPC, const std::string& value);
    // The trainer of the coming or running stadium match (0..23; a damaged number is mended).
    int ReturnIDNPC() const;
    // The kind at position pos of the shuffled wild kind list, read from the store.
    int ReturnIDAnimalEnemyInArea(int pos) const;

    // ---- currencies, items and characters
    int ReturnNumberCatchObject() const;
    void SetNumberCatchObject(int value);
    int ReturnGold() const;
    void SetGold(int value);
    int ReturnGem() const;
    void SetGem(int value);
    int ReturnCurrentIDCharacter() const;
    void SetCurrentIDCharacter(int value);
    std::string ReturnIsOwnedCharacter(int id) const;
    void SetIsOwnedCharacter(int id, const std::string& value);

    // ---- progression rules of the player's monsters
    // Rolls and writes a fresh record: level 0, stage 0, one draw per base stat, no gains.
    void CreateDatabaseAnimal(int idAnimal);
    // One level-up: one stat draw more level gain for each stat, then the level index + 1. The
    // level cap is the caller's to keep.
    void HandleNewLevel(int idAnimal);
    // One evolution: the stage + 1, then five passes of one draw for each stat into the new
    // stage's gains. The stage cap is the caller's to keep.
    void HandleEvolveAnimal(int idAnimal);

    // ---- battle values from one stat, each a straight line from v = 0 to v = 300 and flat beyond
    static float ReturnSpeedAttack(int spd);      // seconds between two normal attacks, 6 .. 0.5
    static float ReturnSpeedSkill(int spd);       // skill points per second, 5 .. 15
    static float ReturnPercentCritical(int ctr);  // critical chance in percent, 2 .. 25
    static float ReturnPercentEvade(int spd);     // evade chance in percent, 2 .. 36

    // ---- what a defeated monster of level index `level` is worth, and what a level needs
    static int ReturnExpReceive(int level);
    static int ReturnMaxExp(int level);
    static int ReturnGoldReceive(int level);

    // ---- generated monsters
    // Generates one wild or trainer monster of kind idAnimal at level index `level` into the
    // working fields (levelEnemy ... valueRuneEnemySPD); only the switched-on runes raise stats.
    void CreateDatabaseAnimalForEnemy(int idAnimal, int level, bool isActiveRuneHP, bool isActiveRuneATK,
                                      bool isActiveRuneCTR, bool isActiveRuneSPD);
    void CreateDatabaseAnimalForEnemy(int idAnimal, int level, const RuneSwitches& runes);
    // The same generation, then the trainer record of idAnimal is written from it.
    void CreateDatabaseAnimalForNPC(int idAnimal, int level, bool isActiveRuneHP, bool isActiveRuneATK,
                                    bool isActiveRuneCTR, bool isActiveRuneSPD);
    void CreateDatabaseAnimalForNPC(int idAnimal, int level, const RuneSwitches& runes);

private:
    // Tools and tests reach the authoring operations through this.
    friend struct DatabaseAuthoring;

    engine::PreferenceStore& Prefs() const;
    int ReadInt(const std::string& key) const;
    void WriteInt(const std::string& key, int value);
    std::string ReadFlag(const std::string& key) const;
    void WriteFlag(const std::string& key, const std::string& value);
    // Checked reads (profile/checked_values.h): a value outside its range is replaced, written back
    // and logged, by the first-run value or by the nearest valid one.
    int ReadIntIn(const std::string& key, int lowest, int highest, int fallback) const;
    int ReadIntNearest(const std::string& key, int lowest, int highest) const;

    bool KindTablesCover(int count) const;
    // table[idAnimal]; a kind beyond the table is a broken scene, reported to the log, and reads 0.
    int KindEntry(const std::vector<int>& table, int idAnimal) const;
    const std::vector<int>& StarTable(Stat s) const;
    // One stat draw for kind idAnimal and one rune draw, with the roll constants of this object.
    int DrawStat(Stat s, int idAnimal);
    int DrawRune();

    // Fills listIDAnimalEnemyInArea with a random permutation of 0..maxValue-1 and writes it to
    // ListIDAnimalEnemyInArea0.. . Run once per install, by the first creation.
    void CreateListIDAnimalEnemyInArea(int maxValue);
    // Authoring only, never run in play: appends 100 entries of the shape the scene supplies to
    // each of the five kind tables.
    void CreateDatabase();
};

}  // namespace game
