// A profile holding values outside their ranges never locks the player out: the game starts with
// it, mends each bad value (written back and logged), and plays on. Each case is written into the
// profile file of an earlier run, as a damaged or hand-edited file would hold it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr int kIntMax = std::numeric_limits<int>::max();

// One row: how the profile is spoilt, what the log must mention and what must hold once the game
// has started on it.
struct DamagedValue {
    const char* what;
    std::function<void(engine::PreferenceStore&)> damage;
    // Searched for as a piece of any log line, so it need not be a key: the row about the return
    // from the stadium looks for the word "stadium".
    const char* mendedKey;  // the key whose warning the log must show
    std::function<void(HeadlessGame&)> check;
};

// The player's first profile, made by playing to the world once.
void PlayOnce(const std::filesystem::path& dir) {
    // The game is destroyed when this function returns, so its profile is no longer in use when
    // Damage opens the same folder.
    HeadlessGame first(dir);
    first.RunToWorld();
    first.Run("seconds 1");
}

// Writes straight to the store with no game running, so no game code gets to correct the value on
// its way in. The store is closed on return, before the next start; the log is declared first so
// that it outlives the store.
void Damage(const std::filesystem::path& dir, const std::function<void(engine::PreferenceStore&)>& damage) {
    engine::Log log;
    log.SetEcho(false);
    auto store = engine::PreferenceStore::Open(dir, log);
    damage(*store);
}

bool LogHas(HeadlessGame& game, const std::string& piece) {
    const engine::Json answer = game.Run("log");
    for (const auto& line : answer.Get("log").AsArray()) {
        // A match anywhere in the line is enough; the wording of the warning is left open.
        if (line.AsString().find(piece) != std::string::npos) return true;
    }
    return false;
}

std::vector<double> PlayerPosition(HeadlessGame& game) {
    const engine::Json p = game.Run("player").Get("position");
    return {p[0].AsDouble(), p[1].AsDouble(), p[2].AsDouble()};
}

// The character whose model is shown under the player.
int ShownCharacter(HeadlessGame& game) {
    const engine::Json children = game.Run("get Gameplay/Player").Get("children");
    int shown = -1;
    // Character i is the child at #i+1, so the ids 0 to 21 are looked up as #1 to #22. The result
    // is the one active id, -1 when none is active, -2 for two or more and -3 when the player has
    // no children at all.
    for (int i = 0; i < 22; ++i) {
        if (game.Run("get Gameplay/Player/#" + std::to_string(i + 1)).Get("active").AsBool()) {
            if (shown != -1) return -2;  // two at once is as wrong as none
            shown = i;
        }
    }
    return children.Size() > 0 ? shown : -3;
}

const std::vector<DamagedValue>& Cases() {
    // Static, so the table is built once and the returned reference stays valid. Of the three area
    // ids, 42 is far outside, while -1 and 6 lie just beyond the two ends of the six areas, where
    // a check off by one would let them through.
    static const std::vector<DamagedValue> rows{
        {"an area id of 42", [](auto& s) { s.WriteInt("AreaID", 42); }, "AreaID",
         [](HeadlessGame& g) { EXPECT_EQ(g.prefs().ReadInt("AreaID"), 0); }},
        {"an area id of -1", [](auto& s) { s.WriteInt("AreaID", -1); }, "AreaID",
         [](HeadlessGame& g) { EXPECT_EQ(g.prefs().ReadInt("AreaID"), 0); }},
        {"an area id of 6", [](auto& s) { s.WriteInt("AreaID", 6); }, "AreaID",
         [](HeadlessGame& g) { EXPECT_EQ(g.prefs().ReadInt("AreaID"), 0); }},
        {"a volume that is no number", [](auto& s) { s.WriteFloat("SoundSlider", std::nanf("")); },
         "SoundSlider",
         [](HeadlessGame& g) {
             EXPECT_EQ(g.prefs().ReadFloat("SoundSlider"), 1.0f);
             // The volume in use is checked beside the stored one: a mended preference is of
             // little help if the bad number has already reached the listener.
             EXPECT_EQ(g.Run("render").Get("listenerVolume").AsDouble(), 1.0);
         }},
        {"a volume of infinity", [](auto& s) { s.WriteFloat("SoundSlider", INFINITY); }, "SoundSlider",
         [](HeadlessGame& g) { EXPECT_EQ(g.prefs().ReadFloat("SoundSlider"), 1.0f); }},
        {"a character of 99", [](auto& s) { s.WriteInt("CurrentIDCharacter", 99); }, "CurrentIDCharacter",
         [](HeadlessGame& g) {
             EXPECT_EQ(g.prefs().ReadInt("CurrentIDCharacter"), 0);
             // Exactly one model must be shown, that of character 0; the helper's negative results
             // make none or two fail here as well.
             EXPECT_EQ(ShownCharacter(g), 0);
         }},
        {"a character of -5", [](auto& s) { s.WriteInt("CurrentIDCharacter", -5); }, "CurrentIDCharacter",
         [](HeadlessGame& g) { EXPECT_EQ(ShownCharacter(g), 0); }},
        {"a negative gold", [](auto& s) { s.WriteInt("Gold", -1234); }, "Gold",
         [](HeadlessGame& g) {
             EXPECT_EQ(g.prefs().ReadInt("Gold"), 0);
             // The label is read too, so the mended value must have reached the screen and not
             // just the store.
             EXPECT_EQ(g.Run("get Gameplay/Canvas/TopBar/GoldPanel/GoldText").Get("text").AsString(), "0");
         }},
        {"gold at the int limit, then a reward", [](auto& s) { s.WriteInt("Gold", kIntMax - 5); }, "Gold",
         [](HeadlessGame& g) {
             // The damaged value is 2147483642, so adding 500 to it would pass the int limit of
             // 2147483647. The expected 999999999 shows that the gold is held at its cap even with
             // the reward on top.
             g.Run("call GameManager.CreateGoldReceiveElement 500");
             g.Run("frames 2");
             EXPECT_EQ(g.prefs().ReadInt("Gold"), 999'999'999);
             EXPECT_EQ(g.Run("get Gameplay/Canvas/TopBar/GoldPanel/GoldText").Get("text").AsString(),
                       "999999999");
         }},
        {"a position that is no number on the return from the stadium",
         [](auto& s) {
             // The mark that makes the start a return from the stadium; without it the saved
             // position would not be under test. Only X is spoilt, so one bad coordinate of three
             // has to be enough to refuse the place.
             s.WriteText("IsInStadium", "OK");
             s.WriteFloat("CharPosX", std::nanf(""));
             s.WriteFloat("CharPosY", 1.0f);
             s.WriteFloat("CharPosZ", 2.0f);
         },
         "stadium",
         [](HeadlessGame& g) {
             for (double v : PlayerPosition(g)) EXPECT_TRUE(std::isfinite(v));
             // The mark is gone after the start, so the next one does not come back to the same
             // bad position.
             EXPECT_EQ(g.prefs().ReadText("IsInStadium"), "");
         }},
        {"a team member with HP and ATK at the int limit",
         [](auto& s) {
             // Puts animal 3 in the first team slot, so that its values are used. Every part of
             // its hit points is at the limit, and any sum or product of them worked out in int
             // would overflow.
             s.WriteInt("Team0", 3);
             s.WriteInt("Animal3HP", kIntMax);
             s.WriteInt("Animal3HPLevel", kIntMax);
             s.WriteInt("Animal3ATK", kIntMax);
             s.WriteText("Animal3ActiveRuneHP", "OK");
             s.WriteInt("Animal3RuneHP", kIntMax);
         },
         "Animal3HP",
         [](HeadlessGame& g) {
             const engine::Json answer = g.Run("animals");
             bool found = false;
             for (const auto& a : answer.Get("animals").AsArray()) {
                 if (a.Get("team").AsInt() != 0) continue;
                 found = true;
                 // An overflow commonly shows as a negative total, hence the check for a positive
                 // one.
                 EXPECT_GT(a.Get("maxHP").AsInt(), 0);
             }
             // Without this, a team slot left empty would pass, as the loop would have checked
             // nothing.
             EXPECT_TRUE(found);
         }},
        {"experience at the int limit",
         [](auto& s) {
             s.WriteInt("Team0", 3);
             s.WriteInt("Animal3CurrentExp", kIntMax);
         },
         "Animal3CurrentExp",
         [](HeadlessGame& g) {
             // The value at the int limit has been brought down to one thousand million by the
             // start.
             EXPECT_EQ(g.prefs().ReadInt("Animal3CurrentExp"), 1'000'000'000);
             // A gain seen: levels come one a frame up to the top, where the experience stops one
             // short of the next.
             g.Run("pref set int Animal3CurrentExp 999999999");
             // At one level a frame, forty frames are enough to climb to level 29 from any level
             // at or above zero.
             g.Run("frames 40");
             EXPECT_EQ(g.prefs().ReadInt("Animal3Level"), 29);
             // One short of the 18900 the next level would take.
             EXPECT_EQ(g.prefs().ReadInt("Animal3CurrentExp"), 18899);
         }},
    };
    return rows;
}

TEST(DamagedProfileStart, EveryOutOfRangeValueIsMendedAndLoggedAndPlayGoesOn) {
    for (const DamagedValue& row : Cases()) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        PlayOnce(dir.path());
        // Damaged after a first run and before the second start, so the value is met in an
        // existing profile as it is loaded, not set during play.
        Damage(dir.path(), row.damage);

        HeadlessGame game(dir.path());
        game.RunToWorld();
        game.Run("seconds 1");
        const engine::Json scenes = game.Run("scene").Get("scenes");
        // An ASSERT, as the next line reads the second scene.
        ASSERT_EQ(scenes.Size(), 2U);
        EXPECT_EQ(scenes[1].AsString(), "Area1");
        EXPECT_TRUE(LogHas(game, row.mendedKey));
        row.check(game);

        // The player still walks.
        const std::vector<double> before = PlayerPosition(game);
        // The key has to be let go again after the second of walking, as it stays down until told
        // otherwise.
        game.Run("key down W");
        game.Run("seconds 1");
        game.Run("key up W");
        const std::vector<double> after = PlayerPosition(game);
        // Only x and z count, so falling or being lifted is not taken for walking: a move from (0,
        // 0) to (0.6, 0.9) measures about 1.08 and passes.
        EXPECT_GT(std::hypot(after[0] - before[0], after[2] - before[2]), 1.0);
    }
}

}  // namespace
