// The areas in the running game: checkpoints that hold the way back and heal the team, the return from
// the stadium, the map view and its panning, and the area panel from which the player travels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "platform/object.h"
#include "platform/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/database.h"
#include "support/headless_game.h"
#include "support/world_starts.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/popup_area.h"

namespace {

using game::GameManager;
using testing_support::HeadlessGame;
using testing_support::RunUntilAreaLoaded;
using testing_support::StartWithATeam;
using testing_support::TempDir;

// These are paths as the runner's commands take them. The number after the hash sign stands in for
// the object's name, so a change in the order of Gameplay's children breaks all three constants
// together.
constexpr const char* kMapCamera = "Gameplay/#4";  // "Map Camera": the runner's paths take no spaces
constexpr const char* kMapCanvas = "Gameplay/#4/MapCanvas";
constexpr const char* kMapPanelBody = "Gameplay/#4/MapCanvas/AreaPopup/Panel/Frame/Body";

// Builds the stored key of one checkpoint from two indexes that count from 0, so checkpoint 2 of
// the second area is "Area1Checkpoint2". The tests below expect "OK" under the active checkpoint's
// key and an empty text under the others.
std::string Key(int area, int checkpoint) {
    return "Area" + std::to_string(area) + "Checkpoint" + std::to_string(checkpoint);
}

// Finds a checkpoint by its place among the area's children: checkpoint 0 is child 5 and
// checkpoint 3 is child 8. A child inserted before them shifts the result without any error, so
// the offset must follow the scene.
engine::GameObject& CheckpointOf(int area, int k) {
    return *GameManager::Instance->listNPCAndCheckpointArea[static_cast<std::size_t>(area)]->GetChild(k + 5);
}

// Goes through GameManager::Instance at each call and keeps no reference, so it can be used again
// after an area change has replaced the world.
glm::vec3 PlayerPosition() {
    return GameManager::Instance->player->transform().position();
}

// Into the world, and past its fade-in: a fade to black started while the fade-in still runs
// fights it frame by frame and never finishes.
void RunToClearWorld(HeadlessGame& game) {
    game.RunToWorld();
    game.Run("seconds 1.6");
}

// A member down as a defeat leaves it: no hit points, marked fallen, hidden.
void Faint(game::Animal& member) {
    // The fields are set directly and no battle runs, which gives a later heal three separate
    // things to undo: the hit points, the fallen mark and the inactive object.
    member.hp = 0;
    member.isDeath = true;
    member.gameObject().SetActive(false);
}

// Two kinds of damage are set up, one member fallen and one standing with a single hit point,
// because the touch has to revive the first and only refill the second.
TEST(Checkpoints, TouchingCheckpointTwoOfTheSecondAreaMakesItTheOnlyActiveOneAndHealsTheTeam) {
    TempDir dir;
    HeadlessGame game(dir.path(), 5);
    StartWithATeam(game);
    game.Run("pref set text Area1Unlock OK");
    game.Run("call GameManager.MoveToArea 1");
    ASSERT_TRUE(RunUntilAreaLoaded(game, 1));
    game.Run("seconds 1");
    GameManager& gm = *GameManager::Instance;
    // An assertion rather than an expectation, since the next two lines index members 0 and 1.
    ASSERT_EQ(gm.myAnimals.size(), 2u);
    game::Animal& fallen = *gm.myAnimals[1];
    game::Animal& hurt = *gm.myAnimals[0];
    Faint(fallen);
    hurt.hp = 1;

    // The world position is needed because teleport takes world coordinates. The player is set
    // down 0.2 above the checkpoint's own height.
    const glm::vec3 at = CheckpointOf(1, 2).transform().position();
    game.Run("teleport " + std::to_string(at.x) + " " + std::to_string(at.y + 0.2f) + " " +
             std::to_string(at.z));
    game.Run("frames 3");

    for (int k = 0; k < 4; ++k) {
        // The loop covers the checkpoints that must be off as well: the four keys have to read "",
        // "", "OK", "", and child 1 of each checkpoint, its marker, has to agree with the key.
        EXPECT_EQ(game.prefs().ReadText(Key(1, k)), k == 2 ? "OK" : "") << k;
        EXPECT_EQ(CheckpointOf(1, k).GetChild(1)->activeSelf(), k == 2) << "marker " << k;
    }
    const game::Database& db = *game::Database::Instance;
    for (game::Animal* member : {&hurt, &fallen}) {
        EXPECT_EQ(member->hp, db.ReturnTotalHP(member->idAnimal));
        // The healed value must reach the store too, under a key made from the animal's id and not
        // from its place in the team.
        EXPECT_EQ(game.prefs().ReadInt("Animal" + std::to_string(member->idAnimal) + "CurrentHP"),
                  member->hp);
    }
    EXPECT_FALSE(fallen.isDeath);
    EXPECT_TRUE(fallen.gameObject().activeInHierarchy()) << "the fallen member stands up again";
    EXPECT_EQ(fallen.status, game::Animal::Status::Idle);
    // Revived beside the player, but never on top of it.
    const glm::vec3 offset = fallen.transform().position() - PlayerPosition();
    // Frames have run since the touch, so 0.3 of slack is allowed on each side: x may lie 1.2 to
    // 3.8 from the player and z 1.2 to 4.3. The FullHP test below measures right after its call
    // and allows only 0.001.
    EXPECT_GE(std::abs(offset.x), 1.5f - 0.3f);
    EXPECT_GE(std::abs(offset.z), 1.5f - 0.3f);
    EXPECT_LE(std::abs(offset.x), 3.5f + 0.3f);
    EXPECT_LE(std::abs(offset.z), 4.0f + 0.3f);
}

TEST(Checkpoints, EveryAreaChangeAlsoToTheSameAreaStartsAllSixAreasAtTheirFirstCheckpoint) {
    TempDir dir;
    HeadlessGame game(dir.path());
    RunToClearWorld(game);
    // Every area starts in the opposite of the expected state, with the first checkpoint off and
    // the last one on. An area that the change skipped would therefore show up.
    for (int a = 0; a < 6; ++a) {
        game.prefs().WriteText(Key(a, 0), "");
        game.prefs().WriteText(Key(a, 3), "OK");
    }
    // Area 0 is already the current one, so this is the change to the same area.
    game.Run("call GameManager.MoveToArea 0");
    EXPECT_TRUE(GameManager::Instance->isChangingArea) << "the respawn keeps out of the way";
    // The keys are read before any further frame is requested, so the reset has to happen within
    // the call itself and not during the reload. A failure prints the two indexes side by side:
    // "23" is area 2, checkpoint 3.
    for (int a = 0; a < 6; ++a) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(game.prefs().ReadText(Key(a, k)), k == 0 ? "OK" : "") << a << k;
    }
    ASSERT_TRUE(RunUntilAreaLoaded(game, 0));
    // The reloaded world puts the player one unit short of checkpoint 0, facing back.
    const glm::vec3 want = CheckpointOf(0, 0).transform().position() + glm::vec3(0, 0, -1);
    // Only x and z are compared; the player's height is left out.
    EXPECT_NEAR(PlayerPosition().x, want.x, 0.05f);
    EXPECT_NEAR(PlayerPosition().z, want.z, 0.05f);
    EXPECT_TRUE(CheckpointOf(0, 0).GetChild(1)->activeSelf());
    EXPECT_FALSE(CheckpointOf(0, 3).GetChild(1)->activeSelf());
}

TEST(Checkpoints, BackFromTheStadiumThePlayerStandsTwoUnitsBehindWhereItLeftFacingBack) {
    TempDir dir;
    HeadlessGame game(dir.path());
    RunToClearWorld(game);
    // These keys stand in for a visit to the stadium: the flag says the player is coming back, and
    // the three numbers are where it stood on leaving.
    game.prefs().WriteText("IsInStadium", "OK");
    game.prefs().WriteFloat("CharPosX", 12.5f);
    game.prefs().WriteFloat("CharPosY", 3.0f);
    game.prefs().WriteFloat("CharPosZ", -8.0f);
    game.prefs().WriteText(Key(0, 2), "OK");  // would place it elsewhere if it were used
    game.Run("call GameManager.ButtonReturnHome");
    // Waits for the frame on which the old area's object is gone. The limit of 200 frames keeps a
    // change that never happens from hanging the test.
    for (int i = 0; i < 200 && game.engine().FindObjectByName("Area1") != nullptr; ++i) game.Run("frames 1");
    game.Run("frames 1");  // the new world's start-up
    const engine::Json player = game.Run("player");
    EXPECT_NEAR(player.Get("position")[0].AsDouble(), 12.5, 1e-3);
    EXPECT_NEAR(player.Get("position")[1].AsDouble(), 3.0, 0.1);
    // Two units behind the stored place along z: -8 - 2 = -10, while x stays at 12.5.
    EXPECT_NEAR(player.Get("position")[2].AsDouble(), -10.0, 1e-3);
    // Adding 360 before the remainder folds both forms of the half turn together: -180 gives 180,
    // and 180 gives 540, then 180.
    EXPECT_NEAR(std::fmod(player.Get("yaw").AsDouble() + 360.0, 360.0), 180.0, 1e-2);
    // The flag is used up by the return, so it marks a single arrival.
    EXPECT_EQ(game.prefs().ReadText("IsInStadium"), "");
}

TEST(MapView, RisesAboveThePlayerInOneSecondInPlaceOfTheNormalViewAndCloses) {
    TempDir dir;
    HeadlessGame game(dir.path());
    RunToClearWorld(game);
    GameManager& gm = *GameManager::Instance;
    const glm::vec3 player = PlayerPosition();

    EXPECT_TRUE(game.Run("click Gameplay/Canvas/SideButtons/ButtonMap").Get("clicked").AsBool());
    // This is a reference to the live transform, so each later read of the position shows the
    // camera where it is at that moment.
    engine::Transform& camera = gm.cameraForMap->transform();
    EXPECT_TRUE(gm.cameraForMap->activeInHierarchy());
    EXPECT_FALSE(gm.mainCanvas->activeSelf());
    EXPECT_FALSE(gm.cameraFollow->gameObject().activeSelf());
    EXPECT_FALSE(game.engine().renderSettings().fog);
    // The camera climbs to 250 units, so the shadow distance has to be larger than that to reach
    // the ground below it; closing the map brings it back to 70.
    EXPECT_EQ(game.engine().renderSettings().shadowDistance, 350.0f);
    EXPECT_NEAR(camera.position().x, player.x, 1e-3);
    EXPECT_NEAR(camera.position().z, player.z, 1e-3);
    EXPECT_EQ(camera.position().y, 0.0f) << "it starts from the ground";

    game.Run("frames 6");  // five physics steps: well under way, far from the top
    const float early = camera.position().y;
    // The bounds are wide on purpose: they only show that the rise is gradual, neither stuck at 0
    // nor already at the top.
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 200.0f);
    game.Run("seconds 1.1");
    EXPECT_NEAR(camera.position().y, 250.0f, 0.5f);

    EXPECT_TRUE(game.Run("click Gameplay/#4/MapCanvas/TopBar/ButtonCloseMap").Get("clicked").AsBool());
    EXPECT_FALSE(gm.cameraForMap->activeSelf());
    EXPECT_TRUE(gm.mainCanvas->activeSelf());
    EXPECT_TRUE(gm.cameraFollow->gameObject().activeSelf());
    EXPECT_EQ(game.engine().renderSettings().shadowDistance, 70.0f);
}

TEST(MapView, PansWhileItsArrowsAreHeldAndLeftAndRightTogetherCancelOut) {
    TempDir dir;
    HeadlessGame game(dir.path());
    RunToClearWorld(game);
    game.Run("click Gameplay/Canvas/SideButtons/ButtonMap");
    // The rise takes one second, so panning starts from a camera that has settled at its full
    // height, which the last check relies on.
    game.Run("seconds 1.1");
    engine::Transform& camera = GameManager::Instance->cameraForMap->transform();
    const std::string pad = std::string(kMapCanvas) + "/";

    // A copy, unlike the reference above it, so it keeps the old position while the camera moves.
    glm::vec3 before = camera.position();
    game.Run("press " + pad + "ButtonMoveLeft");
    game.Run("press " + pad + "ButtonMoveRight");
    game.Run("frames 30");
    EXPECT_EQ(camera.position().x, before.x) << "opposite arrows cancel out";
    EXPECT_EQ(camera.position().z, before.z);

    // The left arrow has not been released, so letting go of the right one is enough to start the
    // movement.
    game.Run("release " + pad + "ButtonMoveRight");
    game.Run("frames 30");
    // Thirty frames are half a second, so the camera covers 150 * 0.5 = 75 units.
    EXPECT_NEAR(camera.position().x, before.x - 150.0f * 0.5f, 0.5f) << "150 units a second to the left";
    game.Run("release " + pad + "ButtonMoveLeft");
    before = camera.position();
    game.Run("frames 30");
    EXPECT_EQ(camera.position().x, before.x) << "let go, it stands";

    // Up is towards positive z. Sixty frames are one second and 150 units, and the same time with
    // the down arrow has to lead back to the start.
    game.Run("press " + pad + "ButtonMoveUp");
    game.Run("frames 60");
    game.Run("release " + pad + "ButtonMoveUp");
    EXPECT_NEAR(camera.position().z, before.z + 150.0f, 0.5f);
    game.Run("press " + pad + "ButtonMoveDown");
    game.Run("frames 60");
    game.Run("release " + pad + "ButtonMoveDown");
    EXPECT_NEAR(camera.position().z, before.z, 0.5f);
    EXPECT_NEAR(camera.position().y, 250.0f, 0.5f) << "panning keeps the height";
}

TEST(AreaPanel, ShowsLockedAreasGreyWithTheirLockIgnoresTheirClicksAndTravelsToAnUnlockedOne) {
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithATeam(game);
    game.Run("pref set text Area1Unlock OK");
    game.Run("click Gameplay/Canvas/SideButtons/ButtonMap");
    EXPECT_TRUE(game.Run("click Gameplay/#4/MapCanvas/ButtonAreas").Get("clicked").AsBool());
    engine::GameObject& body = *game.engine().FindByPath(kMapPanelBody);
    ASSERT_TRUE(body.activeInHierarchy());
    auto& panel =
        *game.engine().FindByPath("Gameplay/#4/MapCanvas/AreaPopup")->GetComponent<game::PopupArea>();
    const std::string selected = GameManager::Instance->bgSelectedArea;
    const std::string normal = GameManager::Instance->bgNormalArea;
    // If both sprites were the same, the background checks below would pass whichever area was
    // selected.
    ASSERT_NE(selected, normal);

    // The area buttons begin at child 4 of the panel's body. Indexes count from 0 but object names
    // from 1, so areaButton(1) is the object "Area2".
    auto areaButton = [&](int i) -> engine::GameObject& { return *body.GetChild(i + 4); };
    auto background = [&](int i) { return areaButton(i).GetComponent<engine::Image>()->sprite; };
    auto picture = [&](int i) {
        return areaButton(i).GetChild(0)->GetChild(0)->GetComponent<engine::Image>()->color;
    };
    EXPECT_EQ(panel.currentIDArea, 0);
    for (int i = 0; i < 6; ++i) {
        // Only areas 0 and 1 are open: the test unlocked area 1 and wrote nothing for area 0.
        const bool unlocked = i <= 1;
        EXPECT_EQ(background(i), i == 0 ? selected : normal) << i;
        EXPECT_EQ(areaButton(i).GetComponent<engine::Button>()->interactable, unlocked) << i;
        EXPECT_EQ(areaButton(i).GetChild(1)->activeSelf(), !unlocked) << "lock of " << i;
        EXPECT_EQ(picture(i), unlocked ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.5f, 0.5f, 0.5f, 1)) << i;
    }

    const std::string buttons = std::string(kMapPanelBody) + "/";
    EXPECT_FALSE(game.Run("click " + buttons + "Area3").Get("clicked").AsBool());
    EXPECT_EQ(panel.currentIDArea, 0) << "a locked area cannot be chosen";
    // "Area3" is index 2; its background has to stay as it was, just like the chosen id.
    EXPECT_EQ(background(2), normal);

    EXPECT_TRUE(game.Run("click " + buttons + "Area2").Get("clicked").AsBool());
    EXPECT_EQ(panel.currentIDArea, 1);
    EXPECT_EQ(background(1), selected);
    EXPECT_EQ(background(0), normal);

    game.Run("click " + buttons + "ButtonTravel");
    // The destination is stored as soon as travel is pressed, before the new area has loaded.
    EXPECT_EQ(game.prefs().ReadInt("AreaID"), 1);
    EXPECT_TRUE(GameManager::Instance->player->isStop);
    EXPECT_TRUE(GameManager::Instance->mainCanvas->activeSelf()) << "the map gives way to the fade";
    EXPECT_FALSE(GameManager::Instance->cameraForMap->activeSelf());
    ASSERT_TRUE(RunUntilAreaLoaded(game, 1));
    // The object of area 0 is named "Area1", so its absence shows that the area left behind is
    // gone.
    EXPECT_EQ(game.engine().FindObjectByName("Area1"), nullptr);
    const glm::vec3 want = CheckpointOf(1, 0).transform().position() + glm::vec3(0, 0, -1);
    EXPECT_NEAR(PlayerPosition().x, want.x, 0.05f);
    EXPECT_NEAR(PlayerPosition().z, want.z, 0.05f);
    EXPECT_EQ(GameManager::Instance->myAnimals.size(), 2u) << "the team travels along";
}

TEST(AreaPanel, ClosingAPanelTheBoatDidNotOpenChangesNothingAndTheOnlineNoticeSaysComingSoon) {
    TempDir dir;
    HeadlessGame game(dir.path());
    StartWithATeam(game);
    GameManager& gm = *GameManager::Instance;
    // Opens the panel by a direct call, without the boat, so closing it must not touch the
    // player's boat state. This panel hangs under the main canvas, not under the map's.
    game.Run("call GameManager.ShowAreaPopup");
    game.Run("seconds 0.5");
    game.Run("click Gameplay/Canvas/AreaPopup/Panel/Frame/Body/ButtonClose");
    game.Run("seconds 0.2");
    EXPECT_FALSE(gm.areaPopup->activeSelf());
    EXPECT_FALSE(gm.player->isFaceToBoat);
    EXPECT_TRUE(gm.mainCanvas->activeSelf());

    // The online button at the top of the side buttons answers with the notice.
    EXPECT_TRUE(game.Run("click Gameplay/Canvas/SideButtons/ButtonOnline").Get("clicked").AsBool());
    EXPECT_TRUE(gm.notificationText->activeSelf());
    EXPECT_EQ(game.Run("get Gameplay/Canvas/NotificationText/Panel/Title").Get("text").AsString(),
              "ONLINE MODE");
    EXPECT_EQ(game.Run("get Gameplay/Canvas/NotificationText/Panel/Content").Get("text").AsString(),
              "\"COMING SOON!\"")
        << "the notice quotes its content";
}

TEST(FullHP, AWatchedAdHealsTheTeamAndTheRequestRecordsItsSelector) {
    TempDir dir;
    HeadlessGame game(dir.path(), 9);
    StartWithATeam(game);
    game.Run("call GameManager.WatchAdToFullHP");
    // The request stores 2 here. The healing itself is exercised below by calling FullHP directly.
    EXPECT_EQ(game.prefs().ReadInt("VideoAdRewarded"), 2);

    GameManager& gm = *GameManager::Instance;
    // Revived members land outside the 1.5-unit square around the player, over many draws.
    for (int round = 0; round < 40; ++round) {
        // Everyone is put down again in each round, so that each call has to revive and place the
        // whole team anew.
        for (const auto& member : gm.myAnimals) Faint(*member);
        game.Run("call GameManager.FullHP");
        for (const auto& member : gm.myAnimals) {
            ASSERT_FALSE(member->isDeath);
            const glm::vec3 offset = member->transform().position() - PlayerPosition();
            // Both axes must hold by themselves, which is stricter than being outside the square:
            // an offset of 2 in x and 0.5 in z would fail.
            EXPECT_GE(std::abs(offset.x), 1.5f - 1e-3f) << round;
            EXPECT_GE(std::abs(offset.z), 1.5f - 1e-3f) << round;
        }
    }
}

}  // namespace
