// The world's triggers in the running game: a trainer station that stops the player, the boat that
// waits for the area's missions, the bridge panel with its gold and ad unlocks, the block volumes that
// thin out the scenery, and the gate pairs of a passage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "camera/camera_follow.h"
#include "content/world_layout.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/headless_game.h"
#include "support/world_starts.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/trigger_block.h"
#include "world/trigger_npc.h"
#include "world/trigger_optimze.h"

namespace {

using game::GameManager;
using testing_support::HeadlessGame;
using testing_support::RunUntilAreaLoaded;
using testing_support::StartWithATeam;
using testing_support::TempDir;

constexpr const char* kBridgePanel = "Gameplay/Canvas/UnlockBridgePopup";
constexpr const char* kGoldButton = "Gameplay/Canvas/UnlockBridgePopup/Panel/Body/ButtonGold";

// Looks the manager up afresh on every call. Travelling reloads the world and replaces the
// manager, so a reference kept across MoveToArea would dangle.
GameManager& Gm() {
    return *GameManager::Instance;
}

std::string At(glm::vec3 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

// Area and bridge both count from zero, so the third area is 2. The object belongs to the loaded
// world; fetch it again after a reload.
engine::GameObject& Bridge(int area, int bridge) {
    return *Gm().listBridgeArea[static_cast<std::size_t>(area)]->GetChild(bridge);
}

// Children 0 to 3 of an area's root are its trainer stations. Within a station, child 2 is the
// volume with the TriggerNPC and the trainer models come after it.
engine::GameObject& Station(int area, int s) {
    return *Gm().listNPCAndCheckpointArea[static_cast<std::size_t>(area)]->GetChild(s);
}

// The boat's volume hangs below child 4, right after the four stations.
engine::GameObject& BoatVolume(int area) {
    return *Gm().listNPCAndCheckpointArea[static_cast<std::size_t>(area)]->GetChild(4)->Find("TriggerBoat");
}

// The player walks into one end of a bridge; the panel opens a moment later.
void WalkOntoBridgeEnd(HeadlessGame& game, int area, int bridge) {
    // Only TriggerBridge2 is walked into here. It has to be active, so after a panel was closed
    // without buying, the three seconds until its return must have passed.
    game.Run("teleport " +
             At(Bridge(area, bridge).Find("TriggerBridge2")->transform().position() - glm::vec3(0, 0.9f, 0)));
    game.Run("seconds 0.3");
}

// ---------------------------------------------------------------- trainers

TEST(TrainerStation, ShowsOnlyItsOwnTrainerAmongTheModels) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    for (int s = 0; s < 4; ++s) {
        engine::GameObject& station = Station(0, s);
        const int idNPC = station.GetChild(2)->GetComponent<game::TriggerNPC>()->idNPC;
        // The model of trainer idNPC is child idNPC + 3: for idNPC 2 only child 5 may be active.
        // The loop starts at the first model and so leaves the volume itself out.
        for (int i = game::TriggerNPC::kFirstModel; i < station.childCount(); ++i)
            EXPECT_EQ(station.GetChild(i)->activeSelf(), i == idNPC + 3) << "station " << s << " child " << i;
    }
}

TEST(TrainerStation, WalkingInStopsThePlayerOpensThePanelAndTheVolumeReturnsThreeSecondsAfterClosing) {
    TempDir dir;
    HeadlessGame game(dir.path(), 4);
    // The team matters for the loops over myAnimals below: with no members they would check
    // nothing.
    StartWithATeam(game);
    // The trainer panel is another part of the game; a bare panel stands in for it here.
    engine::GameObject& panel = game.engine().CreateObject("NPCPopup");
    panel.SetActive(false);
    // Put in place before the walk, and switched off, so that finding it active later proves the
    // manager opened it.
    Gm().npcPopup = &panel;

    engine::GameObject& volume = *Station(0, 0).GetChild(2);
    const glm::vec3 at = volume.transform().position();
    // North of the station's volume, facing south (the way the player stands after a teleport).
    game.Run("teleport " + At({at.x, at.y - 0.9f, at.z + 5}));
    game.Run("key down W");
    game::Player& player = *Gm().player;
    // Runs single frames, at most 60 * 4 = 240, and stops on the first one that sets the flag. The
    // waits below are therefore measured from the stop itself, not from the start of the walk.
    for (int i = 0; i < 60 * 4 && !player.isFaceToNPC; ++i) game.Run("frames 1");
    game.Run("key up W");
    ASSERT_TRUE(player.isFaceToNPC) << "the player never reached the trainer";

    // The volume goes off the moment it is entered, so it cannot trigger a second time while the
    // player stands in it.
    EXPECT_FALSE(volume.activeSelf());
    EXPECT_EQ(Gm().triggerNPC.get(), volume.GetComponent<game::TriggerNPC>());
    EXPECT_TRUE(Gm().cameraFollow->isCatch);
    for (const auto& member : Gm().myAnimals) EXPECT_FALSE(member->gameObject().activeSelf());
    game.Run("seconds 0.9");
    EXPECT_FALSE(panel.activeSelf()) << "the panel waits a second";
    // 0.9 s without the panel and 0.9 + 0.3 = 1.2 s with it enclose the delay of one second.
    game.Run("seconds 0.3");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_LT(glm::length(player.rig->velocity()), 0.1f) << "the player stands still in front of the trainer";

    // Closing gives the player, the camera and the team back at once; only the volume comes back
    // later.
    game.Run("call GameManager.CloseNPCPopup");
    EXPECT_FALSE(player.isFaceToNPC);
    EXPECT_FALSE(Gm().cameraFollow->isCatch);
    for (const auto& member : Gm().myAnimals) EXPECT_TRUE(member->gameObject().activeSelf());
    game.Run("teleport 0 0.3 -20");  // off the station, so that the returning volume is not entered
    game.Run("seconds 2.9");
    EXPECT_FALSE(volume.activeSelf());
    // 2.9 s still off and 2.9 + 0.2 = 3.1 s on again enclose the three seconds. The teleport
    // itself takes no game time.
    game.Run("seconds 0.2");
    EXPECT_TRUE(volume.activeSelf());
}

// ---------------------------------------------------------------- the boat

struct BoatCase {
    // Medals and caught kinds are written to the profile before the boat is entered; opens says
    // whether together they satisfy it.
    int medals;
    int caught;
    bool opens;
};

class Boat : public ::testing::TestWithParam<BoatCase> {};

TEST_P(Boat, OpensTheNextAreaOnlyWithFourMedalsAndTenKinds) {
    const BoatCase c = GetParam();
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithATeam(game);
    for (int i = 0; i < c.medals; ++i) game.prefs().WriteText("NPC" + std::to_string(i) + "Medal", "OK");
    for (int i = 0; i < c.caught; ++i) {
        // The number in the key is the kind found at position i of the list, not i itself. If
        // position 3 holds kind 41, it is Animal41IsCatched that counts for this area.
        const int kind = game.prefs().ReadInt("ListIDAnimalEnemyInArea" + std::to_string(i));
        game.prefs().WriteText("Animal" + std::to_string(kind) + "IsCatched", "OK");
    }
    // The keys were written straight to the store, so the read-outs have to be refreshed before
    // they are compared.
    game.Run("call GameManager.UpdateGoldGemMissionUI");
    // The boat's board and the HUD read the same.
    engine::GameObject& board = *BoatVolume(0).GetChild(0);
    // Both read-outs share one layout: child 0 is the row for caught kinds, child 1 the row for
    // medals. In a row, child 1 is the text and the first child of child 2 is a mark shown only at
    // the full count. With 4 medals and 9 kinds that gives "9/10" without the mark and "4/4" with
    // it.
    for (engine::GameObject* readOut : {&board, Gm().missionUI.get()}) {
        EXPECT_EQ(readOut->GetChild(0)->GetChild(1)->GetComponent<engine::Text>()->text,
                  std::to_string(c.caught) + "/10");
        EXPECT_EQ(readOut->GetChild(1)->GetChild(1)->GetComponent<engine::Text>()->text,
                  std::to_string(c.medals) + "/4");
        EXPECT_EQ(readOut->GetChild(0)->GetChild(2)->GetChild(0)->activeSelf(), c.caught == 10);
        EXPECT_EQ(readOut->GetChild(1)->GetChild(2)->GetChild(0)->activeSelf(), c.medals == 4);
    }

    engine::GameObject& volume = BoatVolume(0);
    game.Run("teleport " + At(volume.transform().position() - glm::vec3(0, 0.9f, 0)));
    game.Run("seconds 1.3");
    game::Player& player = *Gm().player;
    EXPECT_EQ(game.prefs().ReadText("Area1Unlock"), c.opens ? "OK" : "");
    EXPECT_EQ(player.isFaceToBoat, c.opens);
    // The volume is used up only when the boat accepts. After a refusal it stays active, and the
    // player and the camera stay free.
    EXPECT_EQ(volume.activeSelf(), !c.opens);
    EXPECT_EQ(Gm().areaPopup->activeSelf(), c.opens);
    EXPECT_EQ(Gm().cameraFollow->isCatch, c.opens);
    // A refusal opened no panel, so there is nothing to close and no volume to wait for.
    if (!c.opens) return;
    // Closing the panel without travelling hands the player back; the boat returns 3 s later.
    game.Run("call GameManager.CloseAreaPopup");
    EXPECT_FALSE(player.isFaceToBoat);
    // Moves the player out of the volume first; otherwise it would be entered again as soon as it
    // returned.
    game.Run("teleport 0 0.3 -20");
    game.Run("seconds 3.1");
    EXPECT_TRUE(volume.activeSelf());
}

// The two refusals each miss a single requirement by one, so neither four medals nor ten kinds is
// enough alone.
INSTANTIATE_TEST_SUITE_P(MedalsAndKinds, Boat,
                         ::testing::Values(BoatCase{3, 10, false}, BoatCase{4, 9, false},
                                           BoatCase{4, 10, true}));

// ---------------------------------------------------------------- bridges

TEST(Bridge, InTheThirdAreaCostsThreeHundredGoldAndSinksItsBlockOverTwoAndAHalfSeconds) {
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithATeam(game);
    game.Run("pref set text Area2Unlock OK");
    game.Run("call GameManager.MoveToArea 2");
    // The load must have finished before Gm() or Bridge() is used again, because the travel
    // replaced the objects they lead to.
    ASSERT_TRUE(RunUntilAreaLoaded(game, 2));
    game.Run("seconds 1.6");

    // 299 gold: the price shows, the gold button does not take the click.
    game.Run("pref set int Gold 299");
    WalkOntoBridgeEnd(game, 2, 0);
    ASSERT_TRUE(Gm().unlockBridgePopup->activeSelf());
    EXPECT_EQ(game.Run(std::string("get ") + kGoldButton + "/Price").Get("text").AsString(), "300");
    EXPECT_FALSE(game.Run(std::string("click ") + kGoldButton).Get("clicked").AsBool());
    EXPECT_FALSE(Bridge(2, 0).Find("TriggerBridge2")->activeSelf())
        << "the end waits while the panel is open";
    game.Run("click Gameplay/Canvas/UnlockBridgePopup/Panel/Body/ButtonClose");
    game.Run("seconds 0.1");
    EXPECT_FALSE(Gm().unlockBridgePopup->activeSelf());
    EXPECT_EQ(game.prefs().ReadText("Area2Bridge0"), "");
    game.Run("teleport 0 0.3 -20");
    // The end comes back three seconds after the panel was closed, and the second walk onto the
    // bridge below depends on it being active again.
    game.Run("seconds 3.1");
    EXPECT_TRUE(Bridge(2, 0).Find("TriggerBridge2")->activeSelf()) << "closed without unlocking: it returns";

    // Exactly 300: the bridge opens and the purse is empty.
    game.Run("pref set int Gold 300");
    WalkOntoBridgeEnd(game, 2, 0);
    // The click settles the payment, the record and both ends at once, with no game time in
    // between. Only the sinking of the block and the closing of the panel take time.
    EXPECT_TRUE(game.Run(std::string("click ") + kGoldButton).Get("clicked").AsBool());
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 0);
    EXPECT_EQ(game.prefs().ReadText("Area2Bridge0"), "OK");
    EXPECT_FALSE(Bridge(2, 0).Find("TriggerBridge1")->activeSelf());
    EXPECT_FALSE(Bridge(2, 0).Find("TriggerBridge2")->activeSelf());
    // This reference is used across several runs of the game. That holds because the block is only
    // moved, and remains in the world until the next reload.
    engine::Transform& block = Bridge(2, 0).Find("Block")->transform();
    const float start = block.localPosition.y;
    game.Run("seconds 0.2");
    EXPECT_FALSE(Gm().unlockBridgePopup->activeSelf()) << "the panel closes";
    EXPECT_LT(block.localPosition.y, start);
    EXPECT_GT(block.localPosition.y, -4.0f) << "still on its way down";
    // 0.2 + 2.4 = 2.6 s after the purchase, just past the two and a half seconds the block needs
    // to reach -5.
    game.Run("seconds 2.4");
    EXPECT_NEAR(block.localPosition.y, -5.0f, 0.01f);
    EXPECT_TRUE(Bridge(2, 0).Find("Block")->activeSelf()) << "it stays, sunk, until the world reloads";
    const float sunk = block.localPosition.y;
    game.Run("seconds 0.5");
    // Compared exactly, not within a tolerance: once the sinking has ended nothing may move the
    // block even slightly.
    EXPECT_EQ(block.localPosition.y, sunk) << "the sinking has ended";
}

TEST(Bridge, TheAdRewardChargesNothingAndOpensTheBridgeWhoseIdsWereStored) {
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithATeam(game);
    game.Run("ad load");
    WalkOntoBridgeEnd(game, 0, 1);
    game.Run("click Gameplay/Canvas/UnlockBridgePopup/Panel/Body/ButtonAd");
    // The click alone pays nothing. It only marks a reward as pending and stores which bridge it
    // is for. Area 0 and bridge 1 have different numbers, so swapped ids would show.
    EXPECT_TRUE(Gm().isForAdReward);
    EXPECT_EQ(game.prefs().ReadInt("IDAreaForAD"), 0);
    EXPECT_EQ(game.prefs().ReadInt("IDBridgeForAD"), 1);
    EXPECT_EQ(game.prefs().ReadInt("VideoAdRewarded"), 0);
    // Read before the ad runs, to be compared after the payout: the bridge must open without
    // touching the purse.
    const int gold = game.prefs().ReadInt("Gold");

    // The viewer watches to the end; the manager pays out a second later with the ids it stored.
    game.Run("ad open");
    game.Run("ad reward");
    game.Run("seconds 1.1");
    game.Run("ad close");
    EXPECT_EQ(game.prefs().ReadInt("Gold"), gold);
    EXPECT_EQ(game.prefs().ReadText("Area0Bridge1"), "OK");
    // The neighbouring bridge must stay locked, which shows that the payout followed the stored
    // ids; its block is checked below to be still up.
    EXPECT_EQ(game.prefs().ReadText("Area0Bridge0"), "");
    EXPECT_FALSE(Gm().isForAdReward);
    game.Run("seconds 2.6");
    EXPECT_NEAR(Bridge(0, 1).Find("Block")->transform().localPosition.y, -5.0f, 0.01f);
    EXPECT_GT(Bridge(0, 0).Find("Block")->transform().localPosition.y, 0.0f);
}

TEST(Bridge, AnUnlockedBridgeStartsTheNextWorldWithoutItsBlockAndEnds) {
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithATeam(game);
    game.Run("pref set int Gold 1000");
    game.Run("call GameManager.BuyToUnlockBridge 0 0");
    // 1000 - 100 = 900: a bridge of the first area costs 100, against 300 in the third.
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 900);
    // Travelling to the area the player is already in still reloads the world, so the state of the
    // bridges below comes from the profile and not from the purchase just made.
    game.Run("call GameManager.MoveToArea 0");
    ASSERT_TRUE(RunUntilAreaLoaded(game, 0));
    game.Run("seconds 1.6");
    // Bridge 1 was never bought and keeps the same three parts, so the parts are removed per
    // bridge and not for the whole area.
    for (const char* part : {"Block", "TriggerBridge1", "TriggerBridge2"}) {
        EXPECT_FALSE(Bridge(0, 0).Find(part)->activeSelf()) << part;
        EXPECT_TRUE(Bridge(0, 1).Find(part)->activeSelf()) << part;
    }
}

// ---------------------------------------------------------------- block volumes

TEST(BlockVolume, AnEmptyListHidesEveryBlockAndLeavesTheStations) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game::TriggerBlock& volume =
        *Gm().listTriggerBlockArea[0]->GetChild(0)->GetComponent<game::TriggerBlock>();
    // One station is off and another on before the call. Both must keep their state, so an empty
    // list neither hides stations nor brings them back.
    Station(0, 1).SetActive(false);
    volume.listIDBlockOpen.clear();
    // Called directly, without walking in, so that only the emptied list decides the result.
    volume.ShowBlocksOpen();
    engine::GameObject& area = *Gm().currentArea;
    for (int i = 0; i < area.childCount(); ++i) EXPECT_FALSE(area.GetChild(i)->activeSelf()) << i;
    EXPECT_TRUE(Station(0, 0).activeSelf());
    EXPECT_FALSE(Station(0, 1).activeSelf());
}

TEST(BlockVolume, WalkingInShowsItsBlocksAndTheStationsStandingOnThem) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 1.6");
    engine::GameObject& east = *Gm().listTriggerBlockArea[0]->GetChild(1);
    // A block's number in this list is its child index in the current area.
    const std::vector<int> blocks = east.GetComponent<game::TriggerBlock>()->listIDBlockOpen;
    game.Run("teleport 30 0.3 -10");
    game.Run("seconds 0.2");
    EXPECT_EQ(Gm().triggerBlock.get(), east.GetComponent<game::TriggerBlock>());
    engine::GameObject& area = *Gm().currentArea;
    for (int i = 0; i < area.childCount(); ++i) {
        const bool listed = std::find(blocks.begin(), blocks.end(), i) != blocks.end();
        EXPECT_EQ(area.GetChild(i)->activeSelf(), listed) << "block " << i;
    }
    // If the list named all the blocks, the loop above would never have met one that must be
    // hidden.
    ASSERT_LT(blocks.size(), static_cast<std::size_t>(area.childCount())) << "the east keeps some blocks out";
    for (int s = 0; s < 4; ++s) {
        // A station has no entry of its own in the volume's list; it follows the block it stands
        // on, named by idBlock in its TriggerNPC.
        const int idBlock = Station(0, s).GetChild(2)->GetComponent<game::TriggerNPC>()->idBlock;
        const bool listed = std::find(blocks.begin(), blocks.end(), idBlock) != blocks.end();
        EXPECT_EQ(Station(0, s).activeSelf(), listed) << "station " << s;
    }
}

TEST(BlockVolume, HidesABridgeExactlyOneHundredAndFiftyUnitsAwayAndShowsANearerOne) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game::TriggerBlock& volume =
        *Gm().listTriggerBlockArea[0]->GetChild(0)->GetComponent<game::TriggerBlock>();
    const glm::vec3 bridge = Bridge(0, 0).transform().position();
    engine::Transform& player = Gm().player->transform();
    struct Case {
        float distance;
        bool shown;
    };
    // The limit itself counts as too far: 150.0 hides the bridge and 149.9 shows it. The order
    // matters too, since the second case has to switch on a bridge that the first one switched
    // off.
    for (const Case c : {Case{150.0f, false}, Case{149.9f, true}}) {
        // The offset is along x alone, so the distance to the bridge is the case's number. No
        // frame runs between the move and the call, so nothing else reacts to the jump.
        player.SetPosition(bridge + glm::vec3(c.distance, 0, 0));
        volume.ShowBlocksOpen();
        EXPECT_EQ(Bridge(0, 0).activeSelf(), c.shown) << c.distance;
    }
}

// ---------------------------------------------------------------- gate pairs

class Gates : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<HeadlessGame>(dir_.path());
        game_->RunToWorld();
        game_->Run("seconds 1.6");
        engine::GameObject& pair = *Gm().listTriggerBlockArea[0]->Find("GatePair0");
        a_ = pair.GetChild(0)->GetComponent<game::TriggerOptimze>();
        b_ = pair.GetChild(1)->GetComponent<game::TriggerOptimze>();
        open_ = a_->open.get();
        // Checked before open_ is used below. A fatal failure in SetUp keeps the test body from
        // running with a null pointer.
        ASSERT_NE(open_, nullptr);
        ASSERT_EQ(open_, b_->open.get()) << "both gates of a passage show the same object";
        // Without spawn points the monster checks would loop over nothing and report that none are
        // shown.
        ASSERT_GT(open_->childCount(), 0) << "the passage holds spawn points";
    }
    // Walks into a gate and back out of it, to the side where it came from.
    void Enter(game::TriggerOptimze& gate, float sideX) {
        // Three frames inside let the entry be noticed, three more outside let the leaving be
        // noticed; the next Enter then counts as a new one. sideX is the offset in x at which the
        // player ends up: +6 from gate A is inside the passage, +6 from gate B is beyond its far
        // end.
        const glm::vec3 at = gate.transform().position();
        game_->Run("teleport " + At({at.x, at.y + 0.3f, at.z}));
        game_->Run("frames 3");
        game_->Run("teleport " + At({at.x + sideX, at.y + 0.3f, at.z}));
        game_->Run("frames 3");
    }
    bool MonstersShown() {
        // True if at least one existing monster is switched on itself. Each monster's own flag is
        // read, so hiding the passage object alone would not make this false; the monsters have to
        // be switched off too. Empty entries are skipped.
        bool any = false;
        for (int i = 0; i < open_->childCount(); ++i) {
            for (const auto& m : open_->GetChild(i)->GetComponent<game::PointSpawnAnimal>()->listAnimal) {
                if (m) any = any || m->activeSelf();
            }
        }
        return any;
    }
    // Counts existing monsters whether shown or hidden, which tells "none were put out" from "all
    // are hidden".
    int MonsterCount() {
        int n = 0;
        for (int i = 0; i < open_->childCount(); ++i) {
            for (const auto& m : open_->GetChild(i)->GetComponent<game::PointSpawnAnimal>()->listAnimal)
                n += m ? 1 : 0;
        }
        return n;
    }

    // Declared before the game, so the folder is removed only after the game has been destroyed.
    // The raw pointers below own nothing and stay valid only while this world is loaded.
    TempDir dir_;
    std::unique_ptr<HeadlessGame> game_;
    game::TriggerOptimze* a_ = nullptr;
    game::TriggerOptimze* b_ = nullptr;
    engine::GameObject* open_ = nullptr;
};

TEST_F(Gates, ThePassageWaitsHiddenAndGateATwiceShowsThenHidesItWithItsMonsters) {
    EXPECT_FALSE(open_->activeSelf());
    Enter(*a_, 6);  // into the passage
    EXPECT_TRUE(open_->activeSelf());
    // The gate's count goes from 0 to 1 on the first pass, which shows the passage, and back to 0
    // on the second, which hides it.
    EXPECT_EQ(a_->count, 1);
    game_->Run("seconds 1");  // the passage's points put out their groups
    ASSERT_GT(MonsterCount(), 0);
    EXPECT_TRUE(MonstersShown());
    Enter(*a_, -6);  // and out the same way
    EXPECT_FALSE(open_->activeSelf());
    EXPECT_FALSE(MonstersShown());
    EXPECT_EQ(a_->count, 0);
}

TEST_F(Gates, GateAThenGateBHidesThePassageAndResetsBothGates) {
    Enter(*a_, 6);
    EXPECT_TRUE(open_->activeSelf());
    Enter(*b_, 6);  // out through the far end
    EXPECT_FALSE(open_->activeSelf());
    // Gate B ends what gate A began, so A's count has to be reset from the other gate. Left at 1,
    // A would take the next entry for its second pass, the one that hides.
    EXPECT_EQ(a_->count, 0);
    EXPECT_EQ(b_->count, 0);
    EXPECT_FALSE(a_->onceTimeHandle);
    EXPECT_FALSE(b_->onceTimeHandle);
}

// ---------------------------------------------------------------- the data file

TEST(TriggerData, EntriesThatPointOutsideTheirAreaAreErrorsNamingTheAreaAndTheEntry) {
    // Builds a document with one valid area: two blocks, so the indexes 0 and 1 exist, and a
    // trainer and a volume that stay within them. The extra text goes inside the area object after
    // its last field, so it has to be empty or begin with a comma.
    const auto area = [](const std::string& extra) {
        return *engine::Json::Parse(
            R"({"areas": [{"id": 3, "blocks": [{}, {}], "spawnGroups": [{"points": []}],
                "trainers": [{"idBlock": 1}], "triggerBlocks": [{"listIDBlockOpen": [0, 1]}])" +
            extra + "}]}");
    };
    const std::string gate = R"("a": [0, 0, 0], "b": [1, 0, 0], "size": [4, 3, 1], "yaw": 90)";
    // Slot 9 is accepted here while a case below has 10 rejected, which pins the upper limit; -1
    // is accepted as well.
    const std::string point = R"({"position": [2, 0, 2], "slots": [9, -1, -1, -1]})";
    // The plain area and the one with a good gate pair must both pass, so that an error in the
    // cases below comes from what they change.
    EXPECT_EQ(game::CheckTriggerData(area("")), std::nullopt);
    EXPECT_EQ(game::CheckTriggerData(
                  area(R"(, "gates": [{)" + gate + R"(, "levels": [3, 5], "points": [)" + point + "]}]")),
              std::nullopt);
    struct Case {
        std::string json;
        std::string says;
    };
    // In order: levels that run from 6 down to 5, an empty list of points, a slot of 10, a
    // position with two numbers, an unknown field, and an object where a list belongs.
    const Case cases[] = {
        {R"(, "gates": [{)" + gate + R"(, "levels": [6, 5], "points": [)" + point + "]}]",
         "area 3, gate pair 0: \"levels\" must be"},
        {R"(, "gates": [{)" + gate + R"(, "levels": [3, 5], "points": []}])",
         "area 3, gate pair 0: \"points\" must list"},
        {R"(, "gates": [{)" + gate +
             R"(, "levels": [3, 5], "points": [{"position": [2, 0, 2], "slots": [10, -1, -1, -1]}]}])",
         "area 3, gate pair 0: point 0 each slot must be"},
        {R"(, "gates": [{"a": [0, 0], "b": [1, 0, 0], "size": [4, 3, 1], "levels": [3, 5], "points": [)" +
             point + "]}]",
         "area 3, gate pair 0: \"a\" must be three numbers"},
        {R"(, "gates": [{)" + gate + R"(, "levels": [3, 5], "shut": 1, "points": [)" + point + "]}]",
         "area 3, gate pair 0: has an unknown field \"shut\""},
        {R"(, "gates": {"a": 0})", "area 3, \"gates\" must be a list"},
    };
    for (const Case& c : cases) {
        const auto error = game::CheckTriggerData(area(c.json));
        ASSERT_TRUE(error.has_value()) << c.json;
        // Only the beginning of the message is compared: it must name the area and the entry
        // first, while the rest of the wording stays free.
        EXPECT_EQ(error->rfind(c.says, 0), 0u) << *error;
    }
    // With a single block only index 0 exists. The first volume is valid and the second lists
    // block 4, so the message has to point to volume 1.
    const auto badBlock = *engine::Json::Parse(
        R"({"areas": [{"id": 0, "blocks": [{}], "spawnGroups": [], "trainers": [{"idBlock": 0}],
            "triggerBlocks": [{"listIDBlockOpen": [0]}, {"listIDBlockOpen": [0, 4]}]}]})");
    // value_or turns a missing error into an empty string, which fails the comparison instead of
    // reading an empty optional.
    EXPECT_EQ(game::CheckTriggerData(badBlock).value_or("").rfind("area 0, block volume 1:", 0), 0u);
    // The trainer stands on block 2 of an area whose only block is 0.
    const auto badStation = *engine::Json::Parse(
        R"({"areas": [{"id": 0, "blocks": [{}], "spawnGroups": [], "trainers": [{"idBlock": 2}],
            "triggerBlocks": []}]})");
    EXPECT_EQ(game::CheckTriggerData(badStation).value_or("").rfind("area 0, trainer 0:", 0), 0u);
}

}  // namespace
