// The ad manager's reward dispatch in a tiny scene: stand-ins take the place of the operations the
// selectors reach, so that every row of the table, its arguments and its target are seen, whatever
// the panels behind them do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/ads/scripted_ad_network.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "support/temp_dir.h"
#include "world/game_manager.h"

namespace {

using engine::RewardedAdEvent;
using game::AdManager;
using game::GameManager;

constexpr double kFrame = 1.0 / 60;

// The engine holds the StandIn components, so they reach the running test's list through this
// pointer. SetUp aims it at the fixture's `calls` and TearDown clears it; an operation run outside
// that span would dereference null.
std::vector<std::string>* gCalls = nullptr;

// Writes down each call it takes as "Operation(args)@object".
class StandIn : public engine::BehaviourOf<StandIn> {
public:
    static constexpr const char* kTypeName = "StandIn";
    void BuyToUnlockBridge(int idArea, int idBridge) {
        Note("BuyToUnlockBridge(" + std::to_string(idArea) + "," + std::to_string(idBridge) + ")");
    }
    void BuyCatchAnimalObject() { Note("BuyCatchAnimalObject()"); }
    void FullHP() { Note("FullHP()"); }
    void X2Claim() { Note("X2Claim()"); }
    void BuyCharacter(int id) { Note("BuyCharacter(" + std::to_string(id) + ")"); }
    void ButtonEvolveAnimal(int id) { Note("ButtonEvolveAnimal(" + std::to_string(id) + ")"); }
    void BuyToUnlockRune(int type) { Note("BuyToUnlockRune(" + std::to_string(type) + ")"); }
    void BuyToUpgradeRune(int type) { Note("BuyToUpgradeRune(" + std::to_string(type) + ")"); }

private:
    // The object's name is added so that a test can tell the right operation on the wrong object
    // apart: "BuyCharacter(17)@CharacterPanel" differs from the same call on the controller.
    void Note(const std::string& call) { gCalls->push_back(call + "@" + gameObject().name()); }
};

// Gives each test a fresh engine with a scripted ad network, a preference store in a temporary
// directory and a list of recorded calls. A test calls Build first, writes the selector and its
// arguments as preferences, raises ad events, then runs frames until the payout is due and
// compares `calls`.
class RewardDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = &calls;
        e.log().SetEcho(false);
        e.SetPreferenceStore(engine::PreferenceStore::Open(dir.path(), e.log()));
        auto scripted = std::make_shared<engine::ScriptedAdNetwork>();
        // The raw pointer is taken before the move, which leaves `scripted` empty. The engine
        // holds the network from then on, so `network` is valid only as long as `e` is.
        network = scripted.get();
        e.SetService<engine::AdNetwork>(std::move(scripted));
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the static pointer is
        // cleared while the object it names still exists and the next test does not inherit it.
        GameManager::Instance = nullptr;
        gCalls = nullptr;
    }

    // The stand-ins under the operations' names, except `missing`; the controller (never woken: only
    // its panel references matter) and its two panels; the manager with its first ad loaded.
    void Build(const std::string& missing = "") {
        // The operations are grouped by signature, because one table can hold only one type of
        // member function pointer. BuyToUnlockBridge takes two numbers, fits neither table and is
        // bound by itself below.
        const std::vector<std::pair<std::string, void (StandIn::*)()>> plain = {
            {"GameManager.BuyCatchAnimalObject", &StandIn::BuyCatchAnimalObject},
            {"GameManager.FullHP", &StandIn::FullHP},
            {"GameManager.X2Claim", &StandIn::X2Claim}};
        const std::vector<std::pair<std::string, void (StandIn::*)(int)>> withOne = {
            {"PopupCharacter.BuyCharacter", &StandIn::BuyCharacter},
            {"GameManager.ButtonEvolveAnimal", &StandIn::ButtonEvolveAnimal},
            {"PopupPet.BuyToUnlockRune", &StandIn::BuyToUnlockRune},
            {"PopupPet.BuyToUpgradeRune", &StandIn::BuyToUpgradeRune}};
        engine::Operations& ops = e.operations();
        for (const auto& [name, fn] : plain) {
            if (name != missing) ops.Bind(name, fn);
        }
        for (const auto& [name, fn] : withOne) {
            if (name != missing) ops.Bind(name, fn);
        }
        if (missing != "GameManager.BuyToUnlockBridge")
            ops.Bind("GameManager.BuyToUnlockBridge", &StandIn::BuyToUnlockBridge);

        // Controller, CharacterPanel and TeamPanel each carry a StandIn, so any of them could take
        // a call; the name after the @ shows which one the dispatch chose.
        e.CreateObject("Controller").AddComponent<StandIn>();
        engine::GameObject& character = e.CreateObject("CharacterPanel");
        character.AddComponent<StandIn>();
        engine::GameObject& team = e.CreateObject("TeamPanel");
        team.AddComponent<StandIn>();
        engine::GameObject& holder = e.CreateObject("GameManagerData");
        // The holder is switched off before the component is added, so the real controller does
        // not wake in this tiny scene. That is why Instance has to be set by hand below.
        holder.SetActive(false);
        GameManager& gm = holder.AddComponent<GameManager>();
        gm.characterPopup = &character;
        gm.petPopup = &team;
        GameManager::Instance = &gm;

        manager = &e.CreateObject("AdManager").AddComponent<AdManager>();
        manager->m_RewardAdIdNormal = "unit-test";
        e.Frame(kFrame);
        manager->RequestRewardAdNormal();
        // With this event the ad is ready: every test starts after Build with one ad created and
        // "RequestRewardAds" at "OK".
        Raise(RewardedAdEvent::Loaded);
    }

    // A value returned by the network fails the test. ASSERT leaves only this helper, not the test
    // that called it, so the test's later lines still run after such a failure.
    void Raise(RewardedAdEvent event) { ASSERT_FALSE(network->Raise(event).has_value()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
    void Write(const std::string& key, int value) { e.prefs().WriteInt(key, value); }
    // The ad is shown, watched to the reward and closed.
    void WatchToTheReward() {
        // No frame runs in here, so on return the reward is earned but not yet paid. Callers must
        // run about 61 frames of 1/60 s before they look at `calls`, and may still change the
        // selector in between.
        manager->ShowRewardAdNormal();
        Raise(RewardedAdEvent::Opening);
        Raise(RewardedAdEvent::UserEarnedReward);
        Raise(RewardedAdEvent::Closed);
    }

    // Members are destroyed in reverse order, so the directory, declared first, outlives the
    // engine whose preference store is open in it.
    testing_support::TempDir dir;
    engine::Engine e;
    engine::ScriptedAdNetwork* network = nullptr;
    AdManager* manager = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RewardDispatch, EverySelectorReachesItsOperationWithItsArgumentsOnItsObject) {
    struct Case {
        int selector;
        std::vector<std::pair<std::string, int>> parameters;
        std::string call;
    };
    // Selectors 6 and 7 read the same key, "IDTypeForAD", with different values, 3 and 1, so a
    // value left over from the case before would show up in the recorded call.
    const Case cases[] = {
        {0, {{"IDAreaForAD", 2}, {"IDBridgeForAD", 1}}, "BuyToUnlockBridge(2,1)@Controller"},
        {1, {}, "BuyCatchAnimalObject()@Controller"},
        {2, {}, "FullHP()@Controller"},
        {3, {}, "X2Claim()@Controller"},
        // The character shop's own operation, called by name with the stored id on its panel.
        {4, {{"IDCharacterForAD", 17}}, "BuyCharacter(17)@CharacterPanel"},
        {5, {{"IDAnimalForAD", 42}}, "ButtonEvolveAnimal(42)@Controller"},
        {6, {{"IDTypeForAD", 3}}, "BuyToUnlockRune(3)@TeamPanel"},
        {7, {{"IDTypeForAD", 1}}, "BuyToUpgradeRune(1)@TeamPanel"},
    };
    Build();
    for (const Case& c : cases) {
        calls.clear();
        for (const auto& [key, value] : c.parameters) Write(key, value);
        Write("VideoAdRewarded", c.selector);
        WatchToTheReward();
        // 62 frames are about 1.03 s, just past the one second the payout waits.
        Frames(62);
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << "selector " << c.selector;
        // A new ad is asked for after each payout; the next case watches it.
        Raise(RewardedAdEvent::Loaded);
    }
    // One ad comes from Build and one follows each of the eight payouts: 1 + 8 = 9.
    EXPECT_EQ(network->state().created, 9);
}

TEST_F(RewardDispatch, TheRewardComesOneSecondAfterItIsEarnedWhetherOrNotTheAdHasClosed) {
    struct Case {
        const char* when;
        bool closeBefore;
        bool closeAfter;
    };
    const Case cases[] = {
        {"closed at once", true, false}, {"closed later", false, true}, {"never closed", false, false}};
    Build();
    for (const Case& c : cases) {
        calls.clear();
        Write("VideoAdRewarded", 3);
        manager->ShowRewardAdNormal();
        Raise(RewardedAdEvent::Opening);
        Raise(RewardedAdEvent::UserEarnedReward);
        // The earned reward is noted in the preferences at once, a second before anything is paid.
        EXPECT_EQ(e.prefs().ReadText("SuccessLoadAds"), "OK");
        if (c.closeBefore) Raise(RewardedAdEvent::Closed);
        // 58 frames are about 0.97 s, just short of the second; the 3 more below make 61 frames,
        // about 1.02 s. Together they pin the delay to within a few frames.
        Frames(58);
        EXPECT_TRUE(calls.empty()) << c.when << ": too early";
        if (c.closeAfter) Raise(RewardedAdEvent::Closed);
        Frames(3);
        EXPECT_EQ(calls, std::vector<std::string>{"X2Claim()@Controller"}) << c.when;
        // This event belongs to the ad asked for after the payout. Even the case that never closes
        // its ad gets a new one, so the next round has something to show.
        Raise(RewardedAdEvent::Loaded);
    }
}

TEST_F(RewardDispatch, TheLastSelectorWrittenBeforeThePayoutWins) {
    Build();
    Write("VideoAdRewarded", 2);
    Write("VideoAdRewarded", 3);
    WatchToTheReward();
    Frames(30);
    // Half a second after the reward was earned the selector changes from 3 to 1, and operation 1
    // is the one that runs. The dispatch therefore reads the key at the payout, not when the ad is
    // shown or the reward earned.
    Write("VideoAdRewarded", 1);
    Frames(32);
    EXPECT_EQ(calls, std::vector<std::string>{"BuyCatchAnimalObject()@Controller"});
}

TEST_F(RewardDispatch, ASelectorOutsideTheTableGrantsNothingButANewAdIsStillAskedFor) {
    Build();
    // The table ends at 7, so 8 is the first value past it; -1 lies below it and 100 far beyond.
    for (const int selector : {8, -1, 100}) {
        const int created = network->state().created;
        Write("VideoAdRewarded", selector);
        WatchToTheReward();
        Frames(62);
        EXPECT_TRUE(calls.empty()) << "selector " << selector;
        EXPECT_EQ(network->state().created, created + 1) << "selector " << selector;
        // Several ads have been created by the later rounds, yet `loads` and `keywords` still show
        // a single entry: they describe the current ad, while `created` counts over the whole
        // test.
        EXPECT_EQ(network->state().loads, 1);
        EXPECT_EQ(network->state().keywords, std::vector<std::string>{"Game"});
        Raise(RewardedAdEvent::Loaded);
    }
    // An unknown selector is passed over silently, unlike a known selector whose operation or
    // panel is missing, which logs an error.
    EXPECT_TRUE(e.log().Errors().empty());
}

TEST_F(RewardDispatch, AnOperationThatIsNotThereLogsAnErrorAndGrantsNothing) {
    Build("PopupCharacter.BuyCharacter");
    Write("IDCharacterForAD", 5);
    Write("VideoAdRewarded", 4);
    WatchToTheReward();
    Frames(62);
    EXPECT_TRUE(calls.empty());
    const auto errors = e.log().Errors();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("PopupCharacter.BuyCharacter"), std::string::npos) << errors[0];
    EXPECT_EQ(network->state().created, 2) << "the next ad is asked for all the same";
}

TEST_F(RewardDispatch, APanelRewardWithoutItsPanelLogsAnErrorAndGrantsNothing) {
    Build();
    // The operation is still bound here; only the object it should run on is gone. The
    // controller's panel reference is looked up at the payout, so clearing it after Build is
    // enough.
    GameManager::Instance->petPopup = nullptr;
    Write("VideoAdRewarded", 6);
    WatchToTheReward();
    Frames(62);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(e.log().Errors().size(), 1U);
}

TEST_F(RewardDispatch, ShowingWithNoAdReadyShowsNothingAndAnUnrewardedCloseGrantsNothing) {
    Build();
    manager->ShowRewardAdNormal();
    EXPECT_EQ(network->state().shows, 1);
    // Showing the ad uses it up: the ready mark is cleared at once, and this makes the second call
    // below do nothing.
    EXPECT_EQ(e.prefs().ReadText("RequestRewardAds"), "");
    Write("VideoAdRewarded", 2);
    manager->ShowRewardAdNormal();
    EXPECT_EQ(network->state().shows, 1) << "nothing was ready";
    Raise(RewardedAdEvent::Closed);
    // Two seconds, twice the payout delay, so a reward that was wrongly scheduled would have
    // arrived by now.
    Frames(120);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(network->state().created, 1) << "no new load after an ad closed without its reward";
}

TEST_F(RewardDispatch, AReadyAdIsKeptAndAFailedLoadLeavesNoneReady) {
    Build();
    manager->RequestRewardAdNormal();
    EXPECT_EQ(network->state().created, 1) << "one is ready: no new load";
    manager->ShowRewardAdNormal();
    // The ad on show no longer counts as ready, so this request creates the second one, whereas
    // the request before it was ignored.
    manager->RequestRewardAdNormal();
    EXPECT_EQ(network->state().created, 2);
    Raise(RewardedAdEvent::FailedToLoad);
    EXPECT_EQ(e.prefs().ReadText("RequestRewardAds"), "");
    Frames(120);
    EXPECT_EQ(network->state().created, 2) << "no new load after a failure";
}

TEST_F(RewardDispatch, ALaterManagerRemovesItselfAndTheFirstStays) {
    Build();
    e.CreateObject("AdManager").AddComponent<AdManager>();
    // The second manager needs a frame to find that Instance is taken and to remove itself.
    Frames(1);
    EXPECT_EQ(AdManager::Instance, manager);
    EXPECT_EQ(e.FindObjectsOfType<AdManager>().size(), 1U);
    EXPECT_EQ(e.prefs().ReadText("RequestRewardAds"), "OK") << "the later one does not forget the ready ad";
}

TEST_F(RewardDispatch, ThePauseHoldsTheGameWhileTheAdIsUpAndLogsItsTwoMessages) {
    Build();
    manager->ShowRewardAdNormal();
    Raise(RewardedAdEvent::Opening);
    manager->StartPause();
    // Frames keep running while timeScale is 0, and this lets the pause sequence notice the close
    // and set the scale back to 1.
    Frames(5);
    EXPECT_EQ(e.time().timeScale, 0.0f);
    Raise(RewardedAdEvent::Closed);
    Frames(2);
    EXPECT_EQ(e.time().timeScale, 1.0f);
    std::vector<std::string> said;
    // Only the pause's own lines are picked from the log, in the order written, so the checks
    // below also prove that the pause began before it was reported done.
    for (const auto& m : e.log().Messages()) {
        if (m.find("PauseGame()") != std::string::npos || m.find("Done with my pause") != std::string::npos)
            said.push_back(m);
    }
    ASSERT_EQ(said.size(), 2U);
    EXPECT_NE(said[0].find("Inside PauseGame()"), std::string::npos);
    EXPECT_NE(said[1].find("Done with my pause"), std::string::npos);
}

TEST_F(RewardDispatch, TheApplicationsPauseAndQuitReachTheManager) {
    Build();
    e.RaiseApplicationPause(true);
    EXPECT_TRUE(manager->isPaused);
    e.RaiseApplicationPause(false);
    EXPECT_FALSE(manager->isPaused);
    ASSERT_EQ(e.prefs().ReadText("RequestRewardAds"), "OK");
    // Readiness is kept as a preference, but the loaded ad itself ends with the run, so quitting
    // has to clear the mark.
    e.RaiseApplicationQuit();
    EXPECT_EQ(e.prefs().ReadText("RequestRewardAds"), "") << "a new run never believes an old ad is ready";
}

TEST_F(RewardDispatch, TheManagerTellsTheTimeOfDayInSeconds) {
    Build();
    for (const engine::TimeOfDay t :
         {engine::TimeOfDay{0, 0, 0}, engine::TimeOfDay{10, 2, 30}, engine::TimeOfDay{23, 59, 59}}) {
        auto clock = std::make_unique<engine::ManualClock>();
        clock->Set(t, e.time().unscaledTime());
        e.SetClock(std::move(clock));
        // For example 10:02:30 gives 10 × 3600 + 2 × 60 + 30 = 36150. The other two cases are the
        // ends of the day, 0 and 86399.
        EXPECT_EQ(manager->ReturnNowTimeBySecond(), t.hour * 3600 + t.minute * 60 + t.second);
    }
}

}  // namespace
