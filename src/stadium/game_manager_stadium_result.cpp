// The end of a stadium match: the result panel with win, draw or lose, the scores and both teams'
// combat power, the trainer's medal for a win or a draw, and the purse, paid whatever the outcome
// and doubled while the double reward is claimed.
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "stadium/stadium_screen.h"
#include "world/game_manager.h"

namespace game {

using stadium_screen::Child;
using stadium_screen::SetShown;
using stadium_screen::SetText;

void GameManager::ShowStadiumResult() {
    Database& db = *Database::Instance;
    engine::PreferenceStore& store = engine().prefs();
    engine::GameObject* panel = Child(mainCanvas.get(), stadium_screen::kResultPanel);
    SetShown(panel, true);
    engine::GameObject* board = Child(panel, 1);
    engine::GameObject* titles = Child(board, 0);
    engine::GameObject* rows = Child(board, 1);
    engine::GameObject* reward = Child(Child(Child(board, 2), 0), 1);
    engine::GameObject* goldRow = Child(reward, 0);

    // 2. to 4. A draw earns the medal as a win does.
    enum Outcome { kWin = 0, kDraw = 1, kLose = 2 };
    const Outcome outcome = countScoreTeam1 > countScoreTeam2    ? kWin
                            : countScoreTeam1 == countScoreTeam2 ? kDraw
                                                                 : kLose;
    for (int k = 0; k < 3; ++k) SetShown(Child(titles, k), k == outcome);
    SetShown(goldRow, true);
    SetShown(Child(reward, 1), outcome != kLose);
    SetShown(Child(reward, 2), false);
    if (outcome != kLose) db.SetIsClaimMedal(db.ReturnIDNPC(), std::string(keys::kFlagOn));

    // 5. The purse.
    const bool doubled = store.ReadText(keys::kX2Claim) == keys::kFlagOn;
    if (doubled) goldResult *= 2;
    SetText(Child(goldRow, 2), std::to_string(goldResult));
    db.SetGold(db.ReturnGold() + goldResult);
    SetShown(Child(goldRow, 1), doubled);

    // 6. Scores and combat power.
    SetText(Child(Child(rows, 0), 1), std::to_string(countScoreTeam1));
    SetText(Child(Child(rows, 0), 2), std::to_string(countScoreTeam2));
    SetText(Child(Child(rows, 1), 0), std::to_string(ReturnTotalCPInStadium(1)) + " CP");
    SetText(Child(Child(rows, 2), 0), std::to_string(ReturnTotalCPInStadium(2)) + " CP");
}

}  // namespace game
