// Catching in the real game, headless: a spawn point's offer, the player walking into its catch
// volume, the catch panel, the throw with its three shakes and the finish, giving up, and buying
// devices with gems or for an ad. Everything is counted in frames of game time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "camera/camera_follow.h"
#include "camera/catch_object.h"
#include "platform/animation/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/preference_store.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "support/headless_game.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr double kFrame = 1.0 / 60;
const std::string kPanel = "Gameplay/Canvas/CatchAnimalPopup";
const std::string kContent = kPanel + "/Panel/Content";

class Catching : public ::testing::Test {
protected:
    Catching() : game(dir.path()) {
        game.RunToWorld();
        // Two healthy members, so that the team has someone to hide and show again.
        for (int slot = 0; slot < 4; ++slot) {
            const int id = slot < 2 ? kTeam[slot] : -1;
            db().SetIDAnimalInTeam(slot, id);
            if (id >= 0) db().SetCurrentHPAnimal(id, db().ReturnTotalHP(id));
        }
        gm().UpdateAnimalInTeam();
        Frames(2);
    }

    game::GameManager& gm() { return *game::GameManager::Instance; }
    game::Database& db() { return *game::Database::Instance; }
    game::Player& player() { return *gm().player; }
    game::CameraFollow& camera() { return *gm().cameraFollow; }
    engine::Engine& e() { return game.engine(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e().Frame(kFrame);
    }
    void RunSeconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    // Runs frames until `done` holds, at most `limit` seconds; returns the frames run.
    template <class F>
    int RunUntil(F done, double limit) {
        int n = 0;
        while (!done() && n < static_cast<int>(limit / kFrame)) {
            e().Frame(kFrame);
            ++n;
        }
        return n;
    }

    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = e().FindByPath(path);
        if (o == nullptr) throw std::runtime_error("no object at " + path);
        return *o;
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    engine::Button& ButtonAt(const std::string& path) { return *At(path).GetComponent<engine::Button>(); }
    bool Click(const std::string& path) { return game.Run("click " + path).Get("clicked").AsBool(); }
    std::string DeviceCountText() { return At(kContent + "/Count/Text").GetComponent<engine::Text>()->text; }

    // The first point of the area's first group, with its group gone and the catch offer made.
    game::PointSpawnAnimal& Offer() {
        auto& p = *gm().listSpawnArea[0]->GetChild(0)->GetChild(0)->GetComponent<game::PointSpawnAnimal>();
        RunUntil([&] { return !p.listAnimal.empty(); }, 1.0);
        for (const auto& entry : p.listAnimal) {
            if (entry) e().Destroy(*entry);
        }
        RunUntil([&] { return p.isCatch && !p.listAnimal.empty() && p.listAnimal.front(); }, 2.5);
        if (!p.isCatch) throw std::runtime_error("no catch offer came");
        return p;
    }
    game::Animal& Catchable(game::PointSpawnAnimal& p) {
        return *p.listAnimal.front()->GetComponent<game::Animal>();
    }
    engine::GameObject& Trigger(game::PointSpawnAnimal& p) { return *p.gameObject().Find("TriggerCatch"); }

    // Puts the player in the point's catch volume and runs until the volume has noticed.
    void Enter(game::PointSpawnAnimal& p) {
        const glm::vec3 at = p.gameObject().transform().position();
        game.Run("teleport " + std::to_string(at.x) + " " + std::to_string(at.y + 0.1f) + " " +
                 std::to_string(at.z));
        RunUntil([&] { return player().isCatch; }, 0.5);
        if (!player().isCatch) throw std::runtime_error("the catch volume did not notice the player");
    }

    bool TeamShown(std::size_t i) { return gm().myAnimals.at(i)->gameObject().activeSelf(); }

    static constexpr int kTeam[2] = {5, 7};
    TempDir dir;
    HeadlessGame game;
};

TEST_F(Catching, AnOfferedMonsterWaitsStillBehindTheFirstPostWithItsBarsSwappedForTheCatchLabel) {
    game::PointSpawnAnimal& point = Offer();
    ASSERT_EQ(point.listAnimal.size(), 1u);
    game::Animal& monster = Catchable(point);
    EXPECT_EQ(monster.idAnimal, point.idAnimalToCatch);
    EXPECT_EQ(monster.idTeam, 1);
    EXPECT_EQ(monster.status, game::Animal::Status::Catch);
    EXPECT_EQ(monster.pointSpawnAnimal.get(), &point);
    EXPECT_TRUE(Trigger(point).activeSelf());

    // Turned to 180 degrees and 2 units back from post 0, which is 2 units toward +z.
    const glm::vec3 post = point.gameObject().GetChild(0)->transform().position();
    const glm::vec3 at = monster.transform().position();
    EXPECT_NEAR(at.x, post.x, 0.05f);
    EXPECT_NEAR(at.z, post.z + 2.0f, 0.05f);
    EXPECT_NEAR(monster.transform().eulerAngles().y, 180.0f, 0.5f);

    // The panel's bars and labels are hidden; only the catch label shows.
    engine::GameObject& panel = *monster.gameObject().Find("Canvas")->GetChild(0);
    int shown = 0;
    for (int i = 0; i < panel.childCount(); ++i) shown += panel.GetChild(i)->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    engine::GameObject& label = *panel.GetChild(panel.childCount() - 1);
    EXPECT_EQ(label.Find("Label")->GetComponent<engine::Text>()->text, "CATCH ME!");

    // It stays put and out of any fight for longer than the player's enemy checks take.
    game.Run("teleport " + std::to_string(at.x + 3) + " " + std::to_string(at.y) + " " +
             std::to_string(at.z + 4));
    RunSeconds(2.5);
    EXPECT_FALSE(player().isInBattle) << "a monster being caught never counts as near";
    // (It only settles onto the ground.)
    const glm::vec3 now = monster.transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(now.x - at.x, now.z - at.z)), 0.0f, 0.01f);
}

TEST_F(Catching, ThrowingRecordsTheCatchAtOnceShakesThreeTimesAndGivesThePlayBack) {
    game::PointSpawnAnimal& point = Offer();
    game::Animal& monster = Catchable(point);
    const int kind = monster.idAnimal;
    const engine::ObjectRef monsterObject = &monster.gameObject();
    engine::Text& caughtLabel = *gm().missionUI->GetChild(0)->GetChild(1)->GetComponent<engine::Text>();
    const std::string caughtBefore = caughtLabel.text;

    // Walking in: the player stops facing the first post, the team hides, the camera closes up and
    // the volume hides itself.
    Enter(point);
    EXPECT_EQ(player().animalCatch.get(), &monster);
    const glm::vec3 toPost =
        point.gameObject().GetChild(0)->transform().position() - player().transform().position();
    const glm::vec3 facing = player().transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(toPost.x, toPost.z)),
                       glm::normalize(glm::vec2(facing.x, facing.z))),
              0.999f);
    EXPECT_FALSE(TeamShown(0));
    EXPECT_FALSE(TeamShown(1));
    EXPECT_TRUE(camera().isCatch);
    EXPECT_EQ(gm().pointSpawnAnimalHandle.get(), &point);
    EXPECT_FALSE(Trigger(point).activeSelf());

    // The panel opens once the player has stood there for more than a second (the entry frame counts).
    const int framesToPanel = 1 + RunUntil([&] { return Shown(kPanel); }, 2.0);
    EXPECT_GE(framesToPanel, 60);
    EXPECT_LE(framesToPanel, 61);
    EXPECT_EQ(DeviceCountText(), "5") << "a new profile owns five devices";
    EXPECT_TRUE(ButtonAt(kContent + "/ButtonCatch").interactable);

    // The throw: recorded before any animation, one device fewer, the device above the monster.
    ASSERT_TRUE(Click(kContent + "/ButtonCatch"));
    EXPECT_EQ(e().prefs().ReadText("Animal" + std::to_string(kind) + "IsCatched"), "OK");
    EXPECT_EQ(e().prefs().ReadInt("CatchObject"), 4);
    EXPECT_NE(caughtLabel.text, caughtBefore) << "the area's caught-kinds counter moved on";
    ASSERT_TRUE(gm().catchObjectHandle);
    engine::GameObject& device = *gm().catchObjectHandle;
    auto& thrown = *device.GetComponent<game::CatchObject>();
    EXPECT_EQ(thrown.animalCatch.get(), &monster.gameObject());
    EXPECT_NEAR(device.transform().position().x, monster.transform().position().x, 1e-4f);
    EXPECT_FLOAT_EQ(device.transform().position().y, 1.5f);
    EXPECT_NEAR(device.transform().position().z, monster.transform().position().z, 1e-4f);
    Frames(2);
    EXPECT_FALSE(Shown(kPanel)) << "the panel closes after the throw";

    // The device's own flight calls Catch() when it arrives: the monster goes out of sight.
    bool monsterShownInFlight = true;
    const int flight = RunUntil(
        [&] {
            monsterShownInFlight =
                monsterShownInFlight && (thrown.isStartShake || monsterObject->activeSelf());
            return thrown.isStartShake;
        },
        3.0);
    ASSERT_TRUE(thrown.isStartShake) << "the throw animation never reached the monster";
    EXPECT_GT(flight, 30) << "the device flies for a moment first";
    EXPECT_TRUE(monsterShownInFlight);
    EXPECT_FALSE(monsterObject->activeSelf());
    EXPECT_TRUE(thrown.effectCatch->activeSelf());

    // Three shakes 1.5 s apart after 2 s, then the finish at 6.5 s and normal play 1.75 s later.
    const double caughtAt = e().time().time();
    auto& animator = *device.GetComponent<engine::Animator>();
    std::vector<double> shakes;
    double finishAt = -1;
    bool wasShaking = false;
    RunUntil(
        [&] {
            const bool shaking = animator.IsInState("Shake");
            if (shaking && !wasShaking) shakes.push_back(e().time().time() - caughtAt);
            wasShaking = shaking;
            if (finishAt < 0 && thrown.effectFinish->activeSelf()) finishAt = e().time().time() - caughtAt;
            return !player().isCatch;
        },
        12.0);
    ASSERT_EQ(shakes.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(shakes[static_cast<std::size_t>(i)], 2.0 + 1.5 * i, 0.05) << "shake " << i;
    EXPECT_NEAR(finishAt, 6.5, 0.05);
    EXPECT_NEAR(e().time().time() - caughtAt, 6.5 + 0.75 + 1.0, 0.08);
    EXPECT_TRUE(point.isCancelCatch) << "the spawn point is told the episode is over";

    EXPECT_FALSE(camera().isCatch);
    EXPECT_TRUE(TeamShown(0));
    EXPECT_TRUE(TeamShown(1));
    Frames(1);
    EXPECT_FALSE(monsterObject) << "the caught monster is removed";
    ASSERT_TRUE(gm().catchObjectHandle) << "the device stays, shrunk into the ground";
    EXPECT_NEAR(device.transform().localScale.x, 0.0f, 1e-5f);
    EXPECT_NEAR(device.transform().position().y, 0.0f, 1e-5f);

    RunSeconds(1.2);
    EXPECT_TRUE(point.isWaitingToSpawn) << "a caught kind is not offered again";
    EXPECT_FALSE(point.isCatch);
}

TEST_F(Catching, CancellingRemovesTheMonsterEndsTheOfferAndLeavesTheFallenHidden) {
    game::PointSpawnAnimal& point = Offer();
    const engine::ObjectRef monster = &Catchable(point).gameObject();
    const int kind = Catchable(point).idAnimal;
    Enter(point);
    RunUntil([&] { return Shown(kPanel); }, 2.0);
    ASSERT_TRUE(Shown(kPanel));
    gm().myAnimals[1]->isDeath = true;  // fell while hidden

    ASSERT_TRUE(Click(kContent + "/ButtonCancel"));
    EXPECT_FALSE(player().isCatch);
    EXPECT_FALSE(camera().isCatch);
    EXPECT_TRUE(point.isCancelCatch);
    EXPECT_TRUE(TeamShown(0));
    EXPECT_FALSE(TeamShown(1)) << "a fallen member stays out of sight";
    Frames(2);
    EXPECT_FALSE(monster);
    EXPECT_FALSE(Shown(kPanel)) << "the cancel control closes the panel too";
    EXPECT_EQ(e().prefs().ReadText("Animal" + std::to_string(kind) + "IsCatched"), "");
    EXPECT_EQ(e().prefs().ReadInt("CatchObject"), 5);

    RunSeconds(1.2);
    EXPECT_TRUE(point.isWaitingToSpawn) << "the offer is over";
    EXPECT_FALSE(Trigger(point).activeSelf());
}

TEST_F(Catching, ADeviceCostsTenGemsUnlessAnAdPaysForIt) {
    game.Run("call GameManager.ShowCatchAnimalPopup");
    Frames(1);
    struct Case {
        int gems;
        bool forAd;
        int devicesAfter;
        int gemsAfter;
        bool notice;
    };
    const Case cases[] = {
        {10, false, 1, 0, true},   // exactly the price
        {25, false, 1, 15, true},  //
        {9, false, 0, 9, false},   // too few: nothing at all
        {0, true, 1, 0, false},    // a watched ad: free, whatever the gems
        {9, true, 1, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gems " + std::to_string(c.gems) + (c.forAd ? " with an ad" : ""));
        db().SetGem(c.gems);
        db().SetNumberCatchObject(0);
        gm().isForAdReward = c.forAd;
        const int noticesBefore = gm().listGemReceiveUI->childCount();
        game.Run("call GameManager.BuyCatchAnimalObject");
        EXPECT_EQ(db().ReturnNumberCatchObject(), c.devicesAfter);
        EXPECT_EQ(db().ReturnGem(), c.gemsAfter);
        EXPECT_FALSE(gm().isForAdReward);
        EXPECT_EQ(gm().listGemReceiveUI->childCount(), noticesBefore + (c.notice ? 1 : 0));
        if (c.devicesAfter == 1) {
            EXPECT_EQ(DeviceCountText(), "1") << "the panel refreshes after a buy";
        }
    }
}

TEST_F(Catching, WatchingAnAdForADeviceRecordsItsRewardAndTheBuyThatFollowsIsFree) {
    game.Run("call GameManager.ShowCatchAnimalPopup");
    Frames(1);
    db().SetGem(3);
    EXPECT_FALSE(Click(kContent + "/ButtonWatchAd")) << "no rewarded ad is ready yet";
    game.Run("ad load");
    Frames(15);  // the readiness check runs five times a second
    ASSERT_TRUE(Click(kContent + "/ButtonWatchAd"));
    EXPECT_TRUE(gm().isForAdReward);
    EXPECT_EQ(e().prefs().ReadInt("VideoAdRewarded"), 1);
    EXPECT_EQ(db().ReturnNumberCatchObject(), 5) << "the ad grants the device only when it pays out";

    game.Run("call GameManager.BuyCatchAnimalObject");  // what the ad's payout calls
    EXPECT_EQ(db().ReturnNumberCatchObject(), 6);
    EXPECT_EQ(db().ReturnGem(), 3);
    EXPECT_FALSE(gm().isForAdReward);
}

TEST_F(Catching, ThePanelsButtonsFollowTheDevicesAndGemsOwned) {
    db().SetNumberCatchObject(0);
    db().SetGem(9);
    game.Run("call GameManager.ShowCatchAnimalPopup");
    Frames(1);
    EXPECT_EQ(DeviceCountText(), "0");
    EXPECT_FALSE(ButtonAt(kContent + "/ButtonCatch").interactable);
    EXPECT_FALSE(ButtonAt(kContent + "/ButtonBuy").interactable);
    EXPECT_FALSE(Click(kContent + "/ButtonCatch"));
    EXPECT_FALSE(Click(kContent + "/ButtonBuy"));
    EXPECT_FALSE(gm().catchObjectHandle) << "no device without one owned";
    EXPECT_EQ(db().ReturnGem(), 9);

    // With the price in hand the buy button works, and the device bought makes the throw possible.
    db().SetGem(10);
    game.Run("call PopupCatchAnimal.UpdateUI");
    ASSERT_TRUE(Click(kContent + "/ButtonBuy"));
    EXPECT_EQ(DeviceCountText(), "1");
    EXPECT_TRUE(ButtonAt(kContent + "/ButtonCatch").interactable);
    EXPECT_FALSE(ButtonAt(kContent + "/ButtonBuy").interactable) << "no gems left";
}

TEST_F(Catching, TheCatchVolumeAnswersOnlyThePlayerAndOnlyOnce) {
    game::PointSpawnAnimal& point = Offer();
    // A wild monster wandering through does not start a catch.
    const glm::vec3 at = point.gameObject().transform().position();
    game::Animal* wild = nullptr;
    for (game::Animal* a : e().FindObjectsOfType<game::Animal>()) {
        if (a->idTeam != 0 && a->status != game::Animal::Status::Catch) wild = a;
    }
    ASSERT_NE(wild, nullptr);
    wild->transform().SetPosition(at + glm::vec3(0, 0.5f, 0));
    Frames(3);
    EXPECT_FALSE(player().isCatch);
    EXPECT_TRUE(Trigger(point).activeSelf());

    Enter(point);
    EXPECT_FALSE(Trigger(point).activeSelf());
    // Out and back in: the hidden volume cannot fire again until the point shows it.
    game.Run("call GameManager.CancelCatchAnimal");
    game.Run("teleport " + std::to_string(at.x + 20) + " " + std::to_string(at.y) + " " +
             std::to_string(at.z));
    Frames(3);
    game.Run("teleport " + std::to_string(at.x) + " " + std::to_string(at.y + 0.1f) + " " +
             std::to_string(at.z));
    Frames(5);
    EXPECT_FALSE(player().isCatch);
}

// The throw is heard as the device leaves the hand, and every shake rattles.
TEST_F(Catching, TheThrowIsHeardAndEachOfTheThreeShakesRattles) {
    game::PointSpawnAnimal& point = Offer();
    Enter(point);
    RunUntil([&] { return Shown(kPanel); }, 2.0);
    const auto& played = static_cast<engine::SilentAudioDevice&>(e().audio()).played();
    const auto count = [&](const char* clip, std::size_t from) {
        int n = 0;
        for (std::size_t i = from; i < played.size(); ++i) n += played[i].clip == clip ? 1 : 0;
        return n;
    };
    const std::size_t before = played.size();
    ASSERT_TRUE(Click(kContent + "/ButtonCatch"));
    EXPECT_EQ(count("jump", before), 1) << "the toss";
    EXPECT_EQ(count("catch_shake", before), 0) << "no rattle before the device arrives";
    RunUntil([&] { return count("catch_shake", before) == 3; }, 12.0);
    EXPECT_EQ(count("catch_shake", before), 3);
    RunSeconds(4);
    EXPECT_EQ(count("catch_shake", before), 3) << "three shakes, three rattles";
}

}  // namespace
