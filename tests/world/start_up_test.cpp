// The game from the logo to a running world, on a fresh and on a used profile.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/ui/image.h"
#include "profile/database.h"
#include "support/headless_game.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Every key of the store with its type and value, as text.
std::map<std::string, std::string> DumpStore(const engine::PreferenceStore& store) {
    // The map sorts by key, so two dumps compare equal whatever order Keys() returns. The type
    // goes in front of the value, so that an int 1 and a text "1" under the same key still count
    // as a difference.
    std::map<std::string, std::string> out;
    for (const std::string& key : store.Keys()) {
        // TypeOf gives an optional that is empty for an absent key. It can be dereferenced
        // unchecked here because the key was just listed by the store itself.
        switch (*store.TypeOf(key)) {
            case engine::PreferenceStore::Type::Int:
                out[key] = "int:" + std::to_string(store.ReadInt(key));
                break;
            case engine::PreferenceStore::Type::Float:
                out[key] = "float:" + std::to_string(store.ReadFloat(key));
                break;
            case engine::PreferenceStore::Type::Text:
                out[key] = "text:" + store.ReadText(key);
                break;
        }
    }
    return out;
}

// The names keep the order of the answer, so a comparison with a vector checks the order of the
// scenes as well as which ones are loaded.
std::vector<std::string> Scenes(HeadlessGame& game) {
    std::vector<std::string> names;
    // The answer is held in a local for the whole loop. Looping over a chain of calls on a
    // temporary could leave the loop reading from an object already destroyed.
    const engine::Json answer = game.Run("scene");
    for (const auto& n : answer.Get("scenes").AsArray()) names.push_back(n.AsString());
    return names;
}

// The two waits put the six-second mark between them: 5.9 s still shows the logo alone, and 5.9 +
// 0.3 = 6.2 s has the world and its first area loaded.
TEST(StartUp, TheLogoLeadsIntoTheWorldAndAFreshProfileGetsItsFirstRecords) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.Run("seconds 5.9");
    EXPECT_EQ(Scenes(game), (std::vector<std::string>{"Logo"})) << "only the logo before 6 s";
    game.Run("seconds 0.3");
    EXPECT_EQ(Scenes(game), (std::vector<std::string>{"Gameplay", "Area1"}));
    const engine::Json manager =
        game.Run("inspect Gameplay/GameManager").Get("components").Get("GameManager");
    EXPECT_EQ(manager.Get("currentArea").AsString(), "Area1/Area1");
    EXPECT_FALSE(manager.Get("onceTimeMap").AsBool(true));

    engine::PreferenceStore& p = game.prefs();
    EXPECT_EQ(p.ReadInt("Gold"), 1000);
    EXPECT_EQ(p.ReadInt("Gem"), 10);
    EXPECT_EQ(p.ReadInt("CatchObject"), 5);
    EXPECT_EQ(p.ReadText("FirstTimeDatabse"), "OK");
    EXPECT_EQ(p.ReadText("Area0Unlock"), "OK");
    // Kind numbers run from 0 to 59, so -1 in a team slot cannot be mistaken for a kind.
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(p.ReadInt("Team" + std::to_string(slot)), -1);
    // In each of the six areas only checkpoint 0 starts out reached; checkpoints 1 to 3 must not
    // read "OK".
    for (int a = 0; a < 6; ++a) {
        const std::string area = "Area" + std::to_string(a) + "Checkpoint";
        EXPECT_EQ(p.ReadText(area + "0"), "OK");
        for (int k = 1; k < 4; ++k) EXPECT_EQ(p.ReadText(area + std::to_string(k)), "");
    }
    // The set drops duplicates. Sixty distinct integers with the lowest 0 and the highest 59 can
    // only be 0 to 59 once each, so the three checks together prove that the list is a permutation
    // of the kinds, in whatever order it was dealt.
    std::set<int> kinds;
    for (int pos = 0; pos < 60; ++pos)
        kinds.insert(p.ReadInt("ListIDAnimalEnemyInArea" + std::to_string(pos)));
    EXPECT_EQ(kinds.size(), 60u);
    EXPECT_EQ(*kinds.begin(), 0);
    EXPECT_EQ(*kinds.rbegin(), 59);

    const game::Database& db = *game::Database::Instance;
    for (int id = 0; id < 60; ++id) {
        // The type is checked, not the value, because it tells a stored integer from an absent
        // key.
        ASSERT_EQ(p.TypeOf("Animal" + std::to_string(id) + "SPDRune"), engine::PreferenceStore::Type::Int)
            << id;
        // A total above zero keeps the next check meaningful: the stored current HP must equal a
        // real full value, not a zero that matches by accident.
        EXPECT_GT(db.ReturnTotalHP(id), 0);
        EXPECT_EQ(p.ReadInt("Animal" + std::to_string(id) + "CurrentHP"), db.ReturnTotalHP(id)) << id;
        EXPECT_EQ(p.ReadInt("Animal" + std::to_string(id) + "TypeElement"),
                  db.listTypeElement[static_cast<std::size_t>(id)]);
    }
}

TEST(StartUp, ASecondStartGrantsNothingAndChangesNoRecordButTheAreaUnlock) {
    TempDir dir;
    // Declared outside the inner scope so that the dump outlives the first game, which must be
    // destroyed before the second one opens the same folder.
    std::map<std::string, std::string> before;
    {
        HeadlessGame game(dir.path());
        game.RunToWorld();
        // 1234 differs from the first grant of 1000, so a repeated grant would show whether it
        // overwrote the purse or added to it.
        game.prefs().WriteInt("Gold", 1234);
        game.prefs().WriteText("Area0Unlock", "");
        before = DumpStore(game.prefs());
    }
    HeadlessGame again(dir.path(), 99);
    again.RunToWorld();
    std::map<std::string, std::string> after = DumpStore(again.prefs());
    EXPECT_EQ(after.at("Area0Unlock"), "text:OK");
    // The unlock was checked on its own above and differs between the dumps by design, so it
    // leaves both before they are compared. Erasing a key that is absent does nothing.
    before.erase("Area0Unlock");
    after.erase("Area0Unlock");
    // The double-reward refresh writes its expiry each second; nothing else may change.
    before.erase("TimeX2Claim");
    after.erase("TimeX2Claim");
    before.erase("X2Claim");
    after.erase("X2Claim");
    EXPECT_EQ(before, after);
}

TEST(StartUp, TheFirstAreasTenSpawnGroupsClimbFromLevelZeroToFive) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    // Group g runs from level g / 2 to (g + 1) / 2 in whole numbers: group 3 gives 1 and 2, group
    // 9 gives 4 and 5.
    const int expected[10][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2},
                                 {2, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 5}};
    for (int g = 0; g < 10; ++g) {
        const engine::Json point =
            game.Run("inspect Gameplay/World/SpawnAreas/SpawnArea1/Group" + std::to_string(g) + "/Point0")
                .Get("components")
                .Get("PointSpawnAnimal");
        EXPECT_EQ(point.Get("minLevel").AsInt(), expected[g][0]) << g;
        EXPECT_EQ(point.Get("maxLevel").AsInt(), expected[g][1]) << g;
    }
}

TEST(StartUp, TheSavedAreaIsTheOneLoaded) {
    TempDir dir;
    {
        auto store = engine::PreferenceStore::Open(dir.path(), *std::make_unique<engine::Log>());
        // AreaID counts from zero while the names of scenes and objects count from one, so 5
        // stands for Area6.
        store->WriteInt("AreaID", 5);
    }
    HeadlessGame game(dir.path());
    game.RunToWorld();
    EXPECT_EQ(Scenes(game), (std::vector<std::string>{"Gameplay", "Area6"}));
    EXPECT_EQ(game.Run("inspect Gameplay/GameManager")
                  .Get("components")
                  .Get("GameManager")
                  .Get("currentArea")
                  .AsString(),
              "Area6/Area6");
    EXPECT_TRUE(game.Run("get Gameplay/World/SpawnAreas/SpawnArea6").Get("active").AsBool());
    EXPECT_FALSE(game.Run("get Gameplay/World/SpawnAreas/SpawnArea1").Get("active").AsBool(true));
    EXPECT_TRUE(game.Run("get Gameplay/World/TriggerBlockAreas/TriggerBlockArea6").Get("active").AsBool());
    // The expected answer is an error, not an inactive object: the plane has to be gone from the
    // scene, not just switched off.
    EXPECT_EQ(game.Run("get Gameplay/StartPlane").Get("error").AsString(), "no object at Gameplay/StartPlane")
        << "the start plane goes once the area is there";
}

// The first two fields are written to the profile before the game starts; the last two are what
// the started world must show and store.
struct RatePromptCase {
    int countRateGame;
    const char* rateGame;
    bool shown;
    int countAfter;
};

class RatePrompt : public ::testing::TestWithParam<RatePromptCase> {};

TEST_P(RatePrompt, ShowsAfterFifteenDefeatsUnlessThePlayerRatedOrRefused) {
    const RatePromptCase c = GetParam();
    TempDir dir;
    {
        // Declared before the store so that it is destroyed after it, since the store was opened
        // with this log.
        engine::Log log;
        auto store = engine::PreferenceStore::Open(dir.path(), log);
        store->WriteInt("CountRateGame", c.countRateGame);
        store->WriteText("RateGame", c.rateGame);
    }
    HeadlessGame game(dir.path());
    game.RunToWorld();
    EXPECT_EQ(game.Run("get Gameplay/Canvas/RateGamePopup").Get("active").AsBool(), c.shown);
    EXPECT_EQ(game.prefs().ReadInt("CountRateGame"), c.countAfter);
}

// 15 and 40 both show the prompt and reset the count, so the limit is "at least 15", not exactly
// 15. With "OK" stored the prompt stays away and the count keeps its 15.
INSTANTIATE_TEST_SUITE_P(Counts, RatePrompt,
                         ::testing::Values(RatePromptCase{14, "", false, 14}, RatePromptCase{15, "", true, 0},
                                           RatePromptCase{40, "", true, 0},
                                           RatePromptCase{15, "OK", false, 15}));

TEST(StartUp, TheStadiumSkipsTheWorldButStillFadesIn) {
    TempDir dir;
    HeadlessGame game(dir.path());
    // The stadium is loaded without RunToWorld, so the world's first-run grant has had no chance
    // to fill the store, and the checks for absent keys below speak for the stadium alone.
    game.engine().LoadScene("StadiumOffline");
    game.Run("frames 2");
    EXPECT_EQ(Scenes(game), (std::vector<std::string>{"StadiumOffline"}));
    EXPECT_FLOAT_EQ(game.engine().renderSettings().shadowDistance, 100.0f);
    EXPECT_EQ(game.prefs().ReadText("FirstTimeDatabse"), "") << "no first-run grant in the stadium";
    EXPECT_EQ(game.prefs().TypeOf("Gold"), std::nullopt);
    EXPECT_TRUE(game.Run("get StadiumOffline/Canvas/Transition").Get("active").AsBool())
        << "the fade-in runs";
    game.Run("seconds 3");
    EXPECT_EQ(Scenes(game), (std::vector<std::string>{"StadiumOffline"})) << "no area scene is loaded";
    EXPECT_EQ(game.prefs().TypeOf("TimeX2Claim"), std::nullopt) << "no double-reward timer";
}

TEST(StartUp, TheActiveCheckpointPlacesThePlayerAndShowsItsMarker) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    const engine::Json checkpoint =
        game.Run("get Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea1/Checkpoint0");
    const engine::Json player = game.Run("get Gameplay/Player");
    EXPECT_NEAR(player.Get("position")[0].AsDouble(), checkpoint.Get("position")[0].AsDouble(), 1e-4);
    // The player is put one unit toward negative z from the checkpoint, not on top of it. The
    // height is not compared.
    EXPECT_NEAR(player.Get("position")[2].AsDouble(), checkpoint.Get("position")[2].AsDouble() - 1, 1e-4);
    EXPECT_TRUE(game.Run("get Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea1/Checkpoint0/Marker")
                    .Get("active")
                    .AsBool());
    EXPECT_FALSE(game.Run("get Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea1/Checkpoint1/Marker")
                     .Get("active")
                     .AsBool(true));
    const engine::Json ids =
        game.Run("inspect Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea1/Checkpoint3");
    EXPECT_EQ(ids.Get("components").Get("Checkpoint").Get("id").AsInt(), 3);
}

TEST(StartUp, BackFromTheStadiumThePlayerStandsWhereItLeftFacingBack) {
    TempDir dir;
    {
        engine::Log log;
        auto store = engine::PreferenceStore::Open(dir.path(), log);
        store->WriteText("IsInStadium", "OK");
        store->WriteFloat("CharPosX", 12.5f);
        store->WriteFloat("CharPosY", 1.0f);
        store->WriteFloat("CharPosZ", -7.0f);
        // The first checkpoint is reached as well, yet the player is expected at the stored
        // position: the return from the stadium takes precedence.
        store->WriteText("Area0Checkpoint0", "OK");
    }
    HeadlessGame game(dir.path());
    game.RunToWorld();
    const engine::Json player = game.Run("get Gameplay/Player");
    EXPECT_FLOAT_EQ(static_cast<float>(player.Get("position")[0].AsDouble()), 12.5f);
    // Two units behind the stored place: -7 - 2 = -9, with x unchanged.
    EXPECT_FLOAT_EQ(static_cast<float>(player.Get("position")[2].AsDouble()), -9.0f);
    // A yaw of 180 degrees looks along negative z, away from the stored place.
    EXPECT_NEAR(game.engine().FindByPath("Gameplay/Player")->transform().eulerAngles().y, 180.0f, 1e-3);
    EXPECT_EQ(game.prefs().ReadText("IsInStadium"), "");
}

}  // namespace
