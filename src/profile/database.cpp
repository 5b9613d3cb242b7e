// Database: creation of the first-run profile, the accessors over the store, and the authoring of
// the kind tables.
#include "profile/database.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/reflect.h"
#include "profile/checked_values.h"
#include "profile/profile_keys.h"

namespace game {

namespace {
// The flag setters take std::string, so the two texts are built once here rather than at each of
// the many calls in Awake.
const std::string kOn(keys::kFlagOn);
const std::string kOff(keys::kFlagOff);
}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void Database::Awake() {
    // 1. Everyone reaches the profile through the instance from their first frame on.
    Instance = this;

    // 2. The camera's lenses were tuned on a 16:9 portrait screen; other shapes scale them.
    const engine::Screen& screen = engine().screen();
    // The casts come before the division, since whole numbers would lose the fraction. A 540 x 960
    // screen gives 1.778 / 1.777, about 1; a taller 540 x 1080 one gives 2 / 1.777, about 1.13.
    ratioLengthCamera = static_cast<float>(screen.height) / static_cast<float>(screen.width) / 1.777f;

    // 3. The first area is always open, whatever happened to the profile.
    SetUnlockArea(0, kOn);

    // The first-run records (thousands of keys) reach the file as one transaction: one commit
    // rather than one per key, and a start stopped halfway leaves none of them.
    engine::PreferenceStore& store = engine().prefs();
    // No path returns between here and EndBatch, not even the one for a broken scene, so the batch
    // is closed whichever branches run. A return added in between would have to end it too.
    store.BeginBatch();

    // 4. The first run: a record for every kind, an empty team, the first checkpoint of every area
    //    and the first character. The guard is written last, so a run stopped halfway redoes all.
    if (ReadFlag(std::string(keys::kFirstCreateDatabase)).empty()) {
        // The guard flag stays unwritten when this fails, so the next Awake tries again. The check
        // has to come before the first record, because the loop below goes through all kKindCount
        // kinds.
        if (!KindTablesCover(kKindCount)) {
            // A broken scene: records rolled from missing tables would stay wrong for good, so
            // nothing is written and a scene with whole tables creates them.
            engine().log().Error(
                "Database: the kind tables cover fewer than 60 kinds; the profile is not created");
        } else {
            for (int idAnimal = 0; idAnimal < kKindCount; ++idAnimal) CreateDatabaseAnimal(idAnimal);
            // -1 marks an empty slot, the same value ReturnIDAnimalInTeam falls back to.
            for (int slot = 0; slot < kTeamSize; ++slot) SetIDAnimalInTeam(slot, -1);
            for (int idArea = 0; idArea < kAreaCount; ++idArea) {
                SetCheckpoint(idArea, 0, kOn);
                // Starts at 1 because checkpoint 0 was just opened above; the others are written
                // as off rather than left without a record.
                for (int idCheckpoint = 1; idCheckpoint < kCheckpointCount; ++idCheckpoint) {
                    SetCheckpoint(idArea, idCheckpoint, kOff);
                }
            }
            // Character 0 is both selected and owned, so the current character is one the player
            // has. ReturnCurrentIDCharacter falls back to the same one.
            SetCurrentIDCharacter(0);
            SetIsOwnedCharacter(0, kOn);
            WriteFlag(std::string(keys::kFirstCreateDatabase), kOn);
        }
    }

    // 5. The wild kinds of the areas are shuffled once per install and read back ever after.
    if (ReadFlag(std::string(keys::kFirstCreateListIDAnimalEnemyInArea1)).empty()) {
        // This list has a guard of its own, apart from the one for the records, so it is made even
        // when the records could not be.
        CreateListIDAnimalEnemyInArea(kKindCount);
        WriteFlag(std::string(keys::kFirstCreateListIDAnimalEnemyInArea1), kOn);
    } else {
        // The list is also a reflected field and may already hold entries. Without the clear, the
        // stored kinds would be appended behind them and every position would be off.
        listIDAnimalEnemyInArea.clear();
        for (int pos = 0; pos < kKindCount; ++pos)
            listIDAnimalEnemyInArea.push_back(ReturnIDAnimalEnemyInArea(pos));
    }
    store.EndBatch();
}

void Database::OnDestroy() {
    // The next scene's Database may already have taken over.
    if (Instance == this) Instance = nullptr;
}

// Each field is passed with its name as text, so renaming a member does not change the name the
// reflector sees; the two have to be kept in step by hand.
void Database::Reflect(engine::Reflector& r) {
    r.Field("listTypeElement", listTypeElement);
    r.Field("listHpStar", listHpStar);
    r.Field("listAtkStar", listAtkStar);
    r.Field("listCtrStar", listCtrStar);
    r.Field("listSpdStar", listSpdStar);
    r.Field("minHP", minHP);
    r.Field("maxHP", maxHP);
    r.Field("extraHP", extraHP);
    r.Field("minNotHP", minNotHP);
    r.Field("maxNotHP", maxNotHP);
    r.Field("extraNotHP", extraNotHP);
    r.Field("minPercentRune", minPercentRune);
    r.Field("maxPercentRune", maxPercentRune);
    r.Field("listIDAnimalEnemyInArea", listIDAnimalEnemyInArea);
    r.Field("ratioLengthCamera", ratioLengthCamera);
    r.Field("levelEnemy", levelEnemy);
    r.Field("typeElementEnemy", typeElementEnemy);
    r.Field("hpEnemy", hpEnemy);
    r.Field("atkEnemy", atkEnemy);
    r.Field("ctrEnemy", ctrEnemy);
    r.Field("spdEnemy", spdEnemy);
    r.Field("evolveEnemy", evolveEnemy);
    r.Field("levelRuneEnemyHP", levelRuneEnemyHP);
    r.Field("valueRuneEnemyHP", valueRuneEnemyHP);
    r.Field("levelRuneEnemyATK", levelRuneEnemyATK);
    r.Field("valueRuneEnemyATK", valueRuneEnemyATK);
    r.Field("levelRuneEnemyCTR", levelRuneEnemyCTR);
    r.Field("valueRuneEnemyCTR", valueRuneEnemyCTR);
    r.Field("levelRuneEnemySPD", levelRuneEnemySPD);
    r.Field("valueRuneEnemySPD", valueRuneEnemySPD);
}

// ---------------------------------------------------------------------------------------------
// Store access

engine::PreferenceStore& Database::Prefs() const {
    // Hands out a store that can be written even from a const Database. The const getters depend
    // on this, since reading a bad value through ReadIntIn or ReadIntNearest also writes the
    // repaired one back.
    return engine().prefs();
}
int Database::ReadInt(const std::string& key) const {
    return Prefs().ReadInt(key);
}
void Database::WriteInt(const std::string& key, int value) {
    Prefs().WriteInt(key, value);
}
// Flags are texts with three states: on, off and empty. Awake takes an empty text to mean that the
// step has not been done yet, so a flag that acts as a guard must not be written early.
std::string Database::ReadFlag(const std::string& key) const {
    return Prefs().ReadText(key);
}
void Database::WriteFlag(const std::string& key, const std::string& value) {
    Prefs().WriteText(key, value);
}
// For ids and other values where the neighbour of a bad number would be a different, wrong thing:
// the whole value is given up for the fallback.
int Database::ReadIntIn(const std::string& key, int lowest, int highest, int fallback) const {
    return ReadIntInRange(Prefs(), engine().log(), key, lowest, highest, fallback);
}
// For amounts and levels, where the nearest bound is still a sensible reading of a number that is
// too large or too small.
int Database::ReadIntNearest(const std::string& key, int lowest, int highest) const {
    return ReadIntClamped(Prefs(), engine().log(), key, lowest, highest);
}

// ---------------------------------------------------------------------------------------------
// The player's monster record

int Database::ReturnLevelAnimal(int idAnimal) const {
    return ReadIntNearest(keys::AnimalLevel(idAnimal), 0, kTopLevel);
}
// Like most setters here, this stores the value as given. The range is applied by the getter, so a
// value beyond kTopLevel stays in the store until the next read lowers it and logs a warning.
void Database::SetLevelAnimal(int idAnimal, int value) {
    WriteInt(keys::AnimalLevel(idAnimal), value);
}
int Database::ReturnEvolveAnimal(int idAnimal) const {
    return ReadIntNearest(keys::AnimalEvolve(idAnimal), 0, kTopStage);
}
void Database::SetEvolveAnimal(int idAnimal, int value) {
    WriteInt(keys::AnimalEvolve(idAnimal), value);
}
int Database::ReturnTypeElement(int idAnimal) const {
    // A bad element goes back to the kind's own.
    const bool known = idAnimal >= 0 && idAnimal < static_cast<int>(listTypeElement.size());
    // The range test above guards this index, so an id outside the table gets element 0 instead of
    // reading past its end. With the tables CreateDatabase fills, kind 7 has element 7 % 5 = 2,
    // and a stored 9 would turn back into 2.
    const int own = known ? listTypeElement[static_cast<std::size_t>(idAnimal)] : 0;
    // The table's own entry is clamped as well, because a fallback outside 0..4 would be written
    // back and then found bad again at each read.
    return ReadIntIn(keys::AnimalTypeElement(idAnimal), 0, 4, std::clamp(own, 0, 4));
}
void Database::SetTypeElement(int idAnimal, int value) {
    WriteInt(keys::AnimalTypeElement(idAnimal), value);
}
int Database::ReturnCurrentHPAnimal(int idAnimal) const {
    // The upper bound is not a constant but the monster's present total. Code that raises both has
    // to write the stats first: with a total of 100, reading a stored 120 cuts it to 100 for good.
    return ReadIntNearest(keys::AnimalCurrentHP(idAnimal), 0, ReturnTotalHP(idAnimal));
}
void Database::SetCurrentHPAnimal(int idAnimal, int value) {
    WriteInt(keys::AnimalCurrentHP(idAnimal), value);
}
int Database::ReturnCurrentExpAnimal(int idAnimal) const {
    // Two amounts at this cap add up to 2,000,000,000, still below the int limit of 2,147,483,647,
    // so a gain no larger than the cap can be added before any check.
    return ReadIntNearest(keys::AnimalCurrentExp(idAnimal), 0, kMaxExperience);
}
void Database::SetCurrentExpAnimal(int idAnimal, int value) {
    WriteInt(keys::AnimalCurrentExp(idAnimal), value);
}
std::string Database::ReturnIsCatchedAnimal(int idAnimal) const {
    return ReadFlag(keys::AnimalIsCatched(idAnimal));
}
void Database::SetIsCatchedAnimal(int idAnimal, const std::string& value) {
    WriteFlag(keys::AnimalIsCatched(idAnimal), value);
}

int Database::ReturnBase(Stat s, int idAnimal) const {
    // A stat is stored in parts, each under a key of its own: base, level gain, stage gains and
    // rune gain. Capping each part at 1,000,000 keeps their sum within an int, since it would take
    // more than 2,147 such parts to pass the limit.
    return ReadIntNearest(keys::AnimalStat(idAnimal, s), 0, kMaxStatPart);
}
void Database::SetBase(Stat s, int idAnimal, int value) {
    WriteInt(keys::AnimalStat(idAnimal, s), value);
}
int Database::ReturnExtraByLevel(Stat s, int idAnimal) const {
    return ReadIntNearest(keys::AnimalStatLevel(idAnimal, s), 0, kMaxStatPart);
}
void Database::SetExtraByLevel(Stat s, int idAnimal, int value) {
    WriteInt(keys::AnimalStatLevel(idAnimal, s), value);
}
// Each stage has its own key, so the gain of one stage can be read or rewritten without touching
// the others. idEvolve only goes into the key and is not checked here.
int Database::ReturnExtraByEvolve(Stat s, int idAnimal, int idEvolve) const {
    return ReadIntNearest(keys::AnimalStatEvolve(idAnimal, s, idEvolve), 0, kMaxStatPart);
}
void Database::SetExtraByEvolve(Stat s, int idAnimal, int idEvolve, int value) {
    WriteInt(keys::AnimalStatEvolve(idAnimal, s, idEvolve), value);
}
// This is the rune's gain in stat points, capped like the other parts; the percentage is kept
// apart and read by ReturnValueRune. Changing one does not update the other here.
int Database::ReturnExtraByRune(Stat s, int idAnimal) const {
    return ReadIntNearest(keys::AnimalStatRune(idAnimal, s), 0, kMaxStatPart);
}
void Database::SetExtraByRune(Stat s, int idAnimal, int value) {
    WriteInt(keys::AnimalStatRune(idAnimal, s), value);
}
// With a lower bound of 0, any read during the unlocking would turn the stored -1 into 0 and log a
// warning.
int Database::ReturnLevelRune(Stat s, int idAnimal) const {
    // -1 is the brief value of a rune being unlocked, before its first level.
    return ReadIntNearest(keys::AnimalLevelRune(idAnimal, s), -1, kTopRuneLevel);
}
void Database::SetLevelRune(Stat s, int idAnimal, int value) {
    WriteInt(keys::AnimalLevelRune(idAnimal, s), value);
}
int Database::ReturnValueRune(Stat s, int idAnimal) const {
    // 10,000 percent of a part of 1,000,000 is 100,000,000, which fits an int, but the product
    // before dividing by 100 does not.
    return ReadIntNearest(keys::AnimalRune(idAnimal, s), 0, kMaxRunePercent);
}
void Database::SetValueRune(Stat s, int idAnimal, int value) {
    WriteInt(keys::AnimalRune(idAnimal, s), value);
}
std::string Database::ReturnActiveRune(Stat s, int idAnimal) const {
    return ReadFlag(keys::AnimalActiveRune(idAnimal, s));
}
void Database::SetActiveRune(Stat s, int idAnimal, const std::string& value) {
    WriteFlag(keys::AnimalActiveRune(idAnimal, s), value);
}

// ---------------------------------------------------------------------------------------------
// The trainer record

int Database::ReturnLevelAnimalForNPC(int idAnimal) const {
    // The trainer keys are built from the kind alone, with no trainer in them. There is one such
    // record per kind, and writing it for another trainer replaces what was there.
    return ReadIntNearest(keys::AnimalNPCLevel(idAnimal), 0, kTopLevel);
}
void Database::SetLevelAnimalForNPC(int idAnimal, int value) {
    WriteInt(keys::AnimalNPCLevel(idAnimal), value);
}
int Database::ReturnEvolveAnimalForNPC(int idAnimal) const {
    return ReadIntNearest(keys::AnimalNPCEvolve(idAnimal), 0, kTopStage);
}
void Database::SetEvolveAnimalForNPC(int idAnimal, int value) {
    WriteInt(keys::AnimalNPCEvolve(idAnimal), value);
}
// Unlike the player's record, a trainer's stat is one number per stat, with no separate parts.
int Database::ReturnStatAnimalForNPC(Stat s, int idAnimal) const {
    return ReadIntNearest(keys::AnimalNPCStat(idAnimal, s), 0, kMaxStatPart);
}
void Database::SetStatAnimalForNPC(Stat s, int idAnimal, int value) {
    WriteInt(keys::AnimalNPCStat(idAnimal, s), value);
}

// ---------------------------------------------------------------------------------------------
// Teams

int Database::ReturnIDAnimalInTeam(int slot) const {
    // A damaged id empties the slot. Moving it to the nearest bound would put kind 0 or the last
    // kind into the team instead. The trainer and online teams follow the same rule under their
    // own keys.
    return ReadIntIn(keys::Team(slot), -1, kKindCount - 1, -1);
}
void Database::SetIDAnimalInTeam(int slot, int value) {
    WriteInt(keys::Team(slot), value);
}
int Database::ReturnIDAnimalInTeamNPC(int slot) const {
    return ReadIntIn(keys::TeamNPC(slot), -1, kKindCount - 1, -1);
}
void Database::SetIDAnimalInTeamNPC(int slot, int value) {
    WriteInt(keys::TeamNPC(slot), value);
}
int Database::ReturnIDAnimalInTeamOnline(int slot) const {
    return ReadIntIn(keys::TeamOnline(slot), -1, kKindCount - 1, -1);
}
void Database::SetIDAnimalInTeamOnline(int slot, int value) {
    WriteInt(keys::TeamOnline(slot), value);
}

// ---------------------------------------------------------------------------------------------
// World progress

int Database::ReturnCurrentIDArea() const {
    // Area 0 is the fallback because Awake opens it at every start, so a damaged id never leads to
    // a locked area.
    return ReadIntIn(std::string(keys::kAreaID), 0, kAreaCount - 1, 0);
}
void Database::SetCurrentIDArea(int value) {
    WriteInt(std::string(keys::kAreaID), value);
}
std::string Database::ReturnUnlockArea(int id) const {
    return ReadFlag(keys::AreaUnlock(id));
}
void Database::SetUnlockArea(int id, const std::string& value) {
    WriteFlag(keys::AreaUnlock(id), value);
}
int Database::ReturnMinXMapArea(int id) const {
    return ReadInt(keys::AreaMapMinX(id));
}
void Database::SetMinXMapArea(int id, int value) {
    WriteInt(keys::AreaMapMinX(id), value);
}
int Database::ReturnMaxXMapArea(int id) const {
    return ReadInt(keys::AreaMapMaxX(id));
}
void Database::SetMaxXMapArea(int id, int value) {
    WriteInt(keys::AreaMapMaxX(id), value);
}
int Database::ReturnMinYMapArea(int id) const {
    return ReadInt(keys::AreaMapMinY(id));
}
void Database::SetMinYMapArea(int id, int value) {
    WriteInt(keys::AreaMapMinY(id), value);
}
int Database::ReturnMaxYMapArea(int id) const {
    return ReadInt(keys::AreaMapMaxY(id));
}
void Database::SetMaxYMapArea(int id, int value) {
    WriteInt(keys::AreaMapMaxY(id), value);
}
// Both ids go into the key, so each area has its own set of checkpoints. After the first run,
// checkpoint 0 of each area is on and the rest are off.
std::string Database::ReturnCheckpoint(int idArea, int idCheckpoint) const {
    return ReadFlag(keys::AreaCheckpoint(idArea, idCheckpoint));
}
void Database::SetCheckpoint(int idArea, int idCheckpoint, const std::string& value) {
    WriteFlag(keys::AreaCheckpoint(idArea, idCheckpoint), value);
}
std::string Database::ReturnIsUnlockBridge(int idArea, int idBridge) const {
    return ReadFlag(keys::AreaBridge(idArea, idBridge));
}
void Database::SetIsUnlockBridge(int idArea, int idBridge, const std::string& value) {
    WriteFlag(keys::AreaBridge(idArea, idBridge), value);
}
std::string Database::ReturnIsClaimMedal(int idNPC) const {
    return ReadFlag(keys::NPCMedal(idNPC));
}
void Database::SetIsClaimMedal(int idNPC, const std::string& value) {
    WriteFlag(keys::NPCMedal(idNPC), value);
}
int Database::ReturnIDNPC() const {
    // Six areas of four trainers each.
    return ReadIntNearest(std::string(keys::kIDNPC), 0, 23);
}

// ---------------------------------------------------------------------------------------------
// Currencies, items and characters

int Database::ReturnNumberCatchObject() const {
    return ReadIntNearest(std::string(keys::kCatchObject), 0, kMaxCurrency);
}
// The three currencies are limited on writing as well as on reading, and here without a warning. A
// negative result is stored as 0, so whether the player can pay has to be decided before the call.
void Database::SetNumberCatchObject(int value) {
    WriteInt(std::string(keys::kCatchObject), std::clamp(value, 0, kMaxCurrency));
}
int Database::ReturnGold() const {
    return ReadIntNearest(std::string(keys::kGold), 0, kMaxCurrency);
}
// The clamp sees only the finished sum, so an addition that might pass the int limit has to be
// held before it gets here, as SaturatingAdd does.
void Database::SetGold(int value) {
    WriteInt(std::string(keys::kGold), std::clamp(value, 0, kMaxCurrency));
}
int Database::ReturnGem() const {
    return ReadIntNearest(std::string(keys::kGem), 0, kMaxCurrency);
}
void Database::SetGem(int value) {
    WriteInt(std::string(keys::kGem), std::clamp(value, 0, kMaxCurrency));
}
int Database::ReturnCurrentIDCharacter() const {
    return ReadIntIn(std::string(keys::kCurrentIDCharacter), 0, kCharacterCount - 1, 0);
}
void Database::SetCurrentIDCharacter(int value) {
    WriteInt(std::string(keys::kCurrentIDCharacter), value);
}
std::string Database::ReturnIsOwnedCharacter(int id) const {
    return ReadFlag(keys::IsOwnedCharacter(id));
}
void Database::SetIsOwnedCharacter(int id, const std::string& value) {
    WriteFlag(keys::IsOwnedCharacter(id), value);
}

// ---------------------------------------------------------------------------------------------
// Authoring of the kind tables

void Database::CreateDatabase() {
    constexpr int kEntries = 100;
    constexpr int kElements = 5;
    // Every kind gets star ratings of 1..5 per stat that add up to at most 12, so no kind is good at
    // everything. Passes subtract their draws from what is left of 12 and start over when they
    // overshoot; the pass that lands exactly on 0 gives the ratings.
    constexpr int kStarBudget = 12;
    for (int i = 0; i < kEntries; ++i) {
        // Entry i of all five lists describes kind i, so each round must add exactly one entry to
        // each. The elements simply take turns: kinds 0 to 4 get 0 to 4, and kind 5 gets 0 again.
        listTypeElement.push_back(i % kElements);
        int remainder = kStarBudget;
        int hp = 0;
        int atk = 0;
        int ctr = 0;
        int spd = 0;
        // The ratings are those of the last pass alone, not a sum over the passes. Draws of 2, 1,
        // 3 and 1 leave 12 - 7 = 5; if the next pass draws 1, 1, 2 and 1, it lands on 0 and these
        // four are kept.
        while (remainder != 0) {
            hp = engine().random().Range(1, 6);
            atk = engine().random().Range(1, 6);
            ctr = engine().random().Range(1, 6);
            spd = engine().random().Range(1, 6);
            const int left = remainder - (hp + atk + ctr + spd);
            // Four draws come to at least 4, so a rest of 1, 2 or 3 can never be hit exactly.
            // Going back to the full budget keeps the loop from being stuck there.
            remainder = left < 0 ? kStarBudget : left;
        }
        listHpStar.push_back(hp);
        listAtkStar.push_back(atk);
        listCtrStar.push_back(ctr);
        listSpdStar.push_back(spd);
    }
}

}  // namespace game
