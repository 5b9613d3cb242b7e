// Every accessor of Database reaches exactly its own key of the store, spelled as the profile
// spells it, and reads the store afresh on every call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "profile/database.h"
#include "profile_test_support.h"

namespace {

using game::Database;
using profile_test::TinyEngine;
using Type = engine::PreferenceStore::Type;

// One row of the int table. The ids are already bound inside the two functions, so the tests can
// loop over keys built from an animal, an area or a team slot without knowing how many arguments
// each accessor takes.
struct IntAccessor {
    const char* key;
    std::function<void(Database&, int)> set;
    std::function<int(const Database&)> get;
};

// The same row for accessors that pass text. It stays a separate type because the store keeps a
// type per key, and the flag test expects Type::Text where the int test expects Type::Int.
struct FlagAccessor {
    const char* key;
    std::function<void(Database&, const std::string&)> set;
    std::function<std::string(const Database&)> get;
};

// SET and GET are pasted after "d.", so the SET text of a row must use the name v for the value to
// be written. The getter gets a const Database, which means that a Return method losing its const
// no longer compiles here. Commas such as the one in SetHP(7, v) do not split the macro arguments,
// since they stand inside parentheses.
#define INT_ACCESSOR(KEY, SET, GET)                                                     \
    IntAccessor {                                                                       \
        KEY, [](Database& d, int v) { d.SET; }, [](const Database& d) { return d.GET; } \
    }
#define FLAG_ACCESSOR(KEY, SET, GET)                                                                   \
    FlagAccessor {                                                                                     \
        KEY, [](Database& d, const std::string& v) { d.SET; }, [](const Database& d) { return d.GET; } \
    }

// The rows are built once, on the first call, and then shared by reference. The indices are part
// of what is tested: SetExtraHPByEvolve(7, 2, v) must give "Animal7HPEvolve2", with the animal id
// in the middle and the stage at the end. A new int accessor needs a row here to be covered by the
// loops below.
const std::vector<IntAccessor>& IntAccessors() {
    static const std::vector<IntAccessor> rows{
        INT_ACCESSOR("Animal7Level", SetLevelAnimal(7, v), ReturnLevelAnimal(7)),
        INT_ACCESSOR("Animal7Evolve", SetEvolveAnimal(7, v), ReturnEvolveAnimal(7)),
        INT_ACCESSOR("Animal7TypeElement", SetTypeElement(7, v), ReturnTypeElement(7)),
        INT_ACCESSOR("Animal7CurrentHP", SetCurrentHPAnimal(7, v), ReturnCurrentHPAnimal(7)),
        INT_ACCESSOR("Animal7CurrentExp", SetCurrentExpAnimal(7, v), ReturnCurrentExpAnimal(7)),
        // base stats
        INT_ACCESSOR("Animal7HP", SetHP(7, v), ReturnHP(7)),
        INT_ACCESSOR("Animal7ATK", SetATK(7, v), ReturnATK(7)),
        INT_ACCESSOR("Animal7CTR", SetCTR(7, v), ReturnCTR(7)),
        INT_ACCESSOR("Animal7SPD", SetSPD(7, v), ReturnSPD(7)),
        // level gains
        INT_ACCESSOR("Animal7HPLevel", SetExtraHPByLevel(7, v), ReturnExtraHPByLevel(7)),
        INT_ACCESSOR("Animal7ATKLevel", SetExtraATKByLevel(7, v), ReturnExtraATKByLevel(7)),
        INT_ACCESSOR("Animal7CTRLevel", SetExtraCTRByLevel(7, v), ReturnExtraCTRByLevel(7)),
        INT_ACCESSOR("Animal7SPDLevel", SetExtraSPDByLevel(7, v), ReturnExtraSPDByLevel(7)),
        // stage gains
        INT_ACCESSOR("Animal7HPEvolve2", SetExtraHPByEvolve(7, 2, v), ReturnExtraHPByEvolve(7, 2)),
        INT_ACCESSOR("Animal7ATKEvolve1", SetExtraATKByEvolve(7, 1, v), ReturnExtraATKByEvolve(7, 1)),
        INT_ACCESSOR("Animal7CTREvolve0", SetExtraCTRByEvolve(7, 0, v), ReturnExtraCTRByEvolve(7, 0)),
        INT_ACCESSOR("Animal7SPDEvolve2", SetExtraSPDByEvolve(7, 2, v), ReturnExtraSPDByEvolve(7, 2)),
        // the reserved per-stat rune keys
        INT_ACCESSOR("Animal7HPRune", SetExtraHPByRune(7, v), ReturnExtraHPByRune(7)),
        INT_ACCESSOR("Animal7ATKRune", SetExtraATKByRune(7, v), ReturnExtraATKByRune(7)),
        INT_ACCESSOR("Animal7CTRRune", SetExtraCTRByRune(7, v), ReturnExtraCTRByRune(7)),
        INT_ACCESSOR("Animal7SPDRune", SetExtraSPDByRune(7, v), ReturnExtraSPDByRune(7)),
        // rune levels and bonuses
        INT_ACCESSOR("Animal7LevelRuneHP", SetLevelRuneHP(7, v), ReturnLevelRuneHP(7)),
        INT_ACCESSOR("Animal7LevelRuneATK", SetLevelRuneATK(7, v), ReturnLevelRuneATK(7)),
        INT_ACCESSOR("Animal7LevelRuneCTR", SetLevelRuneCTR(7, v), ReturnLevelRuneCTR(7)),
        INT_ACCESSOR("Animal7LevelRuneSPD", SetLevelRuneSPD(7, v), ReturnLevelRuneSPD(7)),
        INT_ACCESSOR("Animal7RuneHP", SetValueRuneHP(7, v), ReturnValueRuneHP(7)),
        INT_ACCESSOR("Animal7RuneATK", SetValueRuneATK(7, v), ReturnValueRuneATK(7)),
        INT_ACCESSOR("Animal7RuneCTR", SetValueRuneCTR(7, v), ReturnValueRuneCTR(7)),
        INT_ACCESSOR("Animal7RuneSPD", SetValueRuneSPD(7, v), ReturnValueRuneSPD(7)),
        // the trainer record, in mixed case
        INT_ACCESSOR("AnimalNPC42Level", SetLevelAnimalForNPC(42, v), ReturnLevelAnimalForNPC(42)),
        INT_ACCESSOR("AnimalNPC42Evolve", SetEvolveAnimalForNPC(42, v), ReturnEvolveAnimalForNPC(42)),
        INT_ACCESSOR("AnimalNPC42Hp", SetHpAnimalForNPC(42, v), ReturnHpAnimalForNPC(42)),
        INT_ACCESSOR("AnimalNPC42Atk", SetAtkAnimalForNPC(42, v), ReturnAtkAnimalForNPC(42)),
        INT_ACCESSOR("AnimalNPC42Ctr", SetCtrAnimalForNPC(42, v), ReturnCtrAnimalForNPC(42)),
        INT_ACCESSOR("AnimalNPC42Spd", SetSpdAnimalForNPC(42, v), ReturnSpdAnimalForNPC(42)),
        // teams
        INT_ACCESSOR("Team3", SetIDAnimalInTeam(3, v), ReturnIDAnimalInTeam(3)),
        INT_ACCESSOR("TeamNPC7", SetIDAnimalInTeamNPC(7, v), ReturnIDAnimalInTeamNPC(7)),
        INT_ACCESSOR("TeamOnline5", SetIDAnimalInTeamOnline(5, v), ReturnIDAnimalInTeamOnline(5)),
        // world
        INT_ACCESSOR("AreaID", SetCurrentIDArea(v), ReturnCurrentIDArea()),
        INT_ACCESSOR("Area4MapMinX", SetMinXMapArea(4, v), ReturnMinXMapArea(4)),
        INT_ACCESSOR("Area4MapMaxX", SetMaxXMapArea(4, v), ReturnMaxXMapArea(4)),
        INT_ACCESSOR("Area4MapMinY", SetMinYMapArea(4, v), ReturnMinYMapArea(4)),
        INT_ACCESSOR("Area4MapMaxY", SetMaxYMapArea(4, v), ReturnMaxYMapArea(4)),
        // currencies and characters
        INT_ACCESSOR("CatchObject", SetNumberCatchObject(v), ReturnNumberCatchObject()),
        INT_ACCESSOR("Gold", SetGold(v), ReturnGold()),
        INT_ACCESSOR("Gem", SetGem(v), ReturnGem()),
        INT_ACCESSOR("CurrentIDCharacter", SetCurrentIDCharacter(v), ReturnCurrentIDCharacter()),
    };
    return rows;
}

// Where an accessor takes two indices they differ, so swapping them would show: SetCheckpoint(3,
// 0, v) has to reach "Area3Checkpoint0" and not "Area0Checkpoint3".
const std::vector<FlagAccessor>& FlagAccessors() {
    static const std::vector<FlagAccessor> rows{
        FLAG_ACCESSOR("Animal7IsCatched", SetIsCatchedAnimal(7, v), ReturnIsCatchedAnimal(7)),
        FLAG_ACCESSOR("Animal7ActiveRuneHP", SetActiveRuneHP(7, v), ReturnActiveRuneHP(7)),
        FLAG_ACCESSOR("Animal7ActiveRuneATK", SetActiveRuneATK(7, v), ReturnActiveRuneATK(7)),
        FLAG_ACCESSOR("Animal7ActiveRuneCTR", SetActiveRuneCTR(7, v), ReturnActiveRuneCTR(7)),
        FLAG_ACCESSOR("Animal7ActiveRuneSPD", SetActiveRuneSPD(7, v), ReturnActiveRuneSPD(7)),
        FLAG_ACCESSOR("Area5Unlock", SetUnlockArea(5, v), ReturnUnlockArea(5)),
        FLAG_ACCESSOR("Area3Checkpoint0", SetCheckpoint(3, 0, v), ReturnCheckpoint(3, 0)),
        FLAG_ACCESSOR("Area2Bridge1", SetIsUnlockBridge(2, 1, v), ReturnIsUnlockBridge(2, 1)),
        FLAG_ACCESSOR("NPC13Medal", SetIsClaimMedal(13, v), ReturnIsClaimMedal(13)),
        FLAG_ACCESSOR("IsOwnedCharacter21", SetIsOwnedCharacter(21, v), ReturnIsOwnedCharacter(21)),
    };
    return rows;
}

#undef INT_ACCESSOR
#undef FLAG_ACCESSOR

class DatabaseKeys : public ::testing::Test {
protected:
    // The initializer already uses t, which works because t is declared before db and members are
    // constructed in declaration order. Swapping the two declarations would call CreateDatabase on
    // an engine that does not exist yet.
    DatabaseKeys() : db(t.CreateDatabase(profile_test::UniformKinds(1))) {}

    TinyEngine t;
    // A reference to a Database obtained from t, so it is used only while t lives. gtest builds a
    // new fixture for each test, and values written by one test are therefore not seen by the
    // next.
    Database& db;
};

TEST_F(DatabaseKeys, EveryIntSetterWritesOnlyItsKeyAndEveryGetterReadsTheStoreEachCall) {
    // Raised before each use, so the first row writes 1001, the second 1002 and so on. With a
    // value of its own per row, a number left behind by an earlier row cannot pass for the one
    // just written.
    int value = 1000;
    for (const IntAccessor& row : IntAccessors()) {
        SCOPED_TRACE(row.key);
        ++value;
        // Drops what creating the database and the earlier rows have logged. The comparison after
        // the setter is with a list of exactly one key, so a second write, even to the same key,
        // fails as well.
        t.store->ClearWrites();
        row.set(db, value);
        EXPECT_EQ(t.store->writes(), std::vector<std::string>{row.key});
        EXPECT_EQ(t.store->TypeOf(row.key), Type::Int);
        EXPECT_EQ(t.store->ReadInt(row.key), value);
        // A change made behind the facade's back shows at once: nothing is cached. (0 is in the
        // range of every key; values outside are mended, see profile_value_checks_test.)
        t.store->WriteInt(row.key, 0);
        // The setter has just stored a number above 1000, so a getter that remembered it would
        // return that number instead of the 0 now in the store.
        EXPECT_EQ(row.get(db), 0);
    }
}

TEST_F(DatabaseKeys, EveryFlagSetterWritesTheTextOfItsKeyAndEveryGetterReturnsTheTextAsStored) {
    for (const FlagAccessor& row : FlagAccessors()) {
        SCOPED_TRACE(row.key);
        t.store->ClearWrites();
        row.set(db, "OK");
        // Compares the whole log with one key, as in the int test. The type check that follows is
        // needed too, because a flag stored under the right name as a number would not be found by
        // readers asking for text.
        EXPECT_EQ(t.store->writes(), std::vector<std::string>{row.key});
        EXPECT_EQ(t.store->TypeOf(row.key), Type::Text);
        EXPECT_EQ(t.store->ReadText(row.key), "OK");
        EXPECT_EQ(row.get(db), "OK");
        row.set(db, "");
        EXPECT_EQ(t.store->ReadText(row.key), "");
        EXPECT_EQ(row.get(db), "");
        // Any other text is handed over as it is; the readers decide what it means.
        t.store->WriteText(row.key, "yes");
        EXPECT_EQ(row.get(db), "yes");
    }
}

TEST_F(DatabaseKeys, AbsentKeysReadAsZeroAndTheEmptyText) {
    for (const IntAccessor& row : IntAccessors()) {
        // The fixture has already run the creation of a profile, which fills some of these keys.
        // Keys that have a type in the store hold a real value and say nothing about defaults, so
        // only the others are checked.
        if (t.store->TypeOf(row.key)) continue;  // written by the first run
        EXPECT_EQ(row.get(db), 0) << row.key;
    }
    for (const FlagAccessor& row : FlagAccessors()) {
        if (t.store->TypeOf(row.key)) continue;
        EXPECT_EQ(row.get(db), "") << row.key;
    }
    // A key of another type reads as absent too.
    t.store->WriteText("Gold", "OK");
    EXPECT_EQ(db.ReturnGold(), 0);
}

TEST_F(DatabaseKeys, NumbersInKeysArePlainDecimalWithASignOnlyWhenNegative) {
    db.SetIDAnimalInTeam(0, 12);
    db.SetCheckpoint(10, 3, "OK");
    // A negative area is not refused or clamped on its way into the key: area -1 and bridge 12
    // give "Area-1Bridge12". The neighbouring calls cover ids of two and three digits, which are
    // written without padding or separators, as in "Animal123HPEvolve2".
    db.SetIsUnlockBridge(-1, 12, "OK");
    db.SetExtraHPByEvolve(123, 2, 5);
    EXPECT_EQ(t.store->ReadText("Area10Checkpoint3"), "OK");
    EXPECT_EQ(t.store->ReadText("Area-1Bridge12"), "OK");
    EXPECT_EQ(t.store->ReadInt("Animal123HPEvolve2"), 5);
}

TEST_F(DatabaseKeys, TheWildKindListIsReadFromTheStoreByPosition) {
    // Changes the entry at position 37 directly in the store, first to 4 and then to 9. Database
    // also has a listIDAnimalEnemyInArea vector, which these writes bypass, so an accessor
    // answering from that vector or from a remembered first read would miss the second change.
    t.store->WriteInt("ListIDAnimalEnemyInArea37", 4);
    EXPECT_EQ(db.ReturnIDAnimalEnemyInArea(37), 4);
    t.store->WriteInt("ListIDAnimalEnemyInArea37", 9);
    EXPECT_EQ(db.ReturnIDAnimalEnemyInArea(37), 9);
}

}  // namespace
