// A profile value outside its range is mended where the game reads it: replaced by its first-run
// value or the nearest valid one, written back, and logged once; valid values pass untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/log.h"
#include "profile/checked_values.h"
#include "profile/database.h"
#include "profile_test_support.h"

namespace {

using game::Database;
using profile_test::TinyEngine;

// The two int limits are stored as the worst inputs, where a sum or a percentage taken before the
// range check would overflow.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// One row of the mending table. The getter takes its Database as an argument and captures nothing,
// so the rows can be shared while each one runs against a fresh engine.
struct BadValue {
    const char* key;
    int stored;
    int read;  // what the game sees, and what the store holds afterwards
    std::function<int(const Database&)> get;
};

// Found by PrintToString in the scoped trace, so a failure names its row, for example "Gold=-250",
// instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const BadValue& c) {
    return out << c.key << "=" << c.stored;
}

// Counts the log messages that name exactly this key. The space after the key matters: without it
// a search for Animal3Level would also count a message about Animal3LevelRuneSPD.
std::size_t WarningsAbout(const engine::Log& log, const std::string& key) {
    std::size_t n = 0;
    for (const auto& m : log.Messages()) n += m.find("Profile: " + key + " ") != std::string::npos ? 1 : 0;
    return n;
}

// The rows show two kinds of repair. Identifiers fall back to a fixed value: AreaID 42 reads as 0,
// not as the nearest valid 5, and a team slot goes to -1. Amounts and levels move to the nearest
// bound: Animal3Level 42 becomes 29 and -2 becomes 0. ListIDAnimalEnemyInArea4 goes back to 4, so
// its fallback is not a plain 0.
const std::vector<BadValue>& BadValues() {
    static const std::vector<BadValue> rows{
        {"AreaID", 42, 0, [](const Database& d) { return d.ReturnCurrentIDArea(); }},
        {"AreaID", -1, 0, [](const Database& d) { return d.ReturnCurrentIDArea(); }},
        {"AreaID", 6, 0, [](const Database& d) { return d.ReturnCurrentIDArea(); }},
        {"CurrentIDCharacter", 99, 0, [](const Database& d) { return d.ReturnCurrentIDCharacter(); }},
        {"CurrentIDCharacter", -5, 0, [](const Database& d) { return d.ReturnCurrentIDCharacter(); }},
        {"Gold", -250, 0, [](const Database& d) { return d.ReturnGold(); }},
        {"Gold", kIntMax, game::kMaxCurrency, [](const Database& d) { return d.ReturnGold(); }},
        {"Gem", kIntMin, 0, [](const Database& d) { return d.ReturnGem(); }},
        {"CatchObject", -3, 0, [](const Database& d) { return d.ReturnNumberCatchObject(); }},
        {"Team2", 60, -1, [](const Database& d) { return d.ReturnIDAnimalInTeam(2); }},
        {"Team0", -7, -1, [](const Database& d) { return d.ReturnIDAnimalInTeam(0); }},
        {"TeamNPC5", 1000, -1, [](const Database& d) { return d.ReturnIDAnimalInTeamNPC(5); }},
        {"Animal3Level", 42, 29, [](const Database& d) { return d.ReturnLevelAnimal(3); }},
        {"Animal3Level", -2, 0, [](const Database& d) { return d.ReturnLevelAnimal(3); }},
        {"Animal3Evolve", 9, 2, [](const Database& d) { return d.ReturnEvolveAnimal(3); }},
        // Kind 3 of UniformKinds is Electric (3): a bad element goes back to the kind's own.
        {"Animal3TypeElement", 17, 3, [](const Database& d) { return d.ReturnTypeElement(3); }},
        {"Animal3CurrentExp", -40, 0, [](const Database& d) { return d.ReturnCurrentExpAnimal(3); }},
        {"Animal3CurrentExp", kIntMax, game::kMaxExperience,
         [](const Database& d) { return d.ReturnCurrentExpAnimal(3); }},
        {"Animal3HP", kIntMax, game::kMaxStatPart, [](const Database& d) { return d.ReturnHP(3); }},
        {"Animal3ATKLevel", -9, 0, [](const Database& d) { return d.ReturnExtraATKByLevel(3); }},
        {"Animal3LevelRuneSPD", 40, 14, [](const Database& d) { return d.ReturnLevelRuneSPD(3); }},
        {"Animal3RuneCTR", -1, 0, [](const Database& d) { return d.ReturnValueRuneCTR(3); }},
        {"AnimalNPC3Level", 31, 29, [](const Database& d) { return d.ReturnLevelAnimalForNPC(3); }},
        {"ListIDAnimalEnemyInArea4", 77, 4, [](const Database& d) { return d.ReturnIDAnimalEnemyInArea(4); }},
    };
    return rows;
}

TEST(ProfileValueChecks, AnOutOfRangeValueIsReplacedWrittenBackAndLoggedOnce) {
    for (const BadValue& row : BadValues()) {
        SCOPED_TRACE(::testing::PrintToString(row));
        // A new engine for each row gives it an empty history, since several rows use the same key
        // and their warnings would otherwise add up.
        TinyEngine t;
        Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
        // Written straight to the store and only after the Database exists, so neither its
        // creation step nor a clamping setter can change the bad value before the getter meets it.
        t.store->WriteInt(row.key, row.stored);
        EXPECT_EQ(row.get(db), row.read);
        // Reads past the Database, which proves that the mended value was written back and not
        // just returned.
        EXPECT_EQ(t.store->ReadInt(row.key), row.read);
        // Mended in the store, the value reads clean the second time: one warning in all.
        EXPECT_EQ(row.get(db), row.read);
        EXPECT_EQ(WarningsAbout(t.e.log(), row.key), 1U);
    }
}

TEST(ProfileValueChecks, ValidValuesAtTheEndsOfTheirRangesPassUntouched) {
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    // Creating the Database may log, so the count is taken after it and compared again at the end.
    // Any message from the reads in between fails the test.
    const std::size_t before = t.e.log().Messages().size();
    t.store->WriteInt("AreaID", 5);
    EXPECT_EQ(db.ReturnCurrentIDArea(), 5);
    t.store->WriteInt("CurrentIDCharacter", 21);
    EXPECT_EQ(db.ReturnCurrentIDCharacter(), 21);
    t.store->WriteInt("Team1", -1);
    // -1 is also what a bad team slot is mended to, so it has to count as valid or the slot would
    // be mended on each read.
    EXPECT_EQ(db.ReturnIDAnimalInTeam(1), -1);
    t.store->WriteInt("Team1", 59);
    EXPECT_EQ(db.ReturnIDAnimalInTeam(1), 59);
    t.store->WriteInt("Animal8Level", 29);
    EXPECT_EQ(db.ReturnLevelAnimal(8), 29);
    // An unlocking rune passes through level -1 on its way to its first level.
    t.store->WriteInt("Animal8LevelRuneHP", -1);
    EXPECT_EQ(db.ReturnLevelRuneHP(8), -1);
    // Experience may lie beyond the level's need: a gain worth several levels is applied one a frame.
    t.store->WriteInt("Animal8CurrentExp", 100000);
    EXPECT_EQ(db.ReturnCurrentExpAnimal(8), 100000);
    t.store->WriteInt("Gold", game::kMaxCurrency);
    EXPECT_EQ(db.ReturnGold(), game::kMaxCurrency);
    EXPECT_EQ(t.e.log().Messages().size(), before);
}

// Unlike the fixed limits in the table, the upper bound here is the monster's own total, worked
// out from its other stored values.
TEST(ProfileValueChecks, CurrentHPIsHeldBetweenZeroAndTheTotal) {
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    const int total = db.ReturnTotalHP(4);
    // A total of 0 would make the last case store -1, which is out of range, so the test stops
    // here instead of failing confusingly later.
    ASSERT_GT(total, 0);
    t.store->WriteInt("Animal4CurrentHP", total + 500);
    EXPECT_EQ(db.ReturnCurrentHPAnimal(4), total);
    t.store->WriteInt("Animal4CurrentHP", -1);
    EXPECT_EQ(db.ReturnCurrentHPAnimal(4), 0);
    t.store->WriteInt("Animal4CurrentHP", total - 1);
    EXPECT_EQ(db.ReturnCurrentHPAnimal(4), total - 1);
}

// The results are read from the store and not through ReturnGold or ReturnGem, because those mend
// on reading and would hide a setter that wrote a bad balance.
TEST(ProfileValueChecks, CurrencySettersKeepTheBalanceInRange) {
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    db.SetGold(-10);
    EXPECT_EQ(t.store->ReadInt("Gold"), 0);
    db.SetGem(kIntMax);
    EXPECT_EQ(t.store->ReadInt("Gem"), game::kMaxCurrency);
    db.SetNumberCatchObject(7);
    EXPECT_EQ(t.store->ReadInt("CatchObject"), 7);
}

TEST(ProfileValueChecks, CombatPowerOfTheLargestStoredStatsDoesNotWrap) {
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    for (const char* tag : {"HP", "ATK", "CTR", "SPD"}) {
        const std::string a = std::string("Animal6") + tag;
        // The five parts that make up a stat: the base, the level gains and the gains of evolution
        // stages 0 to 2.
        for (const std::string& part : {a, a + "Level", a + "Evolve0", a + "Evolve1", a + "Evolve2"})
            t.store->WriteInt(part, kIntMax);
        t.store->WriteText(std::string("Animal6ActiveRune") + tag, "OK");
        t.store->WriteInt(std::string("Animal6Rune") + tag, kIntMax);
    }
    const int power = db.ReturnCombatPower(6);
    EXPECT_GT(power, 0);
    // All four stats hold the same values, so their totals are equal and the power must be four
    // times any one of them.
    EXPECT_EQ(power, 4 * db.ReturnTotalHP(6));
    // Each of the five parts is held at kMaxStatPart, and the active rune must still add something
    // on top, hence strictly greater.
    EXPECT_GT(db.ReturnTotalHP(6), 5 * game::kMaxStatPart);
}

struct SumCase {
    int a, b, sum;
};

// kIntMax - 10 plus 150 would pass the limit by 140 and is held at kIntMax. kIntMax plus kIntMin
// fits in an int, so it must come out as a plain -1.
TEST(SaturatingAdd, HoldsAtTheIntLimitsAndAddsPlainlyInBetween) {
    for (const SumCase& c : {SumCase{2, 3, 5}, SumCase{-4, 1, -3}, SumCase{kIntMax, 1, kIntMax},
                             SumCase{kIntMax - 10, 150, kIntMax}, SumCase{kIntMin, -1, kIntMin},
                             SumCase{kIntMax, kIntMin, -1}}) {
        EXPECT_EQ(game::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

TEST(ProfileValueChecks, AFloatThatIsNoNumberOrOutsideItsRangeIsMended) {
    TinyEngine t;
    struct FloatCase {
        float stored, read;
    };
    // NaN has no nearest bound and takes the fallback, the last argument, 1.0. The -0.2 row tells
    // the two repairs apart: it becomes the lower bound 0.0, not the fallback.
    for (const FloatCase& c :
         {FloatCase{std::nanf(""), 1.0f}, FloatCase{std::numeric_limits<float>::infinity(), 1.0f},
          FloatCase{1.7f, 1.0f}, FloatCase{-0.2f, 0.0f}, FloatCase{0.4f, 0.4f}}) {
        t.store->WriteFloat("SoundSlider", c.stored);
        EXPECT_EQ(game::ReadFloatInRange(*t.store, t.e.log(), "SoundSlider", 0.0f, 1.0f, 1.0f), c.read);
        // NaN compares unequal to everything, itself included, so this check would fail if the
        // store still held it.
        EXPECT_EQ(t.store->ReadFloat("SoundSlider"), c.read);
    }
}

}  // namespace
