// Names a player reads: over every monster's panel, on the team cards, the team panel's cards and the
// catch panel; and the short notices of a catch, a fainted team, a level-up and an evolution, each
// with its words at its moment, none of them in the way of a touch. Played through the runner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/event_system.h"
#include "support/headless_game.h"
#include "support/world_queries.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::StandBesideTheNearestWild;
using testing_support::TempDir;

const std::string kBanner = "Gameplay/Canvas/NoticeToast/Banner";
const std::string kPoint = "Gameplay/World/SpawnAreas/SpawnArea1/Group0/Point1";
const std::string kThrow = "Gameplay/Canvas/CatchAnimalPopup/Panel/Content/ButtonCatch";

// The label at `path` as the runner shows it: its text while it is on screen, else "(hidden)".
std::string Shown(HeadlessGame& game, const std::string& path) {
    const engine::Json label = game.Run("get " + path);
    if (label.Has("error")) return "(missing)";
    return label.Get("activeInHierarchy").AsBool() ? label.Get("text").AsString() : "(hidden)";
}

// The notice on screen: title and message, or "(hidden)".
std::string Notice(HeadlessGame& game) {
    const std::string title = Shown(game, kBanner + "/Title");
    return title == "(hidden)" ? title : title + " | " + Shown(game, kBanner + "/Content");
}

// Whether any point of the screen that a touch would reach lands on the notice.
bool NoticeTakesTouches(HeadlessGame& game) {
    engine::Engine& e = game.engine();
    engine::GameObject* notice = e.FindByPath("Gameplay/Canvas/NoticeToast");
    if (notice == nullptr) return false;
    for (int y = 0; y < e.screen().height; y += 20) {
        for (int x = 0; x < e.screen().width; x += 20) {
            for (engine::GameObject* o =
                     engine::HitTest(e, glm::vec2(static_cast<float>(x), static_cast<float>(y))).target;
                 o != nullptr; o = o->parent()) {
                if (o == notice) return true;
            }
        }
    }
    return false;
}

engine::Json FirstOf(HeadlessGame& game, int team, int status = -1) {
    const engine::Json answer = game.Run("animals");
    for (const engine::Json& a : answer.Get("animals").AsArray()) {
        if (a.Get("team").AsInt() == team && (status < 0 || a.Get("status").AsInt() == status)) return a;
    }
    return engine::Json();
}

// A world with one monster in the team: kind 3, Zappit.
void StartWithZappit(HeadlessGame& game) {
    game.RunToWorld();
    game.Run("seconds 1.6");
    game.Run("pref set int Team0 3");
    game.Run("pref set text Animal3IsCatched OK");
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("seconds 1");
}

TEST(MonsterNames, AWildMonsterAndATeamMemberWearTheirNamesOverTheirPanelsAndTheTeamCardsShowThem) {
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithZappit(game);

    const engine::Json member = FirstOf(game, 0);
    ASSERT_TRUE(member.IsObject());
    EXPECT_EQ(Shown(game, member.Get("path").AsString() + "/Canvas/Panel/NameBox/Label"), "Zappit");
    const engine::Json wild = FirstOf(game, 1, 0);
    ASSERT_TRUE(wild.IsObject());
    const std::string wildName = wild.Get("name").AsString();
    EXPECT_FALSE(wildName.empty());
    EXPECT_EQ(Shown(game, wild.Get("path").AsString() + "/Canvas/Panel/NameBox/Label"), wildName);

    EXPECT_EQ(Shown(game, "Gameplay/Canvas/TeamBar/Card0/Face/Name"), "Zappit") << "the field team's card";

    game.Run("call GameManager.ShowPetPopup");
    game.Run("seconds 1");
    EXPECT_EQ(Shown(game, "Gameplay/Canvas/PetPopup/Panel/Slots/Slot0/Card/Name"), "Zappit")
        << "the team panel's slot";
    EXPECT_EQ(Shown(game, "Gameplay/Canvas/PetPopup/Panel/Catalogue/Content/Card3/Frame/Content/Name"),
              "Zappit")
        << "the team panel's catalogue";
}

TEST(MonsterNames, TheCatchPanelNamesTheMonsterAndTheCatchNoticeComesWhenTheDeviceFinishes) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 2");
    const engine::Json offered = FirstOf(game, 1, 2);  // Status::Catch
    ASSERT_TRUE(offered.IsObject()) << "a monster waits at the first game's point";
    const std::string name = offered.Get("name").AsString();

    const engine::Json point = game.Run("get " + kPoint);
    const auto& at = point.Get("position");
    game.Run("teleport " + std::to_string(at[0].AsDouble()) + " " + std::to_string(at[1].AsDouble() + 0.1) +
             " " + std::to_string(at[2].AsDouble()));
    game.Run("seconds 1.25");
    ASSERT_TRUE(game.Run("get Gameplay/Canvas/CatchAnimalPopup").Get("active").AsBool());
    EXPECT_EQ(Shown(game, "Gameplay/Canvas/CatchAnimalPopup/Panel/Content/Name"), name);

    ASSERT_TRUE(game.Run("click " + kThrow).Get("clicked").AsBool());
    EXPECT_EQ(Notice(game), "(hidden)") << "not while the device is still in the air";
    // The device flies, then 2 s and three shakes 1.5 s apart: the notice comes with the finish.
    double waited = 0;
    while (Notice(game) == "(hidden)" && waited < 12) {
        game.Run("seconds 0.1");
        waited += 0.1;
    }
    EXPECT_GE(waited, 6.5);
    EXPECT_EQ(Notice(game), "NEW MONSTER! | \"" + name + " joined your collection\"");
    EXPECT_FALSE(NoticeTakesTouches(game));
    game.Run("seconds 3.1");
    EXPECT_EQ(Notice(game), "(hidden)") << "it goes after three seconds";
}

TEST(Notices, ALevelUpAndAnEvolutionAreToldByNameAndLevelAndStayOutOfTheWayOfTouches) {
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithZappit(game);
    EXPECT_EQ(Notice(game), "(hidden)");

    // 60 of the 50 a first level needs: the next frame raises it to level 2.
    game.Run("pref set int Animal3CurrentExp 60");
    game.Run("frames 2");
    EXPECT_EQ(Notice(game), "LEVEL UP! | \"Zappit reached level 2\"");
    EXPECT_EQ(game.Run("pref get Animal3Level").Get("value").AsInt(), 1);
    EXPECT_FALSE(NoticeTakesTouches(game));

    game.Run("call GameManager.ButtonEvolveAnimal 3");
    EXPECT_EQ(Notice(game), "EVOLUTION! | \"Zappit evolved!\"") << "a new notice takes the place of the last";
    EXPECT_EQ(game.Run("pref get Animal3Evolve").Get("value").AsInt(), 1);
    game.Run("seconds 2.5");
    EXPECT_NE(Notice(game), "(hidden)") << "the newer notice has its own three seconds";
    game.Run("seconds 0.6");
    EXPECT_EQ(Notice(game), "(hidden)");
}

TEST(Notices, AWholeTeamDownIsToldAsTheScreenFadesToTheCheckpoint) {
    TempDir dir;
    HeadlessGame game(dir.path(), 4);
    StartWithZappit(game);
    game.Run("pref set int Animal3CurrentHP 1");
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("seconds 1");

    // Any wild group is too hard for one monster on its last hit point.
    const engine::Json member = FirstOf(game, 0);
    ASSERT_TRUE(member.IsObject());
    const std::string memberPath = member.Get("path").AsString();
    ASSERT_TRUE(StandBesideTheNearestWild(game, 23.9, 7.4));
    bool fallen = false;
    for (int i = 0; i < 600 && !fallen; ++i) {
        game.Run("seconds 0.1");
        fallen = game.Run("inspect " + memberPath).Get("components").Get("Animal").Get("isDeath").AsBool();
    }
    ASSERT_TRUE(fallen) << "the team lost the fight";
    EXPECT_EQ(Notice(game), "TEAM FAINTED | \"Your team fainted \u2014 back to the checkpoint\"");
    EXPECT_FALSE(NoticeTakesTouches(game));
}

}  // namespace
