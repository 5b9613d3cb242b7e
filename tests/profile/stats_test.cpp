// Stat totals, the battle values derived from a stat, rewards, level-ups, evolution and runes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "profile/database.h"
#include "profile_test_support.h"

namespace {

using game::Database;
using game::Stat;
using profile_test::DefaultRuneDraw;
using profile_test::DefaultStatDraw;
using profile_test::TinyEngine;

// kTags, kStatsInOrder, kNamedTotals and kRuneOperations are walked with one shared index, so
// their orders must match. The same order is used when draws are replayed, where HP at index 0 has
// its own range.
const std::array<const char*, 4> kTags{"HP", "ATK", "CTR", "SPD"};
const std::array<Stat, 4> kStatsInOrder{Stat::HP, Stat::ATK, Stat::CTR, Stat::SPD};

// The named total of each stat, as the rest of the game calls it.
const std::array<std::function<int(const Database&, int)>, 4> kNamedTotals{
    [](const Database& d, int id) { return d.ReturnTotalHP(id); },
    [](const Database& d, int id) { return d.ReturnTotalATK(id); },
    [](const Database& d, int id) { return d.ReturnTotalCTR(id); },
    [](const Database& d, int id) { return d.ReturnTotalSPD(id); }};

// ---------------------------------------------------------------------------------------------
// Totals

struct TotalCase {
    const char* what;
    // The five parts that are summed before any rune is applied.
    int base, level, evolve0, evolve1, evolve2;
    // Text stored under the ActiveRune key. The rune percentage counts only when this is exactly
    // "OK".
    const char* active;
    int rune;
    int total;
};
// Lets the test framework print a case by its description instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const TotalCase& c) {
    return out << c.what;
}

class DatabaseTotals : public ::testing::TestWithParam<TotalCase> {};

// Runs each case on all four stats, through both the named getter and ReturnTotal, so the two ways
// of asking cannot drift apart.
TEST_P(DatabaseTotals, AddAllGainsAndApplyAnActiveRuneWithTruncatingIntegerPercent) {
    const TotalCase c = GetParam();
    SCOPED_TRACE(c.what);
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kTags[i]);
        const std::string a = "Animal11";
        const std::string tag = kTags[i];
        // These writes replace what the creation step drew, which makes the total depend on the
        // case alone. In the part keys the tag comes before the suffix, while in the rune keys it
        // comes last.
        t.store->WriteInt(a + tag, c.base);
        t.store->WriteInt(a + tag + "Level", c.level);
        t.store->WriteInt(a + tag + "Evolve0", c.evolve0);
        t.store->WriteInt(a + tag + "Evolve1", c.evolve1);
        t.store->WriteInt(a + tag + "Evolve2", c.evolve2);
        t.store->WriteText("Animal11ActiveRune" + tag, c.active);
        t.store->WriteInt("Animal11Rune" + tag, c.rune);
        // The reserved per-stat rune key is not part of the total.
        t.store->WriteInt(a + tag + "Rune", 1000);
        EXPECT_EQ(kNamedTotals[i](db, 11), c.total);
        EXPECT_EQ(db.ReturnTotal(kStatsInOrder[i], 11), c.total);
    }
}

// The first case sums to 250, and 12 percent of that is 30, giving 280. In the second, 7 percent
// of 101 is 7.07, cut to 7, giving 108. The powers of two 1, 2, 4, 8 and 16 make 31, so a part
// left out would show by its own amount. In the last, each huge part is held at 1,000,000, and 7
// percent of the 2,000,000 sum adds 140,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseTotals,
    ::testing::Values(TotalCase{"250 with 12 percent", 40, 110, 0, 60, 40, "OK", 12, 280},
                      TotalCase{"101 with 7 percent", 30, 41, 0, 20, 10, "OK", 7, 108},
                      TotalCase{"every part counts, stage 0 too", 1, 2, 4, 8, 16, "", 50, 31},
                      TotalCase{"an inactive rune adds nothing", 100, 0, 0, 0, 0, "", 50, 100},
                      TotalCase{"only the exact flag text switches a rune on", 100, 0, 0, 0, 0, "ok", 50,
                                100},
                      TotalCase{"an active rune of 0 percent", 77, 3, 0, 0, 0, "OK", 0, 80},
                      TotalCase{"a total of 0 stays 0", 0, 0, 0, 0, 0, "OK", 90, 0},
                      TotalCase{"a bonus under one point is dropped", 99, 0, 0, 0, 0, "OK", 1, 99},
                      TotalCase{"a damaged negative part counts as 0", -101, 0, 0, 0, 0, "OK", 7, 0},
                      TotalCase{"parts beyond any real monster are held at a million", 2'000'000'000,
                                2'000'000'000, 0, 0, 0, "OK", 7, 2'140'000}));

// Gives each stat its own base and its own percentage, so a getter that read another stat's key
// would land on a different total. The evolution keys are not written, so the expected sums also
// rely on a fresh record holding 0 there.
TEST(DatabaseTotalsEach, ReadOnlyTheirOwnStatsKeys) {
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string tag = kTags[i];
        t.store->WriteInt("Animal5" + tag, 10 * static_cast<int>(i + 1));
        t.store->WriteInt("Animal5" + tag + "Level", 0);
        t.store->WriteText("Animal5ActiveRune" + tag, "OK");
        t.store->WriteInt("Animal5Rune" + tag, 100 * static_cast<int>(i));
    }
    // 10 + 0 %, 20 + 100 %, 30 + 200 %, 40 + 300 %
    EXPECT_EQ(db.ReturnTotalHP(5), 10);
    EXPECT_EQ(db.ReturnTotalATK(5), 40);
    EXPECT_EQ(db.ReturnTotalCTR(5), 90);
    EXPECT_EQ(db.ReturnTotalSPD(5), 160);
}

// ---------------------------------------------------------------------------------------------
// Battle values

struct DerivedCase {
    // The stat total that the four battle values are derived from.
    int v;
    float speedAttack, speedSkill, percentEvade, percentCritical;
};
std::ostream& operator<<(std::ostream& out, const DerivedCase& c) {
    return out << "stat " << c.v;
}

class DatabaseBattleValues : public ::testing::TestWithParam<DerivedCase> {};

// The four functions are static and depend on the number alone, so no engine or Database is
// needed. The comparison allows for float rounding, since points between the ends are computed.
TEST_P(DatabaseBattleValues, RunStraightFromZeroTo300AndStayFlatOutside) {
    const DerivedCase c = GetParam();
    EXPECT_FLOAT_EQ(Database::ReturnSpeedAttack(c.v), c.speedAttack);
    EXPECT_FLOAT_EQ(Database::ReturnSpeedSkill(c.v), c.speedSkill);
    EXPECT_FLOAT_EQ(Database::ReturnPercentEvade(c.v), c.percentEvade);
    EXPECT_FLOAT_EQ(Database::ReturnPercentCritical(c.v), c.percentCritical);
}

// Each value moves linearly between its ends at 0 and 300. At 30, a tenth of the way, the attack
// speed value has dropped 0.55 from 6.0 to 5.45, while evasion has risen 3.4 from 2 to 5.4. The
// stats 600 and -40 must give the same results as 300 and 0.
INSTANTIATE_TEST_SUITE_P(Values, DatabaseBattleValues,
                         ::testing::Values(DerivedCase{0, 6.0f, 5.0f, 2.0f, 2.0f},
                                           DerivedCase{30, 5.45f, 6.0f, 5.4f, 4.3f},
                                           DerivedCase{150, 3.25f, 10.0f, 19.0f, 13.5f},
                                           DerivedCase{300, 0.5f, 15.0f, 36.0f, 25.0f},
                                           DerivedCase{600, 0.5f, 15.0f, 36.0f, 25.0f},
                                           DerivedCase{-40, 6.0f, 5.0f, 2.0f, 2.0f}));

// ---------------------------------------------------------------------------------------------
// Experience and gold

struct RewardCase {
    // The level is the stored index, which starts at 0, so index 29 is the highest one that the
    // profile's value check accepts.
    int level, expReceive, maxExp, goldReceive;
};
std::ostream& operator<<(std::ostream& out, const RewardCase& c) {
    return out << "level index " << c.level;
}

class DatabaseRewards : public ::testing::TestWithParam<RewardCase> {};

TEST_P(DatabaseRewards, FollowTheLevelIndex) {
    const RewardCase c = GetParam();
    EXPECT_EQ(Database::ReturnExpReceive(c.level), c.expReceive);
    EXPECT_EQ(Database::ReturnMaxExp(c.level), c.maxExp);
    EXPECT_EQ(Database::ReturnGoldReceive(c.level), c.goldReceive);
}

// The rows fit simple rules: experience received is 25 + 10 * level, gold is 5 * (level + 1), and
// the need is the experience received times 2 * (level + 1). At index 4 that gives 65, 25 and 65 *
// 10 = 650.
INSTANTIATE_TEST_SUITE_P(Levels, DatabaseRewards,
                         ::testing::Values(RewardCase{0, 25, 50, 5}, RewardCase{1, 35, 140, 10},
                                           RewardCase{4, 65, 650, 25}, RewardCase{9, 115, 2300, 50},
                                           RewardCase{19, 215, 8600, 100}, RewardCase{29, 315, 18900, 150}));

// ---------------------------------------------------------------------------------------------
// Fresh records

TEST(DatabaseFreshRecord, OfAFiveStarKindHasBaseHP40To55AndTheOtherBases6To10) {
    // Start values outside any possible base, so the first monster replaces both.
    std::array<int, 4> lowest{1000, 1000, 1000, 1000};
    std::array<int, 4> highest{0, 0, 0, 0};
    // Ten seeds with 60 kinds each give the 600 draws per stat. The seeds are fixed, so whether
    // the ends of the ranges are reached does not change from run to run.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        TinyEngine t(seed);
        Database& db = t.CreateDatabase(profile_test::UniformKinds(5));
        for (int id = 0; id < 60; ++id) {
            ASSERT_EQ(db.ReturnLevelAnimal(id), 0);
            ASSERT_EQ(db.ReturnEvolveAnimal(id), 0);
            // A new monster starts at full health, and with no level or evolution gains yet that
            // is just its base HP.
            ASSERT_EQ(db.ReturnCurrentHPAnimal(id), db.ReturnHP(id));
            const std::array<int, 4> bases{db.ReturnHP(id), db.ReturnATK(id), db.ReturnCTR(id),
                                           db.ReturnSPD(id)};
            for (std::size_t i = 0; i < 4; ++i) {
                lowest[i] = std::min(lowest[i], bases[i]);
                highest[i] = std::max(highest[i], bases[i]);
            }
        }
    }
    // 600 draws per stat reach both ends of each inclusive range and never pass them.
    EXPECT_EQ(lowest, (std::array<int, 4>{40, 6, 6, 6}));
    EXPECT_EQ(highest, (std::array<int, 4>{55, 10, 10, 10}));
}

// ---------------------------------------------------------------------------------------------
// Level-ups and evolution

class DatabaseProgression : public ::testing::Test {
protected:
    // Kind 8 is rated 4 HP, 5 ATK, 2 CTR, 2 SPD in the varied tables; kind 9 is 5, 1, 3, 1.
    DatabaseProgression() : db(t.CreateDatabase(profile_test::VariedKinds())) {}

    // Must stay declared before db: members are initialised in declaration order, and the
    // constructor builds db from this engine.
    TinyEngine t{31};
    Database& db;
};

TEST_F(DatabaseProgression, ANewLevelAddsOneDrawPerStatInStatOrderThenRaisesTheLevel) {
    const auto kinds = profile_test::VariedKinds();
    const int id = 9;
    db.SetLevelAnimal(id, 29);  // no cap here: the level-up rule keeps it
    // Starting gains of 100, 200, 300 and 400 show that a level-up adds to what is there instead
    // of replacing it, and that each draw lands on its own stat.
    for (std::size_t i = 0; i < 4; ++i)
        db.SetExtraByLevel(kStatsInOrder[i], id, 100 * static_cast<int>(i + 1));
    // A copy of the generator, taken after all setup and right before the call. Drawing from it
    // repeats the game's draws without moving the game's own generator.
    engine::Random replay = t.e.random();

    db.HandleNewLevel(id);

    const std::array<int, 4> stars{kinds.hp[9], kinds.atk[9], kinds.ctr[9], kinds.spd[9]};
    for (std::size_t i = 0; i < 4; ++i) {
        // Kind 9 has 5 HP stars, so its HP gain lies between 40 and 55 and the stored value
        // between 140 and 155.
        const int gain = DefaultStatDraw(replay, i == 0, stars[i]);
        EXPECT_EQ(t.store->ReadInt(std::string("Animal9") + kTags[i] + "Level"),
                  100 * static_cast<int>(i + 1) + gain)
            << kTags[i];
    }
    // Read from the store because 30 lies above the highest level ReturnLevelAnimal accepts, and
    // that getter would bring it back to 29.
    EXPECT_EQ(t.store->ReadInt("Animal9Level"), 30);
    // Equal states mean the level-up drew exactly as often as the replay, with no extra or missing
    // draw that would shift later results.
    EXPECT_EQ(t.e.random().State(), replay.State());
}

TEST_F(DatabaseProgression, AnEvolutionRaisesTheStageThenAddsFivePassesOfOneDrawPerStatToThatStage) {
    const auto kinds = profile_test::VariedKinds();
    const int id = 8;
    const std::array<int, 4> stars{kinds.hp[8], kinds.atk[8], kinds.ctr[8], kinds.spd[8]};
    for (int stage = 1; stage <= 2; ++stage) {
        SCOPED_TRACE(stage);
        // Copied anew for each stage, so a mismatch in stage 1 does not spoil the expected values
        // of stage 2.
        engine::Random replay = t.e.random();
        db.HandleEvolveAnimal(id);
        EXPECT_EQ(db.ReturnEvolveAnimal(id), stage);

        std::array<int, 4> expected{0, 0, 0, 0};
        // The nesting order matters. Each pass draws once for all four stats before the next pass
        // begins; five draws in a row for one stat would hand the same random numbers to different
        // stats.
        for (int pass = 0; pass < 5; ++pass) {
            for (std::size_t i = 0; i < 4; ++i) expected[i] += DefaultStatDraw(replay, i == 0, stars[i]);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(db.ReturnExtraByEvolve(kStatsInOrder[i], id, stage), expected[i]) << kTags[i];
            // Stage 0 has its own gain key, which must stay 0: the stage is raised before the
            // gains are stored, so the first evolution writes to stage 1.
            EXPECT_EQ(db.ReturnExtraByEvolve(kStatsInOrder[i], id, 0), 0) << kTags[i];
        }
        EXPECT_EQ(t.e.random().State(), replay.State());
    }
    // Reaching stage 2 left stage 1's gains as they were, and the totals hold both.
    const int base = db.ReturnHP(id);
    // The sum holds without further terms because this monster has gained no level and has no
    // active rune.
    EXPECT_EQ(db.ReturnTotalHP(id), base + db.ReturnExtraHPByEvolve(id, 1) + db.ReturnExtraHPByEvolve(id, 2));
    // Kind 8 has 4 HP stars, so one draw gives at least 15 + 20 = 35 and five passes at least 175.
    EXPECT_GE(db.ReturnExtraHPByEvolve(id, 1), 5 * (15 + 5 * kinds.hp[8]));
}

// ---------------------------------------------------------------------------------------------
// Runes

using RuneOperation = std::function<void(Database&, int)>;
struct RuneOperations {
    Stat stat;
    RuneOperation create;
    RuneOperation levelUp;
};
// One wrapper per stat around the separately named rune methods, so that one loop can cover them
// all.
const std::array<RuneOperations, 4> kRuneOperations{{
    {Stat::HP, [](Database& d, int id) { d.CreateDatabaseRuneHP(id); },
     [](Database& d, int id) { d.HandleNewLevelRuneHP(id); }},
    {Stat::ATK, [](Database& d, int id) { d.CreateDatabaseRuneATK(id); },
     [](Database& d, int id) { d.HandleNewLevelRuneATK(id); }},
    {Stat::CTR, [](Database& d, int id) { d.CreateDatabaseRuneCTR(id); },
     [](Database& d, int id) { d.HandleNewLevelRuneCTR(id); }},
    {Stat::SPD, [](Database& d, int id) { d.CreateDatabaseRuneSPD(id); },
     [](Database& d, int id) { d.HandleNewLevelRuneSPD(id); }},
}};

// Compares the full list of writes in order, so a repeated write or one to another rune's key
// fails as well. Creating a rune writes level then bonus, while levelling it up writes bonus then
// level.
TEST(DatabaseRunes, EachRuneOperationWritesOnlyItsOwnRunesLevelAndBonus) {
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kTags[i]);
        TinyEngine t;
        Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
        const std::string level = std::string("Animal4LevelRune") + kTags[i];
        const std::string bonus = std::string("Animal4Rune") + kTags[i];

        // Serves both operations without being copied again: creation takes the first draw and the
        // level-up the next.
        engine::Random replay = t.e.random();
        // Drops the writes made while the Database was created, leaving only those of the
        // operation under test.
        t.store->ClearWrites();
        kRuneOperations[i].create(db, 4);
        EXPECT_EQ(t.store->writes(), (std::vector<std::string>{level, bonus}));
        EXPECT_EQ(t.store->ReadInt(level), 0);
        EXPECT_EQ(t.store->ReadInt(bonus), DefaultRuneDraw(replay));

        const int before = t.store->ReadInt(bonus);
        t.store->ClearWrites();
        kRuneOperations[i].levelUp(db, 4);
        EXPECT_EQ(t.store->writes(), (std::vector<std::string>{bonus, level}));
        EXPECT_EQ(t.store->ReadInt(level), 1);
        EXPECT_EQ(t.store->ReadInt(bonus), before + DefaultRuneDraw(replay));
    }
}

// Counts draws through the bonus: at rune level k it holds k + 1 draws, the first made by the
// unlocking step from -1 to 0. At level 14 that is 15 draws, so the bonus lies between 15 and 90.
TEST(DatabaseRunes, AnUnlockedRuneAfterKUpgradesHoldsTheSumOfKPlusOneDrawsOf1To6) {
    TinyEngine t(5);
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1));
    int lowestDraw = 100;
    int highestDraw = 0;
    for (int id = 0; id < 60; ++id) {
        // Unlocking as the rune panel does: level -1, then one rune level.
        db.SetActiveRuneATK(id, "OK");
        db.SetLevelRuneATK(id, -1);
        int previous = 0;
        for (int k = 0; k <= 14; ++k) {
            db.HandleNewLevelRuneATK(id);
            const int bonus = db.ReturnValueRuneATK(id);
            ASSERT_EQ(db.ReturnLevelRuneATK(id), k);
            ASSERT_GE(bonus, k + 1);
            ASSERT_LE(bonus, 6 * (k + 1));
            // The bonus only grows by the newest draw, so the difference from the previous bonus
            // recovers that single draw.
            lowestDraw = std::min(lowestDraw, bonus - previous);
            highestDraw = std::max(highestDraw, bonus - previous);
            previous = bonus;
        }
        EXPECT_GE(previous, 15);
        EXPECT_LE(previous, 90);
    }
    // 60 monsters with 15 draws each make 900 draws from a fixed seed, enough here to meet both 1
    // and 6.
    EXPECT_EQ(lowestDraw, 1);
    EXPECT_EQ(highestDraw, 6);
}

// With both bounds at 10, each draw has to be 10. This works only if the upper bound is included,
// as an excluded one would leave an empty range. Creation and two upgrades make three draws, hence
// a bonus of 30 at level 2.
TEST(DatabaseRunes, RuneDrawsUseTheObjectsRollConstantsBothBoundsIncluded) {
    TinyEngine t;
    Database& db = t.CreateDatabase(profile_test::UniformKinds(1), [](Database& d) {
        d.minPercentRune = 10;
        d.maxPercentRune = 10;
    });
    db.CreateDatabaseRuneSPD(2);
    db.HandleNewLevelRuneSPD(2);
    db.HandleNewLevelRuneSPD(2);
    EXPECT_EQ(db.ReturnLevelRuneSPD(2), 2);
    EXPECT_EQ(db.ReturnValueRuneSPD(2), 30);
}

}  // namespace
