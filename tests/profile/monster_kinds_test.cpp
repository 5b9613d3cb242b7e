// The kind tables: their authoring operation, the shipped kind file and its loader.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/monster_kinds.h"
#include "platform/json.h"
#include "profile/database.h"
#include "profile/database_authoring.h"
#include "profile_test_support.h"

namespace {

using game::Database;
using profile_test::TinyEngine;

// A Database that never runs its creation step, so that only the authoring draws.
Database& IdleDatabase(TinyEngine& t) {
    engine::GameObject& object = t.e.CreateObject("Authoring");
    // The object is switched off before the component is added. Doing it the other way round could
    // let the creation step run first, and its draws would then shift the random sequence that the
    // tests replay.
    object.SetActive(false);
    return object.AddComponent<Database>();
}

TEST(KindTableAuthoring, AppendsOneHundredEntriesWithElementsInTurnAndRatingsReplayedPassByPass) {
    TinyEngine t(2026);
    Database& db = IdleDatabase(t);
    // Entries already there stay in front.
    db.listTypeElement = {4, 4};
    // The assignment runs from right to left and leaves all four tables with the same two entries.
    // They match the two elements above, so the five tables have equal length before the authoring
    // call.
    db.listHpStar = db.listAtkStar = db.listCtrStar = db.listSpdStar = {9, 9};
    engine::Random replay = t.e.random();

    game::DatabaseAuthoring::CreateDatabase(db);

    ASSERT_EQ(db.listTypeElement.size(), 102u);
    for (auto* table : {&db.listHpStar, &db.listAtkStar, &db.listCtrStar, &db.listSpdStar}) {
        ASSERT_EQ(table->size(), 102u);
        EXPECT_EQ((*table)[0], 9);
    }
    for (std::size_t i = 0; i < 100; ++i) {
        // Skips the two entries put in by hand: authored kind 0 is found at index 2.
        const std::size_t at = i + 2;
        EXPECT_EQ(db.listTypeElement[at], static_cast<int>(i % 5)) << i;
        // Passes draw four ratings and take their sum off what is left of 12, starting over when it
        // would go below 0, until exactly nothing is left.
        int remainder = 12;
        std::array<int, 4> stars{};
        // Only the ratings of the last pass are kept. With passes 2, 1, 3, 1 and then 1, 1, 2, 1
        // the remainder goes 12, 5, 0 and the kind gets the second set, whose sum is 5. A pass of
        // 5, 4, 3, 2 overshoots and puts the remainder back to 12. A remainder of 1 to 3 always
        // leads to a restart, since four ratings sum to at least 4.
        while (remainder != 0) {
            for (int& s : stars) s = replay.Range(1, 6);
            const int left = remainder - (stars[0] + stars[1] + stars[2] + stars[3]);
            remainder = left < 0 ? 12 : left;
        }
        const std::array<int, 4> made{db.listHpStar[at], db.listAtkStar[at], db.listCtrStar[at],
                                      db.listSpdStar[at]};
        ASSERT_EQ(made, stars) << i;
        const int sum = made[0] + made[1] + made[2] + made[3];
        EXPECT_GE(sum, 4);
        EXPECT_LE(sum, 12);
    }
    // Also counts the draws of rejected passes, so the authoring may not take random numbers for
    // anything besides the ratings.
    EXPECT_EQ(t.e.random().State(), replay.State());
}

// ---------------------------------------------------------------------------------------------
// The shipped file

TEST(ShippedMonsterKinds, AreSixtyNamedKindsWhoseTablesAreTheAuthoredOnesOfSeed2026) {
    std::string error;
    const auto kinds = game::LoadMonsterKinds(game::MonsterKindsAssetPath(), &error);
    ASSERT_TRUE(kinds.has_value()) << error;
    ASSERT_EQ(kinds->names.size(), 60u);

    // The shipped tables are tied to this seed and to the exact order of the draws. A change to
    // the authoring or to the generator makes the comparison fail until the file and the code
    // agree again.
    TinyEngine t(2026);
    Database& authored = IdleDatabase(t);
    game::DatabaseAuthoring::CreateDatabase(authored);
    // Authoring makes 100 entries, while the file has 60 kinds, so only the front part is
    // compared.
    const auto first60 = [](const std::vector<int>& v) {
        return std::vector<int>(v.begin(), v.begin() + 60);
    };
    EXPECT_EQ(kinds->element, first60(authored.listTypeElement));
    EXPECT_EQ(kinds->hpStar, first60(authored.listHpStar));
    EXPECT_EQ(kinds->atkStar, first60(authored.listAtkStar));
    EXPECT_EQ(kinds->ctrStar, first60(authored.listCtrStar));
    EXPECT_EQ(kinds->spdStar, first60(authored.listSpdStar));

    // These kinds are shown in a smaller font because their names are long.
    const std::set<int> longNamed{24, 25, 28, 29, 34, 35, 43, 44, 45, 46};
    std::set<std::string> distinct;
    for (int id = 0; id < 60; ++id) {
        const std::string& name = kinds->names[static_cast<std::size_t>(id)];
        distinct.insert(name);
        // The two length ranges leave a gap from 11 to 13 characters. A renamed kind that falls
        // into it, or that moves to the other range without a change to longNamed, fails here.
        if (longNamed.count(id) != 0) {
            EXPECT_GE(name.size(), 14u) << id << ' ' << name;
            EXPECT_LE(name.size(), 18u) << id << ' ' << name;
        } else {
            EXPECT_GE(name.size(), 5u) << id << ' ' << name;
            EXPECT_LE(name.size(), 10u) << id << ' ' << name;
        }
    }
    EXPECT_EQ(distinct.size(), 60u) << "every kind has a name of its own";
}

TEST(ShippedMonsterKinds, GiveADatabaseItsTablesForTheFirstRun) {
    const auto kinds = game::LoadMonsterKinds(game::MonsterKindsAssetPath(), nullptr);
    ASSERT_TRUE(kinds.has_value());
    TinyEngine t;
    engine::GameObject& object = t.e.CreateObject("Database");
    // The order of the next steps matters: the object is off while the component is added and its
    // tables are filled, and only SetActive(true) starts the first run, which rolls base stats
    // from them. Filling the tables later would be too late for those rolls.
    object.SetActive(false);
    Database& db = object.AddComponent<Database>();
    game::ApplyMonsterKinds(*kinds, db);
    object.SetActive(true);

    EXPECT_EQ(db.listSpdStar, kinds->spdStar);
    EXPECT_EQ(db.minHP, 15) << "the roll constants stay";
    for (int id = 0; id < 60; ++id) {
        const auto k = static_cast<std::size_t>(id);
        EXPECT_EQ(db.ReturnTypeElement(id), kinds->element[k]);
        // One roll with the default constants plus five per star, so a kind with two HP stars must
        // land between 25 and 40.
        EXPECT_GE(db.ReturnHP(id), 15 + 5 * kinds->hpStar[k]);
        EXPECT_LE(db.ReturnHP(id), 30 + 5 * kinds->hpStar[k]);
    }
}

// ---------------------------------------------------------------------------------------------
// The loader on files of our own

class MonsterKindFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the directories apart when several tests or
        // several runs are active at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("mi-kinds-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // gtest calls this after a failed ASSERT as well, so the directory is removed in that case
    // too.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A valid list of `count` kinds.
    static engine::Json Kinds(int count) {
        engine::Json list = engine::Json::MakeArray();
        for (int i = 0; i < count; ++i) {
            engine::Json kind = engine::Json::MakeObject();
            kind.Set("id", i);
            kind.Set("name", "Kind" + std::to_string(i));
            kind.Set("element", i % 5);
            // Runs through 1 to 5 while atkStar runs from 5 down to 1, so the two columns cannot
            // be mixed up unnoticed, except where they meet at 3. Kind 7 gets element 2, 3 HP
            // stars and 3 ATK stars.
            kind.Set("hpStar", 1 + i % 5);
            kind.Set("atkStar", 5 - i % 5);
            kind.Set("ctrStar", 3);
            kind.Set("spdStar", 2);
            list.Push(std::move(kind));
        }
        return list;
    }

    std::filesystem::path Write(const std::string& text) {
        std::filesystem::path path = dir / "kinds.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // its way to the file before a loader opens it. Each call truncates the same kinds.json,
        // and a test has only its latest text there.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::filesystem::path Write(const engine::Json& kinds) {
        engine::Json root = engine::Json::MakeObject();
        root.Set("kinds", kinds);
        return Write(root.Dump());
    }

    std::filesystem::path dir;
};

TEST_F(MonsterKindFiles, AcceptSixtyOrMoreWellFormedKindsInIdOrder) {
    std::string error;
    const auto sixty = game::LoadMonsterKinds(Write(Kinds(60)), &error);
    ASSERT_TRUE(sixty.has_value()) << error;
    EXPECT_EQ(sixty->names[7], "Kind7");
    EXPECT_EQ(sixty->element[7], 2);
    EXPECT_EQ(sixty->hpStar[7], 3);
    EXPECT_EQ(sixty->atkStar[7], 3);
    EXPECT_EQ(sixty->ctrStar[59], 3);
    EXPECT_EQ(sixty->spdStar[59], 2);

    // A longer list is kept whole: the result has 100 names and is not cut down to the required
    // 60.
    const auto more = game::LoadMonsterKinds(Write(Kinds(100)), &error);
    ASSERT_TRUE(more.has_value()) << error;
    EXPECT_EQ(more->names.size(), 100u);
}

// One defect to plant in a valid list: kind is the position in the list, member the entry to
// overwrite, and mentions a part of the message that the loader must give.
struct BadKind {
    const char* what;
    int kind;
    const char* member;
    engine::Json value;
    const char* mentions;
};

TEST_F(MonsterKindFiles, RejectAKindWithABadMemberAndSayWhichKindAndMember) {
    // The numbers lie just outside the limits, 5 and -1 for an element and 0 and 6 for stars. 2.5
    // and the text "3" fail for their type, though both would be within range as amounts. The id
    // row shows that an id must equal its position.
    const BadKind cases[] = {
        {"element above Ground", 12, "element", 5, "kind 12: \"element\" must be 0..4, found 5"},
        {"element below Fire", 3, "element", -1, "kind 3: \"element\" must be 0..4"},
        {"no stars", 0, "hpStar", 0, "kind 0: \"hpStar\" must be 1..5, found 0"},
        {"six stars", 59, "spdStar", 6, "kind 59: \"spdStar\" must be 1..5"},
        {"half a star", 30, "atkStar", 2.5, "kind 30: \"atkStar\" must be a whole number"},
        {"a star as text", 31, "ctrStar", "3", "kind 31: \"ctrStar\" must be a whole number"},
        {"no name", 8, "name", engine::Json(), "kind 8: \"name\" must be a text"},
        {"an empty name", 9, "name", "", "kind 9: \"name\" must be a text"},
        {"ids out of order", 20, "id", 21, "kind 20: \"id\" must be 20"},
    };
    for (const BadKind& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so the list has exactly one defect and the message can only be
        // about that one.
        engine::Json kinds = Kinds(60);
        kinds.AsArray()[static_cast<std::size_t>(c.kind)].Set(c.member, c.value);
        std::string error;
        EXPECT_FALSE(game::LoadMonsterKinds(Write(kinds), &error).has_value());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(MonsterKindFiles, RejectFilesThatAreNotAKindListOfSixty) {
    struct Case {
        const char* what;
        std::string text;
        const char* mentions;
    };
    engine::Json fiftyNine = engine::Json::MakeObject();
    fiftyNine.Set("kinds", Kinds(59));
    // The list of three numbers is reported for its length, not for its contents, which shows that
    // the count is checked before the entries.
    const Case cases[] = {
        {"not JSON", "{\"kinds\": [", "kinds.json"},
        {"no kind list", "{\"kind\": []}", "\"kinds\" must be a list"},
        {"a list of numbers", "{\"kinds\": [1, 2, 3]}", "3 kinds, the game needs at least 60"},
        {"one kind short", fiftyNine.Dump(), "59 kinds, the game needs at least 60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(game::LoadMonsterKinds(Write(c.text), &error).has_value());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }

    // Sixty numbers pass the count check, so this list gets as far as the check of the single
    // entries and fails at kind 0.
    engine::Json notObjects = engine::Json::MakeArray();
    for (int i = 0; i < 60; ++i) notObjects.Push(i);
    std::string error;
    EXPECT_FALSE(game::LoadMonsterKinds(Write(notObjects), &error).has_value());
    EXPECT_NE(error.find("kind 0 must be an object"), std::string::npos) << error;

    // The directory exists but this file is not written, so the failure comes from opening and not
    // from parsing. The message must replace the one left in error by the call before.
    EXPECT_FALSE(game::LoadMonsterKinds(dir / "missing.json", &error).has_value());
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
