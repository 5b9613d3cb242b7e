// The first-run profile that a Database writes into an empty store, and what later creations do.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "profile/database.h"
#include "profile_test_support.h"

namespace {

using game::Database;
using profile_test::KindTables;
using profile_test::RecordingStore;
using profile_test::TinyEngine;
using Type = engine::PreferenceStore::Type;

// Creates Database objects on a recording store and checks what each creation writes, rolls and
// reads back. FreshRecordWrites and FirstRunWrites spell out the expected keys in order, and the
// tests compare them with the store's contents and its log of writes. A TinyEngine holds the
// store, the random generator and the log, so creating twice on one engine plays a later start
// with the same saved data. Two guard keys, FirstCreateDatabase and
// FirstCreateListIDAnimalEnemyInArea1, decide whether the profile and the kind list are made anew
// or kept.
const char* const kTags[] = {"HP", "ATK", "CTR", "SPD"};

std::string S(int n) {
    return std::to_string(n);
}

// The keys of one monster's fresh record in the order they are written.
std::vector<std::string> FreshRecordWrites(int id) {
    // A record has 28 keys: 7 here, 5 for each of the 4 tags, and CurrentHP at the end. The size
    // check in the first test counts on that number.
    const std::string a = "Animal" + S(id);
    std::vector<std::string> keys{a + "Level", a + "TypeElement", a + "HP",    a + "ATK",
                                  a + "CTR",   a + "SPD",         a + "Evolve"};
    for (const char* tag : kTags) {
        // All five parts of one tag come before the next tag, so the list runs AnimalNHPEvolve0 to
        // AnimalNHPRune and then goes on with ATK.
        for (const char* part : {"Evolve0", "Evolve1", "Evolve2", "Level", "Rune"})
            keys.push_back(a + tag + part);
    }
    keys.push_back(a + "CurrentHP");
    return keys;
}

// Every write of the first creation, in order.
std::vector<std::string> FirstRunWrites() {
    // This key stands outside both guards: every creation writes it, the later ones too.
    std::vector<std::string> keys{"Area0Unlock"};
    for (int id = 0; id < 60; ++id) {
        const auto record = FreshRecordWrites(id);
        keys.insert(keys.end(), record.begin(), record.end());
    }
    for (int slot = 0; slot < 4; ++slot) keys.push_back("Team" + S(slot));
    for (int area = 0; area < 6; ++area) {
        for (int c = 0; c < 4; ++c) keys.push_back("Area" + S(area) + "Checkpoint" + S(c));
    }
    // FirstCreateDatabase closes the profile. Were it written earlier, a run stopped in between
    // would look complete and never be redone. The kind list follows with a guard of its own.
    keys.insert(keys.end(), {"CurrentIDCharacter", "IsOwnedCharacter0", "FirstCreateDatabase"});
    for (int pos = 0; pos < 60; ++pos) keys.push_back("ListIDAnimalEnemyInArea" + S(pos));
    keys.push_back("FirstCreateListIDAnimalEnemyInArea1");
    return keys;
}

bool IsPermutationOf0To59(const std::vector<int>& list) {
    // Sorts a copy and compares it with 0 to 59, so a missing, repeated or out of range kind makes
    // it false.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(60);
    std::iota(expected.begin(), expected.end(), 0);
    return sorted == expected;
}

TEST(DatabaseCreation, FreshStoreGetsTheWholeFirstRunProfileAndNothingElse) {
    TinyEngine t;
    const KindTables kinds = profile_test::VariedKinds();
    Database& db = t.CreateDatabase(kinds);
    const RecordingStore& store = *t.store;

    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(store.TypeOf("Team" + S(slot)), Type::Int);
        // An empty team slot is stored as -1, because 0 is a valid monster id.
        EXPECT_EQ(store.ReadInt("Team" + S(slot)), -1) << slot;
    }
    EXPECT_EQ(store.ReadText("Area0Unlock"), "OK");
    for (int area = 0; area < 6; ++area) {
        EXPECT_EQ(store.ReadText("Area" + S(area) + "Checkpoint0"), "OK") << area;
        for (int c = 1; c < 4; ++c) {
            const std::string key = "Area" + S(area) + "Checkpoint" + S(c);
            // Reading a text that was never written also gives an empty string, so only the type
            // shows that the locked checkpoint is really stored.
            EXPECT_EQ(store.TypeOf(key), Type::Text) << key;
            EXPECT_EQ(store.ReadText(key), "") << key;
        }
    }
    EXPECT_EQ(store.TypeOf("CurrentIDCharacter"), Type::Int);
    EXPECT_EQ(store.ReadInt("CurrentIDCharacter"), 0);
    EXPECT_EQ(store.ReadText("IsOwnedCharacter0"), "OK");
    EXPECT_EQ(store.ReadText("FirstCreateDatabase"), "OK");
    EXPECT_EQ(store.ReadText("FirstCreateListIDAnimalEnemyInArea1"), "OK");

    for (int id = 0; id < 60; ++id) {
        const std::string a = "Animal" + S(id);
        EXPECT_EQ(store.ReadInt(a + "Level"), 0);
        EXPECT_EQ(store.ReadInt(a + "Evolve"), 0);
        EXPECT_EQ(store.ReadInt(a + "TypeElement"), kinds.element[static_cast<std::size_t>(id)]);
        // HP is rolled, so here it only has to be positive. The exact rolls are replayed in a
        // later test.
        EXPECT_GT(store.ReadInt(a + "HP"), 0);
        EXPECT_EQ(store.ReadInt(a + "CurrentHP"), store.ReadInt(a + "HP")) << a;
        // A fresh monster starts at full health, and the total that Database works out must agree
        // with the stored value.
        EXPECT_EQ(store.ReadInt(a + "CurrentHP"), db.ReturnTotalHP(id)) << a;
        // Experience and runes have no keys until play writes them.
        EXPECT_EQ(store.TypeOf(a + "CurrentExp"), std::nullopt);
        EXPECT_EQ(store.TypeOf(a + "RuneHP"), std::nullopt);
        EXPECT_EQ(store.TypeOf(a + "ActiveRuneHP"), std::nullopt);
    }

    std::vector<int> stored;
    stored.reserve(60);
    for (int pos = 0; pos < 60; ++pos) stored.push_back(store.ReadInt("ListIDAnimalEnemyInArea" + S(pos)));
    EXPECT_TRUE(IsPermutationOf0To59(stored));
    // The list in memory must match the stored one right after creation, not just after a reload.
    EXPECT_EQ(db.listIDAnimalEnemyInArea, stored);

    // Exactly the first-run keys, each of them once, and no currencies: those belong to the start of play.
    const std::vector<std::string> expected = FirstRunWrites();
    const std::set<std::string> expectedKeys(expected.begin(), expected.end());
    std::set<std::string> actualKeys;
    for (const auto& [key, value] : store.Contents()) actualKeys.insert(key);
    EXPECT_EQ(actualKeys, expectedKeys);
    // In order: 60 records of 28 keys, 4 team slots, 24 checkpoints, the 2 character keys,
    // Area0Unlock, the profile guard, 60 list positions and the list guard, 1773 keys in all.
    EXPECT_EQ(store.Size(), 60u * 28u + 4u + 24u + 2u + 1u + 1u + 60u + 1u);
    EXPECT_EQ(store.TypeOf("Gold"), std::nullopt);
}

TEST(DatabaseCreation, FirstRunWritesItsStepsInOrderAndEachGuardAfterItsStep) {
    TinyEngine t;
    t.CreateDatabase(profile_test::VariedKinds());
    // Comparing the ordered log of writes also catches a key written twice, which the set of keys
    // in the test above can't show.
    EXPECT_EQ(t.store->writes(), FirstRunWrites());
}

TEST(DatabaseCreation, FirstRunRollsTheRecordsKindByKindThenShufflesTheKindList) {
    // Roll constants other than the defaults, so that a draw built from the defaults shows.
    const auto configure = [](Database& db) {
        db.minHP = 2;
        db.maxHP = 4;
        db.extraHP = 3;
        db.minNotHP = 0;
        db.maxNotHP = 2;
        db.extraNotHP = 2;
    };
    const KindTables kinds = profile_test::VariedKinds();
    TinyEngine t(99);
    // This is a copy, taken before the creation draws anything. It therefore yields the same
    // numbers as the engine's generator, as long as the test asks for them in the same order and
    // with the same ranges.
    engine::Random replay = t.e.random();
    Database& db = t.CreateDatabase(kinds, configure);

    for (std::size_t id = 0; id < 60; ++id) {
        const std::string a = "Animal" + S(static_cast<int>(id));
        // The range runs from minHP + extraHP * stars to maxHP + extraHP * stars, and the + 1 is
        // there because Range leaves out its upper end. With 2 stars that is Range(8, 11), so 8 to
        // 10. Each call moves the replay on, so the order HP, ATK, CTR, SPD within a monster
        // matters.
        EXPECT_EQ(t.store->ReadInt(a + "HP"), replay.Range(2 + 3 * kinds.hp[id], 4 + 3 * kinds.hp[id] + 1))
            << a;
        // The three other values use the NotHP constants, here 0, 2 and 2. With 3 stars that is
        // Range(6, 9), so 6 to 8.
        EXPECT_EQ(t.store->ReadInt(a + "ATK"), replay.Range(2 * kinds.atk[id], 2 + 2 * kinds.atk[id] + 1))
            << a;
        EXPECT_EQ(t.store->ReadInt(a + "CTR"), replay.Range(2 * kinds.ctr[id], 2 + 2 * kinds.ctr[id] + 1))
            << a;
        EXPECT_EQ(t.store->ReadInt(a + "SPD"), replay.Range(2 * kinds.spd[id], 2 + 2 * kinds.spd[id] + 1))
            << a;
    }
    // The shuffle draws kinds in [0, 60) and keeps each the first time it comes up.
    std::vector<int> shuffled;
    // A kind that is already in the list is dropped but has still used up a draw. The number of
    // draws thus depends on the seed, and a different way of shuffling would leave the generator
    // in another state.
    while (shuffled.size() < 60) {
        const int b = replay.Range(0, 60);
        if (std::find(shuffled.begin(), shuffled.end(), b) == shuffled.end()) shuffled.push_back(b);
    }
    EXPECT_EQ(db.listIDAnimalEnemyInArea, shuffled);
    // Nothing else drew a number.
    EXPECT_EQ(t.e.random().State(), replay.State());
}

TEST(DatabaseCreation, SecondCreationOnTheSameStoreOnlyWritesArea0UnlockAndReloadsTheKindList) {
    TinyEngine t;
    const KindTables kinds = profile_test::VariedKinds();
    Database& first = t.CreateDatabase(kinds);
    // A copy, since the database that owns the list is destroyed on the next line.
    const std::vector<int> list = first.listIDAnimalEnemyInArea;
    t.DestroyNow(first);

    // Someone locked area 0 meanwhile; a new creation opens it again and touches nothing else.
    t.store->WriteText("Area0Unlock", "");
    // Builds the expected end state from the store as it is now, with only Area0Unlock put back to
    // "OK".
    RecordingStore::Dump before = t.store->Contents();
    before["Area0Unlock"] = std::string("OK");
    const std::uint64_t randomState = t.e.random().State();
    // Drops the writes of the first creation and of the test itself, so that what is left comes
    // from the second creation.
    t.store->ClearWrites();

    Database& second = t.CreateDatabase(kinds);

    EXPECT_EQ(t.store->writes(), std::vector<std::string>{"Area0Unlock"});
    EXPECT_EQ(t.store->Contents(), before);
    EXPECT_EQ(second.listIDAnimalEnemyInArea, list);
    EXPECT_EQ(t.e.random().State(), randomState) << "a second creation rolls nothing";
}

TEST(DatabaseCreation, AKindListAlreadyInTheStoreIsReadBackInPositionOrder) {
    TinyEngine t;
    std::vector<int> reversed;
    // The order is reversed, so position 0 holds kind 59. A list rolled anew or sorted on loading
    // would not match it.
    for (int pos = 0; pos < 60; ++pos) {
        reversed.push_back(59 - pos);
        t.store->WriteInt("ListIDAnimalEnemyInArea" + S(pos), 59 - pos);
    }
    // Only the list's guard is set. The profile is still created in full on this store, yet the
    // list stays, so the two guards work independently.
    t.store->WriteText("FirstCreateListIDAnimalEnemyInArea1", "OK");

    Database& db = t.CreateDatabase(profile_test::VariedKinds());

    EXPECT_EQ(db.listIDAnimalEnemyInArea, reversed);
    // Position 10 holds 59 - 10 = 49.
    EXPECT_EQ(db.ReturnIDAnimalEnemyInArea(10), 49);
}

TEST(DatabaseCreation, AnInterruptedFirstRunIsRedoneWholeAndOverwritesWhatItHadWritten) {
    TinyEngine t;
    // What a first run stopped halfway might have left: a record, a team slot, no guard.
    t.store->WriteInt("Animal3Level", 7);
    t.store->WriteInt("Animal3CurrentHP", 1);
    t.store->WriteInt("Team0", 3);
    t.store->WriteText("Area2Checkpoint2", "OK");

    Database& db = t.CreateDatabase(profile_test::VariedKinds());

    EXPECT_EQ(db.ReturnLevelAnimal(3), 0);
    EXPECT_EQ(db.ReturnCurrentHPAnimal(3), db.ReturnTotalHP(3));
    EXPECT_EQ(db.ReturnIDAnimalInTeam(0), -1);
    // Checkpoint 2 was "OK" in the leftovers and has to be emptied again, while checkpoint 0 of
    // the area is open in every new profile.
    EXPECT_EQ(db.ReturnCheckpoint(2, 2), "");
    EXPECT_EQ(db.ReturnCheckpoint(2, 0), "OK");
}

TEST(DatabaseCreation, KindTablesShorterThanSixtyKindsLeaveTheRecordsForAWholeScene) {
    TinyEngine t;
    // The tables have 59 kinds, one fewer than the 60 records need.
    t.CreateDatabase(profile_test::UniformKinds(3, 59));

    // The guard must stay unwritten when the records are put off, or the next creation would take
    // the profile as done.
    EXPECT_EQ(t.store->ReadText("FirstCreateDatabase"), "");
    EXPECT_EQ(t.store->TypeOf("Animal0Level"), std::nullopt);
    EXPECT_EQ(t.store->TypeOf("Team0"), std::nullopt);
    const auto& messages = t.e.log().Messages();
    // Looks for a piece of the message only, so the rest of its wording may change.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const std::string& m) { return m.find("kind tables") != std::string::npos; }));

    // The next scene, with whole tables, creates the profile.
    t.CreateDatabase(profile_test::UniformKinds(3));
    EXPECT_EQ(t.store->ReadText("FirstCreateDatabase"), "OK");
    EXPECT_EQ(t.store->ReadInt("Team0"), -1);
}

TEST(DatabaseCreation, InstanceIsTheLatestDatabaseAndOnlyItsOwnDestructionClearsIt) {
    TinyEngine t;
    const KindTables kinds = profile_test::UniformKinds(2);
    Database& first = t.CreateDatabase(kinds);
    EXPECT_EQ(Database::Instance, &first);

    // The first database is still alive here, and the newer one takes over Instance all the same.
    Database& second = t.CreateDatabase(kinds);
    EXPECT_EQ(Database::Instance, &second);

    t.DestroyNow(first);
    // Destroying the older one has to compare Instance with itself first. Clearing it without that
    // check would leave the live second database unreachable.
    EXPECT_EQ(Database::Instance, &second);
    t.DestroyNow(second);
    EXPECT_EQ(Database::Instance, nullptr);
}

// A screen size in pixels and the camera ratio expected for it.
struct ScreenCase {
    int width;
    int height;
    float ratio;
};
// Lets the test framework print a case as, say, 1080x2340 when it fails.
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
    return out << c.width << 'x' << c.height;
}

class DatabaseCameraRatio : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DatabaseCameraRatio, IsScreenHeightOverWidthOver1777) {
    const ScreenCase c = GetParam();
    TinyEngine t(1, engine::Screen{c.width, c.height});
    const Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    // The divisor is 1.777 and not 16/9, so 1080 by 1920 gives 1.777778 / 1.777 = 1.0004377 and
    // not 1. The tolerance is tight enough to tell the two apart. The division has to be done in
    // floating point, as whole numbers would give 1 for that screen.
    EXPECT_NEAR(db.ratioLengthCamera, c.ratio, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Screens, DatabaseCameraRatio,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0004377f},    // the headless phone screen
                                           ScreenCase{720, 1280, 1.0004377f},     // the same shape, smaller
                                           ScreenCase{1080, 2340, 1.2192835f},    // a taller phone
                                           ScreenCase{1920, 1080, 0.3165447f}));  // held sideways

TEST(DatabaseCreation, ReflectsEveryFieldByItsName) {
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));

    // A reflector that notes each field's name and leaves its value alone. It overrides the call
    // for each type of field, so a name is recorded whichever overload Reflect picks.
    struct Names final : engine::Reflector {
        std::vector<std::string> seen;
        void Field(const char* n, int&) override { seen.emplace_back(n); }
        void Field(const char* n, float&) override { seen.emplace_back(n); }
        void Field(const char* n, bool&) override { seen.emplace_back(n); }
        void Field(const char* n, std::string&) override { seen.emplace_back(n); }
        void Field(const char* n, glm::vec2&) override { seen.emplace_back(n); }
        void Field(const char* n, glm::vec3&) override { seen.emplace_back(n); }
        void Field(const char* n, glm::vec4&) override { seen.emplace_back(n); }
        void Field(const char* n, engine::ObjectRef&) override { seen.emplace_back(n); }
        void Field(const char* n, std::vector<int>&) override { seen.emplace_back(n); }
        void Field(const char* n, std::vector<float>&) override { seen.emplace_back(n); }
        void Field(const char* n, std::vector<std::string>&) override { seen.emplace_back(n); }
        void Field(const char* n, std::vector<engine::ObjectRef>&) override { seen.emplace_back(n); }
        void ComponentField(const char* n, engine::AnyRef&, bool (*)(const engine::Component*)) override {
            seen.emplace_back(n);
        }
        void ComponentList(const char* n, engine::RefList&) override { seen.emplace_back(n); }
        void BoundCalls(const char* n, std::vector<engine::BoundCall>&) override { seen.emplace_back(n); }
    } names;
    // Reflect calls the reflector once per field, and names.seen fills up in the order of those
    // calls.
    db.Reflect(names);

    // Both names and order count: a field that is added, renamed or moved in Reflect needs the
    // same change here.
    const std::vector<std::string> expected{"listTypeElement",
                                            "listHpStar",
                                            "listAtkStar",
                                            "listCtrStar",
                                            "listSpdStar",
                                            "minHP",
                                            "maxHP",
                                            "extraHP",
                                            "minNotHP",
                                            "maxNotHP",
                                            "extraNotHP",
                                            "minPercentRune",
                                            "maxPercentRune",
                                            "listIDAnimalEnemyInArea",
                                            "ratioLengthCamera",
                                            "levelEnemy",
                                            "typeElementEnemy",
                                            "hpEnemy",
                                            "atkEnemy",
                                            "ctrEnemy",
                                            "spdEnemy",
                                            "evolveEnemy",
                                            "levelRuneEnemyHP",
                                            "valueRuneEnemyHP",
                                            "levelRuneEnemyATK",
                                            "valueRuneEnemyATK",
                                            "levelRuneEnemyCTR",
                                            "valueRuneEnemyCTR",
                                            "levelRuneEnemySPD",
                                            "valueRuneEnemySPD"};
    EXPECT_EQ(names.seen, expected);
}

TEST(DatabaseCreation, RollConstantsDefaultToTheGameValues) {
    // Made without an engine or a store, so the values can only come from the members' own
    // defaults.
    const Database db;
    // By the roll formula above, a kind with 2 HP stars starts with 25 to 40 HP, from 15 + 5 * 2
    // to 30 + 5 * 2.
    EXPECT_EQ(db.minHP, 15);
    EXPECT_EQ(db.maxHP, 30);
    EXPECT_EQ(db.extraHP, 5);
    // With 2 stars the other three values roll from 1 + 2 = 3 to 5 + 2 = 7.
    EXPECT_EQ(db.minNotHP, 1);
    EXPECT_EQ(db.maxNotHP, 5);
    EXPECT_EQ(db.extraNotHP, 1);
    EXPECT_EQ(db.minPercentRune, 1);
    EXPECT_EQ(db.maxPercentRune, 6);
}

}  // namespace
