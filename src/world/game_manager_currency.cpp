// The gold, gem and mission read-outs, and the double reward: its claim for a rewarded ad and the
// button's refresh.
#include <string>

#include "ads/check_button_ad.h"
#include "ads/reward_ad_request.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/checked_values.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "world/area_missions.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"
#include "world/trigger_npc.h"

namespace game {

namespace {

// A mission board: child 0 the catch row, child 1 the medal row; in each row child 1 is the label
// and child 2's child 0 the completion mark.
void ShowMissionRows(engine::GameObject& board, int caught, int medals) {
    struct Row {
        int index;
        std::string label;
        bool complete;
    };
    const Row rows[] = {{0, std::to_string(caught) + "/10", caught == 10},
                        {1, std::to_string(medals) + "/4", medals == 4}};
    for (const Row& row : rows) {
        engine::GameObject& r = *board.GetChild(row.index);
        r.GetChild(1)->GetComponent<engine::Text>()->text = row.label;
        r.GetChild(2)->GetChild(0)->SetActive(row.complete);
    }
}

// The double reward's length, and the reward selector of the ad that pays for it.
constexpr int kX2ClaimSeconds = 300;
constexpr int kRewardX2Claim = 3;
constexpr int kSecondsPerDay = 86400;

int SecondsSinceMidnight(const engine::LocalClock& clock) {
    const engine::TimeOfDay now = clock.Now();
    return now.hour * 3600 + now.minute * 60 + now.second;
}

}  // namespace

void GameManager::UpdateGoldGemMissionUI() {
    Database& db = *Database::Instance;
    goldText->text = std::to_string(db.ReturnGold());
    gemText->text = std::to_string(db.ReturnGem());

    const int a = db.ReturnCurrentIDArea();
    const AreaMissions missions = CountAreaMissions(db, a);

    engine::GameObject& entry = *listNPCAndCheckpointArea[static_cast<std::size_t>(a)];
    ShowMissionRows(*missionUI, missions.caught, missions.medals);
    ShowMissionRows(*entry.GetChild(4)->Find("TriggerBoat")->GetChild(0), missions.caught, missions.medals);

    // Each trainer station's medal board carries two marks.
    for (int s = 0; s < 4; ++s) {
        engine::GameObject& station = *entry.GetChild(s);
        const int idNPC = station.GetChild(2)->GetComponent<TriggerNPC>()->idNPC;
        const bool won = db.ReturnIsClaimMedal(idNPC) == "OK";
        engine::GameObject& board = *station.GetChild(1);
        board.GetChild(0)->GetChild(2)->GetChild(0)->SetActive(won);
        board.GetChild(1)->GetChild(2)->GetChild(0)->SetActive(won);
    }
}

void GameManager::X2Claim() {
    engine::PreferenceStore& store = engine().prefs();
    store.WriteText(keys::kX2Claim, keys::kFlagOn);
    store.WriteInt(keys::kTimeX2Claim, SecondsSinceMidnight(engine().clock()));
    SoundManager::ClickRight();
}

void GameManager::WatchAdToX2Claim() {
    engine().prefs().WriteInt(keys::kVideoAdRewarded, kRewardX2Claim);
    // The ad manager pays out through X2Claim.
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

void GameManager::ConnectX2ClaimButton() {
    if (!buttonX2Claim) return;
    // The ad readiness check leaves the button off while the double reward runs.
    if (auto* check = buttonX2Claim->gameObject().GetComponent<CheckButtonAd>()) {
        engine::Engine* e = &engine();
        check->condition = [e] { return e->prefs().ReadText(keys::kX2Claim) != keys::kFlagOn; };
    }
}

void GameManager::RefreshX2Claim() {
    engine::PreferenceStore& store = engine().prefs();
    const int now = SecondsSinceMidnight(engine().clock());
    // Seconds since midnight, or -1 once expired; anything else is a damaged profile.
    const int stored = ReadIntInRange(store, engine().log(), keys::kTimeX2Claim, -1, 86399, -1);
    engine::GameObject& button = buttonX2Claim->gameObject();
    engine::GameObject& readyFace = *button.GetChild(1);
    engine::GameObject& countdownFace = *button.GetChild(2);

    // A profile that never claimed has no claim time (it reads 0, midnight, or -1 once run out);
    // without the double reward running the button is ready, whatever the time of day. The claim
    // time is a time of day: one made before midnight runs on past it for its full 300 seconds.
    const bool running = store.ReadText(keys::kX2Claim) == keys::kFlagOn && stored >= 0;
    const int elapsed = ((now - stored) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    if (!running || elapsed >= kX2ClaimSeconds) {
        store.WriteInt(keys::kTimeX2Claim, -1);
        readyFace.SetActive(true);
        countdownFace.SetActive(false);
        buttonX2Claim->interactable = store.ReadText(keys::kRequestRewardAds) == keys::kFlagOn;
        store.WriteText(keys::kX2Claim, keys::kFlagOff);
        return;
    }
    const int left = kX2ClaimSeconds - elapsed;
    readyFace.SetActive(false);
    countdownFace.SetActive(true);
    const int seconds = left % 60;
    countdownFace.GetComponent<engine::Text>()->text =
        std::to_string(left / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
    buttonX2Claim->interactable = false;
}

namespace {

// A gain notice: the change applied, a copy of the notice template under its container showing the
// amount (with its sign), the double-reward mark for gold while the double reward runs, the read-outs
// refreshed, and the notice removed 4 s later. Callers check the balance first.
void ShowGain(GameManager& gm, const engine::ObjectRef& element, const engine::ObjectRef& container,
              int amount, bool withDoubleMark) {
    engine::Engine& e = gm.engine();
    if (!element || !container) return;
    // Newer notices stack below the ones still showing.
    const int showing = container->childCount();
    engine::GameObject& copy = e.Instantiate(*element, container.get());
    if (auto* rect = copy.GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {0, -80.0f * static_cast<float>(showing)};
    copy.GetChild(1)->GetComponent<engine::Text>()->text = std::to_string(amount);
    if (withDoubleMark) copy.GetChild(3)->SetActive(e.prefs().ReadText(keys::kX2Claim) == keys::kFlagOn);
    gm.UpdateGoldGemMissionUI();
    e.Destroy(copy, 4.0f);
}

}  // namespace

void GameManager::CreateGoldReceiveElement(int gold) {
    Database::Instance->SetGold(SaturatingAdd(Database::Instance->ReturnGold(), gold));
    ShowGain(*this, goldReceiveElement, listGoldReceiveUI, gold, true);
    if (gold > 0) SoundManager::Coin();
}

void GameManager::CreateGemReceiveElement(int gem) {
    Database::Instance->SetGem(SaturatingAdd(Database::Instance->ReturnGem(), gem));
    ShowGain(*this, gemReceiveElement, listGemReceiveUI, gem, false);
}

}  // namespace game
