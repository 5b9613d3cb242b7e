// Wild and trainer monster generation, the per-area rune switches and the shuffled kind list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "profile/database.h"
#include "profile/database_authoring.h"
#include "profile/runes_by_area.h"
#include "profile_test_support.h"

namespace {

using game::Database;
using game::RuneSwitches;
using profile_test::DefaultRuneDraw;
using profile_test::DefaultStatDraw;
using profile_test::KindTables;
using profile_test::TinyEngine;

// The working fields of one generation, HP, ATK, CTR, SPD in each group.
struct Generated {
    int level = 0, element = 0, evolve = 0;
    // The empty braces set the arrays to zero, which Replay relies on: it adds its draws to stat
    // and runeValue with += and never assigns a first value.
    std::array<int, 4> stat{}, runeLevel{}, runeValue{};
    friend bool operator==(const Generated&, const Generated&) = default;
};

// Takes a snapshot of the enemy fields. The next generation on the same Database overwrites them,
// so a result that is needed later has to be read before that.
Generated Read(const Database& db) {
    return Generated{db.levelEnemy,
                     db.typeElementEnemy,
                     db.evolveEnemy,
                     {db.hpEnemy, db.atkEnemy, db.ctrEnemy, db.spdEnemy},
                     {db.levelRuneEnemyHP, db.levelRuneEnemyATK, db.levelRuneEnemyCTR, db.levelRuneEnemySPD},
                     {db.valueRuneEnemyHP, db.valueRuneEnemyATK, db.valueRuneEnemyCTR, db.valueRuneEnemySPD}};
}

// gtest finds this operator through the type's namespace and uses it to print both sides when an
// EXPECT_EQ on Generated fails.
std::ostream& operator<<(std::ostream& out, const Generated& g) {
    out << "level " << g.level << " element " << g.element << " stage " << g.evolve << " stats";
    for (int v : g.stat) out << ' ' << v;
    out << " rune levels";
    for (int v : g.runeLevel) out << ' ' << v;
    out << " bonuses";
    for (int v : g.runeValue) out << ' ' << v;
    return out;
}

// The generation replayed draw by draw on a copy of the game's generator, with the default constants.
Generated Replay(engine::Random& rng, const KindTables& kinds, int id, int level,
                 const std::array<bool, 4>& on) {
    const auto k = static_cast<std::size_t>(id);
    const std::array<int, 4> stars{kinds.hp[k], kinds.atk[k], kinds.ctr[k], kinds.spd[k]};
    Generated g;
    g.level = level;
    g.element = kinds.element[k];
    for (std::size_t s = 0; s < 4; ++s) {
        // One stat is finished before the next begins, with level + 1 draws each, so level 0 still
        // gets one draw. The nesting of the loops is part of the contract: drawing one value for
        // each stat in turn would hand the same random numbers to other stats.
        for (int d = 0; d < level + 1; ++d) g.stat[s] += DefaultStatDraw(rng, s == 0, stars[s]);
    }
    // Stage 0 covers levels up to 8, stage 1 levels 9 to 18, and stage 2 everything from 19. Each
    // stage reached adds five more draws per stat, so at level 19 a stat sums 20 + 2 * 5 = 30
    // draws.
    g.evolve = level < 9 ? 0 : (level <= 18 ? 1 : 2);
    for (int stage = 0; stage < g.evolve; ++stage) {
        for (std::size_t s = 0; s < 4; ++s) {
            for (int d = 0; d < 5; ++d) g.stat[s] += DefaultStatDraw(rng, s == 0, stars[s]);
        }
    }
    // Halved twice with integer division, and the upper bound of Range is exclusive. Level 29
    // gives m = 14 and rune levels 7 to 14; levels 0 and 1 give m = 0, where only rune level 0 is
    // possible.
    const int m = level / 2;
    for (std::size_t s = 0; s < 4; ++s) g.runeLevel[s] = rng.Range(m / 2, m + 1);
    // Starts only after all four rune levels are drawn. A rune of level n gets n + 1 bonus draws,
    // so a rune of level 0 has a bonus too, whether or not its switch is on.
    for (std::size_t s = 0; s < 4; ++s) {
        for (int d = 0; d < g.runeLevel[s] + 1; ++d) g.runeValue[s] += DefaultRuneDraw(rng);
    }
    for (std::size_t s = 0; s < 4; ++s) {
        // The bonus is a percentage, rounded down by the integer division. A stat of 40 with a
        // bonus of 7 gains 280 / 100 = 2 and becomes 42; dividing before multiplying would lose
        // the gain. The switches act only here, after the last draw, so they do not influence the
        // random sequence.
        if (on[s]) g.stat[s] = g.stat[s] + (g.stat[s] * g.runeValue[s]) / 100;
    }
    return g;
}

class MonsterGeneration : public ::testing::Test {
protected:
    // Uses t and kinds to make db, so both must stay declared before it. The tests keep kinds at
    // hand to work out the expected values from the same tables.
    MonsterGeneration() : kinds(profile_test::VariedKinds()), db(t.CreateDatabase(kinds)) {}

    TinyEngine t{2024};
    KindTables kinds;
    Database& db;
};

TEST_F(MonsterGeneration, DrawsStatsStatByStatThenStagesThenRuneLevelsThenBonusesAsReplayed) {
    struct Case {
        int id, level;
        std::array<bool, 4> on;
    };
    // The levels sit on the stage limits: 9 is the first of stage 1, 18 its last, and 19 the first
    // of stage 2. The last case switches on ATK and SPD alone, a mix that no area produces, which
    // shows that the four flags are independent.
    for (const Case c : {Case{0, 0, {false, false, false, false}}, Case{13, 1, {true, false, false, false}},
                         Case{27, 9, {true, true, false, false}}, Case{42, 18, {true, true, true, false}},
                         Case{58, 19, {true, true, true, true}}, Case{3, 29, {false, true, false, true}}}) {
        SCOPED_TRACE("kind " + std::to_string(c.id) + " level " + std::to_string(c.level));
        // A copy, not a reference, and taken before the call. Replay then consumes the same
        // numbers as the game without moving the game's own generator.
        engine::Random replay = t.e.random();
        const Generated expected = Replay(replay, kinds, c.id, c.level, c.on);
        t.store->ClearWrites();
        db.CreateDatabaseAnimalForEnemy(c.id, c.level, c.on[0], c.on[1], c.on[2], c.on[3]);
        EXPECT_EQ(Read(db), expected);
        // Equal states prove that the number of draws agrees. An additional draw at the very end
        // would leave the fields above correct and still shift whatever is generated next.
        EXPECT_EQ(t.e.random().State(), replay.State());
        EXPECT_TRUE(t.store->writes().empty()) << "a wild monster leaves the profile alone";
    }
}

TEST_F(MonsterGeneration, AtLevel0InTheFirstAreaAMonsterHasOneDrawPerStatAndUnappliedLevel0Runes) {
    for (int n = 0; n < 200; ++n) {
        const int id = n % 60;
        const auto k = static_cast<std::size_t>(id);
        db.CreateDatabaseAnimalForEnemy(id, 0, game::ReturnRuneSwitchesByArea(0));
        const Generated g = Read(db);
        ASSERT_EQ(g.level, 0);
        ASSERT_EQ(g.element, kinds.element[k]);
        ASSERT_EQ(g.evolve, 0);
        // Each stat is a single draw at level 0, so its limits can be given directly: three HP
        // stars allow 30 to 45, three SPD stars 4 to 8. This holds only because area 0 switches no
        // rune on; a bonus would push the stats above these limits.
        ASSERT_GE(g.stat[0], 15 + 5 * kinds.hp[k]);
        ASSERT_LE(g.stat[0], 30 + 5 * kinds.hp[k]);
        ASSERT_GE(g.stat[3], 1 + kinds.spd[k]);
        ASSERT_LE(g.stat[3], 5 + kinds.spd[k]);
        for (std::size_t s = 0; s < 4; ++s) {
            ASSERT_EQ(g.runeLevel[s], 0);
            ASSERT_GE(g.runeValue[s], 1);
            ASSERT_LE(g.runeValue[s], 6);
        }
    }
}

struct StageCase {
    int level, stage, lowestRuneLevel, highestRuneLevel;
};
std::ostream& operator<<(std::ostream& out, const StageCase& c) {
    return out << "level index " << c.level;
}

class MonsterGenerationByLevel : public ::testing::TestWithParam<StageCase> {};

TEST_P(MonsterGenerationByLevel, SetsTheStageAndDrawsRuneLevelsFromHalfOfHalfTheLevelToHalfTheLevel) {
    const StageCase c = GetParam();
    TinyEngine t(c.level + 1);
    Database& db = t.CreateDatabase(profile_test::VariedKinds());
    // Start values outside the possible rune levels, so the first monster replaces them. The
    // checks after the loop want both ends to be hit exactly, which is why 300 monsters are
    // generated: at level 29 there are eight possible rune levels per stat.
    std::array<int, 4> lowest{99, 99, 99, 99};
    std::array<int, 4> highest{-1, -1, -1, -1};
    for (int n = 0; n < 300; ++n) {
        db.CreateDatabaseAnimalForEnemy(n % 60, c.level, RuneSwitches{});
        const Generated g = Read(db);
        ASSERT_EQ(g.evolve, c.stage);
        for (std::size_t s = 0; s < 4; ++s) {
            lowest[s] = std::min(lowest[s], g.runeLevel[s]);
            highest[s] = std::max(highest[s], g.runeLevel[s]);
            // Follows from runeLevel + 1 draws of 1 to 6 each: a rune of level 4 has a bonus
            // between 5 and 30.
            ASSERT_GE(g.runeValue[s], g.runeLevel[s] + 1);
            ASSERT_LE(g.runeValue[s], 6 * (g.runeLevel[s] + 1));
        }
    }
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(lowest[s], c.lowestRuneLevel) << s;
        EXPECT_EQ(highest[s], c.highestRuneLevel) << s;
    }
}

// Levels 8 and 9, and 18 and 19, are neighbours across a stage limit. Their rune levels stay the
// same, since 8 / 2 and 9 / 2 are both 4, so each pair shows that the stage changes on its own.
INSTANTIATE_TEST_SUITE_P(Levels, MonsterGenerationByLevel,
                         ::testing::Values(StageCase{0, 0, 0, 0}, StageCase{1, 0, 0, 0},
                                           StageCase{8, 0, 2, 4}, StageCase{9, 1, 2, 4},
                                           StageCase{18, 1, 4, 9}, StageCase{19, 2, 4, 9},
                                           StageCase{29, 2, 7, 14}));

TEST(RunesByArea, SwitchOnOneMoreRunePerAreaUpToAllFourFromArea4) {
    const std::array<RuneSwitches, 6> expected{{{false, false, false, false},
                                                {true, false, false, false},
                                                {true, true, false, false},
                                                {true, true, true, false},
                                                {true, true, true, true},
                                                {true, true, true, true}}};
    for (int area = 0; area < 6; ++area) {
        EXPECT_EQ(game::ReturnRuneSwitchesByArea(area), expected[static_cast<std::size_t>(area)]) << area;
    }
    // Ids just outside 0 to 5 fall back to the default switches. Area 6 does not continue the row
    // of area 5.
    EXPECT_EQ(game::ReturnRuneSwitchesByArea(-1), RuneSwitches{});
    EXPECT_EQ(game::ReturnRuneSwitchesByArea(6), RuneSwitches{});
}

TEST(RunesByArea, InArea3HPATKAndCTRAreRaisedAndSPDIsNotWhileArea4RaisesAllFour) {
    // The same seed gives the same draws, so only the switches differ between the three runs.
    const auto generate = [](int area) {
        // A new engine per call puts the generator back to the start of seed 77. Sharing one
        // engine would let the second run continue where the first stopped.
        TinyEngine t(77);
        Database& db = t.CreateDatabase(profile_test::VariedKinds());
        db.CreateDatabaseAnimalForEnemy(21, 12, game::ReturnRuneSwitchesByArea(area));
        return Read(db);
    };
    const Generated bare = generate(0);
    const Generated area3 = generate(3);
    const Generated area4 = generate(4);
    ASSERT_EQ(area3.runeValue, bare.runeValue);
    ASSERT_EQ(area4.runeValue, bare.runeValue);
    for (std::size_t s = 0; s < 4; ++s) {
        const int raised = bare.stat[s] + bare.stat[s] * bare.runeValue[s] / 100;
        // Guards the checks below. If the rounded gain were 0, a raised and an unraised stat would
        // be equal and the test could not tell area 3 from area 4.
        ASSERT_GT(raised, bare.stat[s]);
        EXPECT_EQ(area3.stat[s], s < 3 ? raised : bare.stat[s]) << s;
        EXPECT_EQ(area4.stat[s], raised) << s;
    }
}

TEST_F(MonsterGeneration, ATrainerMonsterIsGeneratedAlikeAndItsRecordWrittenInOrder) {
    engine::Random replay = t.e.random();
    // The flags must match those of area 2, which the call below looks up: HP and ATK on, CTR and
    // SPD off. Level 5 stays in stage 0.
    const Generated expected = Replay(replay, kinds, 42, 5, {true, true, false, false});
    t.store->ClearWrites();

    db.CreateDatabaseAnimalForNPC(42, 5, game::ReturnRuneSwitchesByArea(2));

    EXPECT_EQ(Read(db), expected);
    // The six keys are compared as an ordered list, so a reordered or additional write fails. The
    // stats recorded are the final ones, with rune bonuses included, and neither the element nor
    // the runes are part of the record.
    const std::vector<std::string> order{"AnimalNPC42Level", "AnimalNPC42Evolve", "AnimalNPC42Hp",
                                         "AnimalNPC42Atk",   "AnimalNPC42Ctr",    "AnimalNPC42Spd"};
    EXPECT_EQ(t.store->writes(), order);
    EXPECT_EQ(t.store->ReadInt("AnimalNPC42Level"), 5);
    EXPECT_EQ(t.store->ReadInt("AnimalNPC42Evolve"), 0);
    EXPECT_EQ(t.store->ReadInt("AnimalNPC42Hp"), db.hpEnemy);
    EXPECT_EQ(t.store->ReadInt("AnimalNPC42Atk"), db.atkEnemy);
    EXPECT_EQ(t.store->ReadInt("AnimalNPC42Ctr"), db.ctrEnemy);
    EXPECT_EQ(t.store->ReadInt("AnimalNPC42Spd"), db.spdEnemy);
}

TEST_F(MonsterGeneration, ALaterTrainerTeamOverwritesTheRecordsOfSharedKindsOnly) {
    db.CreateDatabaseAnimalForNPC(42, 5, true, true, false, false);
    db.CreateDatabaseAnimalForNPC(7, 6, true, true, false, false);
    // Kept aside now, because the enemy fields will soon hold another monster. Records are stored
    // per kind, so the second team's kind 42 replaces the first one while kind 7 must keep this
    // value.
    const int hpOf7 = db.ReturnHpAnimalForNPC(7);

    db.CreateDatabaseAnimalForNPC(42, 19, true, true, true, true);

    EXPECT_EQ(db.ReturnLevelAnimalForNPC(42), 19);
    EXPECT_EQ(db.ReturnEvolveAnimalForNPC(42), 2);
    EXPECT_EQ(db.ReturnHpAnimalForNPC(42), db.hpEnemy);
    EXPECT_EQ(db.ReturnSpdAnimalForNPC(42), db.spdEnemy);
    EXPECT_EQ(db.ReturnLevelAnimalForNPC(7), 6);
    EXPECT_EQ(db.ReturnHpAnimalForNPC(7), hpOf7);
}

// ---------------------------------------------------------------------------------------------
// The shuffled kind list

TEST(WildKindList, IsAPermutationThatDiffersFromInstallToInstall) {
    std::vector<std::vector<int>> lists;
    for (std::uint64_t seed : {1, 2, 3}) {
        TinyEngine t(seed);
        Database& db = t.CreateDatabase(profile_test::UniformKinds(2));
        std::vector<int> stored;
        stored.reserve(60);
        for (int pos = 0; pos < 60; ++pos) stored.push_back(db.ReturnIDAnimalEnemyInArea(pos));
        EXPECT_EQ(stored, db.listIDAnimalEnemyInArea);
        // Sorting a copy leaves the stored order intact for the comparison between seeds. Equality
        // with 0 to 59 shows that each kind occurs exactly once.
        std::vector<int> sorted = stored;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> identity(60);
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(sorted, identity);
        lists.push_back(stored);
    }
    EXPECT_NE(lists[0], lists[1]);
    EXPECT_NE(lists[1], lists[2]);
}

TEST(WildKindList, AShuffleStartsFromAnEmptyListAndWritesEachPositionOnce) {
    TinyEngine t(12);
    Database& db = t.CreateDatabase(profile_test::UniformKinds(2));
    t.store->ClearWrites();

    // Creating the database has already filled the list with 60 kinds. The call must therefore
    // empty it first: the size has to be 10 afterwards, not 70.
    game::DatabaseAuthoring::CreateListIDAnimalEnemyInArea(db, 10);

    ASSERT_EQ(db.listIDAnimalEnemyInArea.size(), 10u);
    std::vector<std::string> expectedWrites;
    for (int pos = 0; pos < 10; ++pos) {
        expectedWrites.push_back("ListIDAnimalEnemyInArea" + std::to_string(pos));
        EXPECT_EQ(db.ReturnIDAnimalEnemyInArea(pos),
                  db.listIDAnimalEnemyInArea[static_cast<std::size_t>(pos)]);
    }
    EXPECT_EQ(t.store->writes(), expectedWrites);
    std::vector<int> sorted = db.listIDAnimalEnemyInArea;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
