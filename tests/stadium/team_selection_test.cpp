// The stadium team selection in the real game: the trainer panel that a trainer station opens draws
// the trainer's team of the area afresh, the player fills as many slots as the trainer fields and
// the fight control takes the player to the stadium; the online panel needs all eight slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/database.h"
#include "stadium/popup_online.h"
#include "support/headless_game.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/trigger_npc.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Opens the trainer and online panels in the running world and works them as a player would, by
// clicking slots and catalogue cards through the headless commands. The fixture finds a trainer's
// station, hands it to the GameManager and opens the panel; the tests then read the drawn team and
// the chosen one back from the preferences. Later tests follow the fight control into the stadium
// and home again. The last one stands outside the fixture and compares the camera's place before
// and after such a trip.
const std::string kTrainerPanel = "Gameplay/Canvas/NPCPopup";
const std::string kOnlinePanel = "Gameplay/Canvas/OnlinePopup";

// GoogleTest builds a new fixture for each test, so every one starts with its own directory and a
// freshly started game.
class TeamSelection : public ::testing::Test {
protected:
    // The world has to be up first: the helpers use GameManager::Instance and paths below
    // Gameplay.
    TeamSelection() : game(dir.path()) { game.RunToWorld(); }

    engine::Engine& E() { return game.engine(); }
    engine::GameObject* At(const std::string& path) { return E().FindByPath(path); }
    // A path that finds nothing counts as not shown, so a check that something is hidden depends
    // on the path being spelled right.
    bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        return o != nullptr && o->activeInHierarchy();
    }
    std::string Text(const std::string& path) { return game.Run("get " + path).Get("text").AsString(); }
    int Pref(const std::string& key) { return game.prefs().ReadInt(key); }

    void Catch(int kind) { game.prefs().WriteText("Animal" + std::to_string(kind) + "IsCatched", "OK"); }
    // The first n kinds of area 0, caught.
    std::vector<int> CatchKindsOfArea0(int n) {
        std::vector<int> kinds;
        for (int i = 0; i < n; ++i) {
            // The area's kinds are read from the profile, so the tests do not depend on which
            // monsters live there.
            kinds.push_back(Pref("ListIDAnimalEnemyInArea" + std::to_string(i)));
            Catch(kinds.back());
        }
        return kinds;
    }

    // Trainer idNPC's station volume: child 2 of station idNPC mod 4 of its area's entry, shown or not.
    game::TriggerNPC* Station(int idNPC) {
        const auto& areas = game::GameManager::Instance->listNPCAndCheckpointArea;
        // Four trainers to an area: trainer 10 belongs to area 2 and stands at station 2.
        const auto area = static_cast<std::size_t>(idNPC / 4);
        if (area >= areas.size() || !areas[area]) return nullptr;
        engine::GameObject* station = areas[area]->GetChild(idNPC % 4);
        engine::GameObject* volume = station != nullptr ? station->GetChild(2) : nullptr;
        auto* trigger = volume != nullptr ? volume->GetComponent<game::TriggerNPC>() : nullptr;
        // The volume must carry the number asked for; if the scene's order ever changes, this
        // gives null instead of another trainer.
        return trigger != nullptr && trigger->idNPC == idNPC ? trigger : nullptr;
    }

    // The player has met trainer idNPC and the trainer panel opens (again).
    void OpenFor(int idNPC) {
        game::TriggerNPC* station = Station(idNPC);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(station, nullptr) << idNPC;
        // Must be set before the panel opens, because the panel takes the trainer from here.
        game::GameManager::Instance->triggerNPC = engine::Ref<game::TriggerNPC>(station);
        OpenPanel(kTrainerPanel, "GameManager.ShowNPCPopup");
    }
    void OpenPanel(const std::string& panel, const std::string& show) {
        // Hidden first, so that a panel still open from an earlier call goes through a new
        // opening.
        At(panel)->SetActive(false);
        game.Run("call " + show);
        // Gives the panel a frame to fill itself before anything is read.
        game.Run("frames 1");
        ASSERT_TRUE(Shown(panel));
    }

    game::PopupOnline& Popup(const std::string& panel) {
        return *At(panel)->GetComponent<game::PopupOnline>();
    }
    std::string Slot(const std::string& panel, int slot) {
        return panel + "/Panel/Slots/Slot" + std::to_string(slot);
    }
    std::string Card(const std::string& panel, int kind) {
        return panel + "/Panel/Catalogue/Content/Card" + std::to_string(kind);
    }
    // Tells whether the click landed on a control, not whether the control accepted the choice.
    bool Click(const std::string& path) { return game.Run("click " + path).Get("clicked").AsBool(); }
    // A player's touch on a slot, then on a catalogue card.
    void Put(const std::string& panel, int slot, int kind) {
        // The slot comes first, as it decides where the card's monster goes.
        ASSERT_TRUE(Click(Slot(panel, slot)));
        ASSERT_TRUE(Click(Card(panel, kind) + "/Frame/Content"));
    }
    bool FightUsable(const std::string& panel) {
        return At(panel + "/Panel/ButtonFight")->GetComponent<engine::Button>()->interactable;
    }
    // Highlights are judged by the image's alpha, not by whether its object is active, so Shown
    // cannot answer this.
    static bool Lit(engine::GameObject* withImage) {
        return withImage->GetComponent<engine::Image>()->color.a > 0;
    }
    bool CardHighlighted(const std::string& panel, int kind) { return Lit(At(Card(panel, kind) + "/Frame")); }
    // Reads just the first `size` entries, so callers pass the number of monsters the trainer
    // fields.
    std::vector<int> TrainerTeam(int size) {
        std::vector<int> team;
        team.reserve(static_cast<std::size_t>(size));
        for (int k = 0; k < size; ++k) team.push_back(Pref("TeamNPC" + std::to_string(k)));
        return team;
    }
    // A running count of clips played; tests compare it before and after an action.
    std::size_t Sounds() { return static_cast<engine::SilentAudioDevice&>(E().audio()).played().size(); }

    // Declared before the game, which is built with its path; destruction runs in reverse, so the
    // game is gone before its directory.
    TempDir dir;
    HeadlessGame game;
};

TEST_F(TeamSelection, ATrainerDrawsDistinctKindsOfTheAreaAndTheirPowerIsShown) {
    OpenFor(2);
    EXPECT_EQ(Pref("IDNPC"), 2);
    const std::vector<int> team = TrainerTeam(4);
    std::set<int> area;
    // The ten kinds that live in the area, from which the trainer's team must come.
    for (int i = 0; i < 10; ++i) area.insert(Pref("ListIDAnimalEnemyInArea" + std::to_string(i)));
    EXPECT_EQ(std::set<int>(team.begin(), team.end()).size(), 4u) << "four distinct kinds";
    int power = 0;
    for (const int kind : team) {
        EXPECT_TRUE(area.count(kind)) << kind << " is a wild kind of area 0";
        const std::string record = "AnimalNPC" + std::to_string(kind);
        EXPECT_EQ(Pref(record + "Level"), 3) << "trainer 2 of area 0";
        // Summed from the stored records, so the label is checked against what was rolled.
        power += Pref(record + "Hp") + Pref(record + "Atk") + Pref(record + "Ctr") + Pref(record + "Spd");
    }
    EXPECT_GT(power, 0);
    EXPECT_EQ(Text(kTrainerPanel + "/Panel/Powers/TrainerPower/Label"), std::to_string(power) + " CP");
    // Nobody has been chosen yet, so the player's side starts at zero.
    EXPECT_EQ(Text(kTrainerPanel + "/Panel/Powers/TeamPower/Label"), "0 CP");
    // Only this trainer's portrait, at child number + 1.
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ(Shown(kTrainerPanel + "/Panel/Portraits/Portrait" + std::to_string(n)), n == 2) << n;
}

TEST_F(TeamSelection, TheTrainerNumberSetsTheSlotsToFillAndHidesTheRest) {
    struct Case {
        int idNPC;
        int slots;
    };
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 4}, Case{5, 5}, Case{7, 6}, Case{9, 7}, Case{10, 8},
                         Case{13, 8}, Case{23, 8}}) {
        // The same panel is reopened for each trainer, so slots hidden for a small team must come
        // back for a larger one.
        OpenFor(c.idNPC);
        EXPECT_EQ(Popup(kTrainerPanel).maxAnimal, c.slots) << "trainer " << c.idNPC;
        for (int slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(Shown(Slot(kTrainerPanel, slot)), slot < c.slots)
                << "trainer " << c.idNPC << " slot " << slot;
            EXPECT_FALSE(Shown(Slot(kTrainerPanel, slot) + "/Card")) << "every slot starts empty";
        }
        const std::vector<int> team = TrainerTeam(c.slots);
        EXPECT_EQ(std::set<int>(team.begin(), team.end()).size(), static_cast<std::size_t>(c.slots));
    }
}

// The stored level index by area and trainer number mod 4, and which runes raise the trainer's
// monsters there: with every draw fixed, a stat is its plain sum unless its rune is on, when a
// rune bonus of at least 100 % at least doubles it.
TEST_F(TeamSelection, TrainersOfEachAreaHaveTheirLevelsAndTheAreasRunes) {
    game::Database& db = *game::Database::Instance;
    // Equal bounds take the chance out of each draw: every HP draw gives 20 and every other stat's
    // draw gives 3.
    db.minHP = db.maxHP = 20;
    db.minNotHP = db.maxNotHP = 3;
    db.extraHP = db.extraNotHP = 0;
    db.minPercentRune = db.maxPercentRune = 100;
    struct Case {
        // With the trainer's place m in it this gives the number to open: area 2 and m = 1 is
        // trainer 9.
        int area;
        int levels[4];
        bool runes[4];  // HP, ATK, CTR, SPD
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4}, {false, false, false, false}}, {1, {2, 3, 4, 5}, {true, false, false, false}},
        {2, {3, 4, 5, 6}, {true, true, false, false}},   {3, {5, 6, 7, 8}, {true, true, true, false}},
        {4, {6, 7, 8, 9}, {true, true, true, true}},     {5, {7, 8, 9, 10}, {true, true, true, true}},
    };
    const char* stats[] = {"Hp", "Atk", "Ctr", "Spd"};
    for (const Case& c : cases) {
        game.prefs().WriteInt("AreaID", c.area);
        for (int m = 0; m < 4; ++m) {
            OpenFor(4 * c.area + m);
            // One monster is enough, since the level and the runes are the trainer's.
            const int kind = Pref("TeamNPC0");
            const std::string record = "AnimalNPC" + std::to_string(kind);
            const int level = Pref(record + "Level");
            EXPECT_EQ(level, c.levels[m]) << "area " << c.area << " trainer " << m;
            // One draw for each level from 0 up, and five more from level 9: level 3 has 4 draws,
            // so 80 HP and 12 of the others, while level 9 has 15 draws, so 300 and 45.
            const int draws = level + 1 + (level >= 9 ? 5 : 0);
            for (int s = 0; s < 4; ++s) {
                const int plain = draws * (s == 0 ? 20 : 3);
                const int stat = Pref(record + stats[s]);
                if (c.runes[s]) {
                    // Only a lower bound, because the size of the bonus is not fixed by this test:
                    // 80 plain HP must become 160 or more.
                    EXPECT_GE(stat, 2 * plain) << "area " << c.area << " " << stats[s] << " rune on";
                } else {
                    EXPECT_EQ(stat, plain) << "area " << c.area << " " << stats[s] << " rune off";
                }
            }
        }
    }
}

TEST_F(TeamSelection, ReopeningThePanelRerollsTheTrainersTeam) {
    // Holds the teams as ordered lists, so the same kinds in another order count as a different
    // team.
    std::set<std::vector<int>> teams;
    for (int opening = 0; opening < 4; ++opening) {
        OpenFor(10);
        teams.insert(TrainerTeam(8));
    }
    EXPECT_GT(teams.size(), 1u) << "eight of ten kinds in a new order each time";
}

TEST_F(TeamSelection, WithoutAMetTrainerThePanelShowsTheFirstTrainerOfTheArea) {
    game.prefs().WriteInt("AreaID", 2);
    // An empty reference stands for having met nobody.
    game::GameManager::Instance->triggerNPC = engine::Ref<game::TriggerNPC>();
    OpenPanel(kTrainerPanel, "GameManager.ShowNPCPopup");
    // Area 2 begins at trainer 2 * 4 = 8, who fields seven.
    EXPECT_EQ(Pref("IDNPC"), 8);
    EXPECT_EQ(Popup(kTrainerPanel).maxAnimal, 7);
    EXPECT_TRUE(Shown(kTrainerPanel + "/Panel/Portraits/Portrait8"));
    EXPECT_TRUE(game.Run("log errors").Get("log").AsArray().empty());
}

TEST_F(TeamSelection, FewerCaughtKindsThanTheTrainerFieldsNeverOpenTheFight) {
    // One kind fewer than trainer 2 fields.
    const std::vector<int> kinds = CatchKindsOfArea0(3);
    OpenFor(2);  // four monsters
    for (int slot = 0; slot < 3; ++slot) Put(kTrainerPanel, slot, kinds[static_cast<std::size_t>(slot)]);
    EXPECT_FALSE(FightUsable(kTrainerPanel));
    // The fourth slot cannot take a kind that is already in the team, nor can a hidden slot be picked.
    ASSERT_TRUE(Click(Slot(kTrainerPanel, 3)));
    // Called directly, because a hidden slot cannot be clicked; the popup itself has to refuse
    // both calls.
    game.Run("call PopupOnline.ButtonChooseAnimal " + std::to_string(kinds[0]));
    game.Run("call PopupOnline.ButtonAnimalInTeam 5");
    // Slot 5 is hidden for a team of four, so the selection stays on slot 3.
    EXPECT_EQ(Popup(kTrainerPanel).currentIDSlot, 3);
    EXPECT_FALSE(Shown(Slot(kTrainerPanel, 3) + "/Card"));
    EXPECT_FALSE(FightUsable(kTrainerPanel));
}

TEST_F(TeamSelection, FillingEverySlotOpensTheFightAndWritesTheTeam) {
    const std::vector<int> kinds = CatchKindsOfArea0(4);
    OpenFor(0);  // three monsters
    EXPECT_FALSE(FightUsable(kTrainerPanel));
    game::Database& db = *game::Database::Instance;
    int power = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const int kind = kinds[static_cast<std::size_t>(slot)];
        Put(kTrainerPanel, slot, kind);
        // Each choice is stored at once, not only when the fight begins.
        EXPECT_EQ(Pref("TeamOnline" + std::to_string(slot)), kind);
        power += db.ReturnTotalHP(kind) + db.ReturnTotalATK(kind) + db.ReturnTotalCTR(kind) +
                 db.ReturnTotalSPD(kind);
        EXPECT_EQ(Text(kTrainerPanel + "/Panel/Powers/TeamPower/Label"), std::to_string(power) + " CP");
        // Slots 0 and 1 leave the fight closed; filling slot 2, the third, opens it.
        EXPECT_EQ(FightUsable(kTrainerPanel), slot == 2) << "after slot " << slot;
    }
    // The filled card shows the monster and only the selected slot is highlighted.
    const std::string card = Slot(kTrainerPanel, 2) + "/Card";
    EXPECT_TRUE(Shown(card));
    // The stored level counts from 0, the label from 1.
    EXPECT_EQ(Text(card + "/Content/Level/Label"), std::to_string(db.ReturnLevelAnimal(kinds[2]) + 1));
    EXPECT_TRUE(Shown(card + "/Content/Elements/Element" + std::to_string(db.ReturnTypeElement(kinds[2]))));
    // Slot 2 was touched last, so it is the selected one.
    EXPECT_TRUE(Lit(At(card)));
    EXPECT_FALSE(Lit(At(Slot(kTrainerPanel, 0) + "/Card")));
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(Shown(Slot(kTrainerPanel, slot) + "/Empty/Marker"));
}

TEST_F(TeamSelection, AKindAlreadyInASlotCannotBeChosenAgainAndMakesNoSound) {
    const std::vector<int> kinds = CatchKindsOfArea0(3);
    OpenFor(0);
    Put(kTrainerPanel, 0, kinds[0]);
    ASSERT_TRUE(Click(Slot(kTrainerPanel, 1)));
    // Counted after the slot's click, so that its own sound is not blamed on the refused card.
    const std::size_t before = Sounds();
    // The card still takes the click; what must fail is the choice behind it.
    ASSERT_TRUE(Click(Card(kTrainerPanel, kinds[0]) + "/Frame/Content"));
    EXPECT_EQ(Sounds(), before);
    EXPECT_FALSE(Shown(Slot(kTrainerPanel, 1) + "/Card"));
    // -1 marks a slot without a monster; 0 would not do, as it is a kind.
    EXPECT_EQ(Popup(kTrainerPanel).listIDSlot[1], -1);
    // An empty selected slot shows its marker, and no card is highlighted.
    EXPECT_TRUE(Shown(Slot(kTrainerPanel, 1) + "/Empty/Marker"));
    EXPECT_FALSE(Shown(Slot(kTrainerPanel, 0) + "/Empty/Marker"));
    EXPECT_FALSE(Lit(At(Slot(kTrainerPanel, 0) + "/Card")));
}

TEST_F(TeamSelection, ReplacingTheMonsterOfASlotMovesTheCatalogueHighlight) {
    const std::vector<int> kinds = CatchKindsOfArea0(3);
    OpenFor(0);
    // These kinds were not chosen in this opening, so no frame may be lit yet.
    for (const int kind : kinds) EXPECT_FALSE(CardHighlighted(kTrainerPanel, kind)) << "a new opening";
    Put(kTrainerPanel, 0, kinds[0]);
    EXPECT_TRUE(CardHighlighted(kTrainerPanel, kinds[0]));
    const std::size_t before = Sounds();
    Put(kTrainerPanel, 0, kinds[1]);
    EXPECT_FALSE(CardHighlighted(kTrainerPanel, kinds[0])) << "the kind that left";
    EXPECT_TRUE(CardHighlighted(kTrainerPanel, kinds[1])) << "the kind that came";
    EXPECT_FALSE(CardHighlighted(kTrainerPanel, kinds[2]));
    // The new kind takes the old one's place in the stored team as well.
    EXPECT_EQ(Pref("TeamOnline0"), kinds[1]);
    EXPECT_EQ(Sounds(), before + 3) << "the slot's touch, then the choice's two clicks";
}

TEST_F(TeamSelection, ACardsStarsFollowTheStage) {
    struct Case {
        int evolve;
        int lit;
    };
    const int kind = CatchKindsOfArea0(1)[0];
    // Stage e lights e + 1 stars, so even stage 0 shows one.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        // Written before the panel opens, because the cards are drawn for the stage found then.
        game.prefs().WriteInt("Animal" + std::to_string(kind) + "Evolve", c.evolve);
        OpenFor(0);
        for (int star = 0; star < 3; ++star) {
            EXPECT_EQ(Shown(Card(kTrainerPanel, kind) + "/Frame/Content/Stars/Star" + std::to_string(star) +
                            "/Lit"),
                      star < c.lit)
                << "stage " << c.evolve << " star " << star;
        }
    }
    // A damaged stage is mended to the nearest real one where it is read: stage 7 shows as the last.
    game.prefs().WriteInt("Animal" + std::to_string(kind) + "Evolve", 7);
    OpenFor(0);
    for (int star = 0; star < 3; ++star)
        EXPECT_TRUE(
            Shown(Card(kTrainerPanel, kind) + "/Frame/Content/Stars/Star" + std::to_string(star) + "/Lit"));
    // The mended stage, 2, is written back over the 7.
    EXPECT_EQ(game.prefs().ReadInt("Animal" + std::to_string(kind) + "Evolve"), 2);
}

TEST_F(TeamSelection, TheOnlinePanelShowsItsCountersAndNeedsAllEightSlots) {
    // Set before the opening so that the label shows this rating and not a default.
    game.prefs().WriteInt("Elo", 1450);
    for (int kind = 0; kind < 8; ++kind) Catch(kind);
    OpenPanel(kOnlinePanel, "GameManager.ShowOnlinePopup");
    EXPECT_EQ(Text(kOnlinePanel + "/Panel/Stats/Rating"), "ELO: 1450");
    EXPECT_EQ(Text(kOnlinePanel + "/Panel/Stats/Wins/Label"), "WIN: 0");
    EXPECT_EQ(Text(kOnlinePanel + "/Panel/Stats/Losses/Label"), "LOSE: 0");
    EXPECT_EQ(Text(kOnlinePanel + "/Panel/Stats/TeamPower/Label"), "0 CP");
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_TRUE(Shown(Slot(kOnlinePanel, slot)));
        EXPECT_FALSE(Shown(Slot(kOnlinePanel, slot) + "/Card"));
    }
    for (int slot = 0; slot < 8; ++slot) {
        // Checked before each choice, so the fight stays closed with 0 up to 7 slots filled.
        EXPECT_FALSE(FightUsable(kOnlinePanel)) << slot << " filled";
        // Slot k receives kind k, which is why slot 7 is stored as 7 below.
        Put(kOnlinePanel, slot, slot);
    }
    EXPECT_TRUE(FightUsable(kOnlinePanel));
    EXPECT_NE(Text(kOnlinePanel + "/Panel/Stats/TeamPower/Label"), "0 CP");
    EXPECT_EQ(Pref("TeamOnline7"), 7);
    // The online mode is not there yet: its fight control says so.
    ASSERT_TRUE(Click(kOnlinePanel + "/Panel/ButtonFight"));
    EXPECT_TRUE(Shown("Gameplay/Canvas/NotificationText"));
}

TEST_F(TeamSelection, TheFightTakesThePlayerToTheStadiumAndBackBehindWhereTheyStood) {
    const std::vector<int> kinds = CatchKindsOfArea0(3);
    OpenFor(0);
    for (int slot = 0; slot < 3; ++slot) Put(kTrainerPanel, slot, kinds[static_cast<std::size_t>(slot)]);
    // Read before the click, as this is the place the player must be brought back to.
    const engine::Json before = game.Run("player");
    const engine::Json& at = before.Get("position");
    ASSERT_TRUE(Click(kTrainerPanel + "/Panel/ButtonFight"));
    // Marks the profile as being in the stadium; coming home clears it again.
    EXPECT_EQ(game.prefs().ReadText("IsInStadium"), "OK");
    // Preferences hold floats, so the double from the command is narrowed before comparing.
    EXPECT_FLOAT_EQ(game.prefs().ReadFloat("CharPosX"), static_cast<float>(at[0].AsDouble()));
    EXPECT_FLOAT_EQ(game.prefs().ReadFloat("CharPosY"), static_cast<float>(at[1].AsDouble()));
    EXPECT_FLOAT_EQ(game.prefs().ReadFloat("CharPosZ"), static_cast<float>(at[2].AsDouble()));
    EXPECT_TRUE(game::GameManager::Instance->isChangingArea);

    // The stadium comes once the screen is black: 0.5 s, then a 1 s fade.
    game.Run("seconds 1.3");
    EXPECT_EQ(game.Run("scene").Get("scenes")[0].AsString(), "Gameplay");
    game.Run("seconds 0.5");
    EXPECT_EQ(game.Run("scene").Get("scenes")[0].AsString(), "StadiumOffline");

    game.Run("call GameManager.ButtonReturnHome");
    game.Run("seconds 1.5");
    game.RunToWorld();
    const engine::Json back = game.Run("player");
    EXPECT_NEAR(back.Get("position")[0].AsDouble(), at[0].AsDouble(), 1e-3);
    // The player comes back two units behind the old place along z, with x unchanged.
    EXPECT_NEAR(back.Get("position")[2].AsDouble(), at[2].AsDouble() - 2, 1e-3);
    // The same facing may be reported as 180, -180 or 540; taking the size and the remainder by
    // 360 makes them all 180.
    EXPECT_NEAR(std::fmod(std::abs(back.Get("yaw").AsDouble()), 360.0), 180, 1e-2);
    EXPECT_EQ(game.prefs().ReadText("IsInStadium"), "");
}

TEST_F(TeamSelection, LeavingFromTheMapViewPutsTheNormalViewBackFirst) {
    game.Run("call GameManager.ShowMapPopup");
    game.Run("frames 2");
    // Without the map view open the checks below would pass without showing anything.
    ASSERT_TRUE(Shown("Gameplay/Map Camera"));
    game.Run("call GameManager.MoveToStadium");
    game.Run("frames 1");
    EXPECT_FALSE(Shown("Gameplay/Map Camera"));
    EXPECT_TRUE(Shown("Gameplay/Main Camera"));
    EXPECT_TRUE(Shown("Gameplay/Canvas"));
    // The player must stand still while the scene is being left.
    EXPECT_TRUE(game::GameManager::Instance->player->isStop);
}

}  // namespace

namespace {

// Expects an array of at least three numbers, in the order x, y, z.
glm::vec3 Vec(const engine::Json& v) {
    return {static_cast<float>(v[0].AsDouble()), static_cast<float>(v[1].AsDouble()),
            static_cast<float>(v[2].AsDouble())};
}

// Where the camera stands from the player once both are at rest.
glm::vec3 CameraFromPlayer(HeadlessGame& game) {
    // Both places come from one answer, so no frame can pass between them.
    const engine::Json p = game.Run("player");
    return Vec(p.Get("camera").Get("position")) - Vec(p.Get("position"));
}

}  // namespace

TEST(StadiumReturn, BackFromTheStadiumFarFromTheStartTheCameraStandsBehindThePlayerAsTheSceneSetIt) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 1");
    // The offset as the scene set it, taken after a second for the camera to settle; it is the
    // measure for the return.
    const glm::vec3 placed = CameraFromPlayer(game);

    // Far from the start, so a camera still placed for the starting point would give a clearly
    // different offset.
    game.Run("teleport 30 0.3 30");
    game.Run("seconds 3");
    game.Run("call GameManager.MoveToStadium");
    // Longer than the 1.5 s that the wait and the fade take.
    game.Run("seconds 2");
    // If the trip never happened, comparing the offsets would say nothing about the return.
    ASSERT_EQ(game.Run("scene").Get("scenes")[0].AsString(), "StadiumOffline");
    game.Run("call GameManager.ButtonReturnHome");
    game.Run("seconds 1.5");
    game.RunToWorld();
    game.Run("seconds 1");
    const glm::vec3 back = CameraFromPlayer(game);
    // Offsets are compared, not places, because the player does not come back to the starting
    // point; 0.05 allows for the last of the camera's movement.
    EXPECT_NEAR(back.x, placed.x, 0.05f);
    EXPECT_NEAR(back.y, placed.y, 0.05f);
    EXPECT_NEAR(back.z, placed.z, 0.05f);
}
