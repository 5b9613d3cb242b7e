// The rate prompt's three buttons and the links to store pages.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/store_links.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

namespace {

// This game's page, and the more-games panel's fixed table of 40 store pages of other games.
constexpr const char* kGamePage = "https://monster-isles.example/store";

void Click() {
    SoundManager::ClickRight();
}

engine::LinkOpener& Links(engine::Engine& e) {
    if (auto* links = e.GetService<engine::LinkOpener>()) return *links;
    return e.SetService<engine::LinkOpener>(std::make_shared<engine::RecordingLinkOpener>());
}

}  // namespace

void GameManager::RateGame() {
    engine().prefs().WriteText(keys::kRateGame, keys::kFlagOn);
    if (rateGamePopup) rateGamePopup->SetActive(false);
    Links(engine()).Open(kGamePage);
    Click();
}

void GameManager::NeverRateGame() {
    engine().prefs().WriteText(keys::kRateGame, keys::kFlagOn);
    if (rateGamePopup) rateGamePopup->SetActive(false);
    Click();
}

void GameManager::LaterRateGame() {
    if (rateGamePopup) rateGamePopup->SetActive(false);
    Click();
}

void GameManager::LinkToGooglePlay(int idGame) {
    // Entries outside the table open nothing; the click plays all the same.
    if (idGame >= 0 && idGame < 40) {
        Links(engine()).Open(std::string(kGamePage) + "/more/" + std::to_string(idGame));
    }
    Click();
}

}  // namespace game
