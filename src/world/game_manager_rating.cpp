// The rate prompt's three buttons and the links to store pages.
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/store_links.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

namespace {

// Ids in the run's table of store links (assets/store_links.json): this game's page, and the
// more-games panel's 40 entries "more0".."more39".
constexpr const char* kGamePage = "game";
constexpr int kMoreGames = 40;

void Click() {
    SoundManager::ClickRight();
}

}  // namespace

void GameManager::RateGame() {
    engine().prefs().WriteText(keys::kRateGame, keys::kFlagOn);
    if (rateGamePopup) rateGamePopup->SetActive(false);
    engine::OpenStoreLink(engine(), kGamePage);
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
    if (idGame >= 0 && idGame < kMoreGames) {
        engine::OpenStoreLink(engine(), "more" + std::to_string(idGame));
    } else {
        engine().log().Warning("no more-games entry " + std::to_string(idGame) + "; nothing opened");
    }
    Click();
}

}  // namespace game
