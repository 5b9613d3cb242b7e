#include "ads/ad_manager.h"

#include <string>
#include <vector>

#include "platform/ads/rewarded_ad.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/profile_keys.h"
#include "ui/popup_character.h"
#include "ui/popup_pet.h"
#include "world/game_manager.h"

namespace game {

AdManager* AdManager::Instance = nullptr;
std::shared_ptr<engine::RewardedAd> AdManager::m_RewardBasedVideoAd;

namespace {

constexpr const char* kKeyword = "Game";

// One row of the reward dispatch: the operation, the store keys of its arguments, and the panel it
// runs on (none: the live game controller).
struct RewardRow {
    int selector;
    const char* operation;
    std::vector<std::string_view> argumentKeys;
    engine::ObjectRef GameManager::*panel;
};

const std::vector<RewardRow>& RewardRows() {
    static const std::vector<RewardRow> rows = {
        {0, "GameManager.BuyToUnlockBridge", {keys::kIDAreaForAD, keys::kIDBridgeForAD}, nullptr},
        {1, "GameManager.BuyCatchAnimalObject", {}, nullptr},
        {2, "GameManager.FullHP", {}, nullptr},
        {3, "GameManager.X2Claim", {}, nullptr},
        {4, "PopupCharacter.BuyCharacter", {keys::kIDCharacterForAD}, &GameManager::characterPopup},
        {5, "GameManager.ButtonEvolveAnimal", {keys::kIDAnimalForAD}, nullptr},
        {6, "PopupPet.BuyToUnlockRune", {keys::kIDTypeForAD}, &GameManager::petPopup},
        {7, "PopupPet.BuyToUpgradeRune", {keys::kIDTypeForAD}, &GameManager::petPopup},
    };
    return rows;
}

// Calls one row's operation with its arguments read from the store; what stops it goes to the log.
void Dispatch(engine::Engine& e, const RewardRow& row) {
    engine::Operations::Args args;
    for (const std::string_view key : row.argumentKeys)
        args.push_back(std::to_string(e.prefs().ReadInt(key)));
    std::optional<std::string> error;
    if (row.panel == nullptr) {
        error = e.operations().Call(e, row.operation, args);
    } else if (GameManager::Instance == nullptr || !(GameManager::Instance->*row.panel)) {
        error = std::string("no panel to run ") + row.operation + " on";
    } else {
        error = e.operations().CallOn(e, row.operation, *(GameManager::Instance->*row.panel), args);
    }
    if (error) e.log().Error("the rewarded ad's reward was not given: " + *error);
}

// A watch-ad control marks its next gold- or gem-priced call as paid by the ad. When no reward comes
// (no ad was ready, or the viewer left early) the mark goes, or the next real purchase would be free.
void WithdrawAdPayment() {
    GameManager* gm = GameManager::Instance;
    if (gm == nullptr) return;
    gm->isForAdReward = false;
    if (gm->petPopup) {
        if (auto* pet = gm->petPopup->GetComponent<PopupPet>()) pet->isForAdReward = false;
    }
    if (gm->characterPopup) {
        if (auto* shop = gm->characterPopup->GetComponent<PopupCharacter>()) shop->isForAdReward = false;
    }
}

}  // namespace

void AdManager::Awake() {
    // 1. The manager kept from an earlier scene stays; this one goes.
    if (!engine().FindObjectsOfType<AdManager>().empty()) {
        duplicate_ = true;
        engine().Destroy(gameObject());
        return;
    }
    // 2.
    Instance = this;
    engine().prefs().WriteText(keys::kRequestRewardAds, keys::kFlagOff);
    engine().DontDestroyOnLoad(gameObject());
}

void AdManager::OnDestroy() {
    if (Instance != this) return;
    DropRewardedAd();
    Instance = nullptr;
}

void AdManager::DropRewardedAd() {
    if (!m_RewardBasedVideoAd) return;
    m_RewardBasedVideoAd->Unsubscribe();
    m_RewardBasedVideoAd->Destroy();
    m_RewardBasedVideoAd.reset();
}

void AdManager::RequestRewardAdNormal() {
    if (duplicate_) return;
    engine::PreferenceStore& prefs = engine().prefs();
    // 1. One is ready already.
    if (prefs.ReadText(keys::kRequestRewardAds) != keys::kFlagOff) return;
    // 2.
    DropRewardedAd();
    // 3.
    auto* network = engine().GetService<engine::AdNetwork>();
    if (network == nullptr) {
        engine().log().Error("there is no ad network to ask for a rewarded ad");
        return;
    }
    m_RewardBasedVideoAd = network->CreateRewardedAd(m_RewardAdIdNormal);
    engine::RewardedAdHandlers handlers;
    handlers.onAdLoaded = [this] { HandleRewardBasedVideoLoaded(); };
    handlers.onAdOpening = [this] { HandleRewardBasedVideoOpened(); };
    handlers.onAdFailedToLoad = [this] { HandleRewardBasedVideoFailedToLoad(); };
    handlers.onAdClosed = [this] { HandleRewardBasedVideoClosed(); };
    handlers.onUserEarnedReward = [this] { HandleRewardBasedVideoRewarded(); };
    m_RewardBasedVideoAd->Subscribe(std::move(handlers));
    m_RewardBasedVideoAd->LoadAd(engine::AdRequest{{kKeyword}});
}

void AdManager::ShowRewardAdNormal() {
    if (duplicate_) return;
    engine::PreferenceStore& prefs = engine().prefs();
    if (prefs.ReadText(keys::kRequestRewardAds) == keys::kFlagOn && m_RewardBasedVideoAd) {
        prefs.WriteText(keys::kRequestRewardAds, keys::kFlagOff);
        m_RewardBasedVideoAd->Show();
        return;
    }
    // Nothing to show: the selector stays in the store, but nothing is granted for it.
    WithdrawAdPayment();
}

void AdManager::HandleRewardBasedVideoLoaded() {
    engine().prefs().WriteText(keys::kRequestRewardAds, keys::kFlagOn);
    isPaused = false;
}

void AdManager::HandleRewardBasedVideoOpened() {
    isPaused = true;
}

void AdManager::HandleRewardBasedVideoFailedToLoad() {
    isPaused = false;
    engine().prefs().WriteText(keys::kRequestRewardAds, keys::kFlagOff);
}

void AdManager::HandleRewardBasedVideoRewarded() {
    isPaused = false;
    engine().prefs().WriteText(keys::kSuccessLoadAds, keys::kFlagOn);
    StartRoutine(HandleReward());
}

void AdManager::HandleRewardBasedVideoClosed() {
    isPaused = false;
    engine::PreferenceStore& prefs = engine().prefs();
    if (prefs.ReadText(keys::kSuccessLoadAds) == keys::kFlagOn) {
        prefs.WriteText(keys::kSuccessLoadAds, keys::kFlagOff);
    } else {
        // Closed before the reward was earned: the control's paid-by-ad mark goes.
        WithdrawAdPayment();
    }
}

engine::Routine AdManager::HandleReward() {
    co_await engine::Seconds{1};
    engine::Engine& e = engine();
    // Each row is tested against a fresh read of the selector: an operation may write a new one.
    for (const RewardRow& row : RewardRows()) {
        if (e.prefs().ReadInt(keys::kVideoAdRewarded) == row.selector) Dispatch(e, row);
    }
    RequestRewardAdNormal();
}

void AdManager::StartPause() {
    StartRoutine(PauseGame());
}

engine::Routine AdManager::PauseGame() {
    engine().log().Debug("Inside PauseGame()");
    engine().time().timeScale = 0;
    while (isPaused) co_await engine::NextFrame{};
    engine().time().timeScale = 1;
    engine().log().Debug("Done with my pause");
}

int AdManager::ReturnNowTimeBySecond() const {
    const engine::TimeOfDay now = engine().clock().Now();
    return now.hour * 3600 + now.minute * 60 + now.second;
}

void AdManager::OnApplicationPause(bool paused) {
    if (duplicate_) return;
    isPaused = paused;
}

void AdManager::OnApplicationQuit() {
    if (duplicate_) return;
    // A new run must never believe an old ad is ready.
    engine().prefs().WriteText(keys::kRequestRewardAds, keys::kFlagOff);
}

void AdManager::Reflect(engine::Reflector& r) {
    r.Field("m_RewardAdIdNormal", m_RewardAdIdNormal);
    r.Field("isPaused", isPaused);
}

void AdManager::BindOperations(engine::Operations& ops) {
    ops.Bind("AdManager.RequestRewardAdNormal", &AdManager::RequestRewardAdNormal);
    ops.Bind("AdManager.ShowRewardAdNormal", &AdManager::ShowRewardAdNormal);
    ops.Bind("AdManager.StartPause", &AdManager::StartPause);
}

}  // namespace game
