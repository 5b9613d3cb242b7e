// The stadium's part of the controller's start-up: the current area's stadium, the size of the
// match from the trainer's number, the trainer's figure, and both teams' cards and totals.
#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/image.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "stadium/stadium_screen.h"
#include "world/game_manager.h"

namespace game {

using stadium_screen::Child;
using stadium_screen::SetShown;
using stadium_screen::SetText;

namespace {

// A card's parts (the slot's child 1).
constexpr int kCardPortrait = 2;
constexpr int kCardPower = 6;
constexpr int kCardElements = 7;
constexpr int kCardLevel = 8;
constexpr int kCardStars = 9;

// What one card shows of a monster.
struct CardFacts {
    // The -1 defaults stand for none: as a kind it matches no avatar, as an element it lights no
    // icon.
    int idAnimal = -1;
    int power = 0;
    int element = -1;
    int level = 0;
    int evolve = 0;
};

// Draws one card from facts alone, so the player's and the trainer's cards share the same layout
// and rules whichever record the numbers came from.
void FillCard(engine::GameObject* card, const CardFacts& facts, const std::vector<std::string>& avatars) {
    if (engine::GameObject* portrait = Child(card, kCardPortrait)) {
        // A kind below 0 or past the end of the avatar list leaves the portrait's sprite as it
        // was.
        if (auto* image = portrait->GetComponent<engine::Image>();
            image != nullptr && facts.idAnimal >= 0 &&
            static_cast<std::size_t>(facts.idAnimal) < avatars.size()) {
            image->sprite = avatars[static_cast<std::size_t>(facts.idAnimal)];
        }
    }
    SetText(Child(Child(card, kCardPower), 0), std::to_string(facts.power) + " CP");
    engine::GameObject* elements = Child(card, kCardElements);
    // The element number picks one of five icons, 0 to 4; with any other value all five are
    // hidden.
    for (int k = 0; k < 5; ++k) SetShown(Child(elements, k), k == facts.element);
    // Levels are stored from 0 and shown from 1, so a fresh monster at level 0 reads "1".
    SetText(Child(Child(card, kCardLevel), 1), std::to_string(facts.level + 1));
    engine::GameObject* stars = Child(card, kCardStars);
    // Stage 0 already lights one star: stage 1 lights two, and stage 2 or higher all three.
    for (int k = 0; k < 3; ++k) SetShown(Child(Child(stars, k), 0), k <= facts.evolve);
}

CardFacts PlayerCard(const Database& db, int idAnimal) {
    return {idAnimal,
            db.ReturnTotalATK(idAnimal) + db.ReturnTotalHP(idAnimal) + db.ReturnTotalCTR(idAnimal) +
                db.ReturnTotalSPD(idAnimal),
            db.ReturnTypeElement(idAnimal), db.ReturnLevelAnimal(idAnimal), db.ReturnEvolveAnimal(idAnimal)};
}

// Takes level, stage and stats from the trainer record of the kind. The element comes from the
// same getter as on the player's card, because the trainer keys hold none.
CardFacts TrainerCard(const Database& db, int idAnimal) {
    return {idAnimal,
            db.ReturnAtkAnimalForNPC(idAnimal) + db.ReturnHpAnimalForNPC(idAnimal) +
                db.ReturnCtrAnimalForNPC(idAnimal) + db.ReturnSpdAnimalForNPC(idAnimal),
            db.ReturnTypeElement(idAnimal), db.ReturnLevelAnimalForNPC(idAnimal),
            db.ReturnEvolveAnimalForNPC(idAnimal)};
}

}  // namespace

// Team 1 sums the player's online team; any other number sums the trainer's. Only the first
// maxAnimalInStadium places count, so StartStadiumOffline must set the team size before asking for
// a total. ShowStadiumResult uses the same sum at the end of the match.
int GameManager::ReturnTotalCPInStadium(int team) const {
    const Database& db = *Database::Instance;
    int total = 0;
    for (int k = 0; k < maxAnimalInStadium; ++k) {
        total += team == 1 ? PlayerCard(db, db.ReturnIDAnimalInTeamOnline(k)).power
                           : TrainerCard(db, db.ReturnIDAnimalInTeamNPC(k)).power;
    }
    return total;
}

void GameManager::StartStadiumOffline() {
    const Database& db = *Database::Instance;
    engine::GameObject* canvas = mainCanvas.get();

    // 2. Only the current area's stadium stands.
    for (const engine::ObjectRef& stadium : listStadium) SetShown(stadium.get(), false);
    const int idArea = db.ReturnCurrentIDArea();
    // An area id outside the list leaves all the stadiums hidden.
    if (idArea >= 0 && static_cast<std::size_t>(idArea) < listStadium.size())
        SetShown(listStadium[static_cast<std::size_t>(idArea)].get(), true);

    // 3. Stronger trainers field bigger teams over more turns.
    const int idNPC = db.ReturnIDNPC();
    // The division drops the remainder, so the team grows by one for every second trainer: numbers
    // 0 and 1 give 3 monsters, 2 and 3 give 4, and from 10 on it stays at 8.
    maxAnimalInStadium = std::min(idNPC / 2 + 3, 8);
    // Turns follow the team size up to 6: trainer 4 gives 5 monsters and 5 turns, trainer 8 gives
    // 7 monsters but 6 turns.
    maxTurn = std::min(maxAnimalInStadium, 6);

    // 4. Both slot panels show the match's team size, nobody knocked out yet.
    for (int team = 1; team <= 2; ++team) {
        engine::GameObject* panel = stadium_screen::SlotPanel(canvas, team);
        for (int k = 0; k < stadium_screen::kSlotsPerTeam; ++k) {
            engine::GameObject* slot = Child(panel, k);
            // Slots past the team size are hidden, so leftovers of a bigger team don't show; with
            // 5 monsters, slots 0 to 4 stay.
            SetShown(slot, k < maxAnimalInStadium);
            if (k < maxAnimalInStadium) SetShown(Child(slot, stadium_screen::kSlotKnockedOut), false);
        }
    }

    // 5. The trainer of this match stands on the far side; child 0 is not a trainer.
    if (engine::GameObject* trainers = trainerTeam2.get()) {
        for (int k = 1; k < trainers->childCount(); ++k) trainers->GetChild(k)->SetActive(false);
        // Trainer numbers start at 0 and figures at child 1, hence the shift: trainer 0 is child
        // 1.
        SetShown(Child(trainers, idNPC + 1), true);
    }

    // 6. The cards of both teams.
    for (int k = 0; k < maxAnimalInStadium; ++k) {
        // Slot k shows the monster at place k of the team, the same places ReturnTotalCPInStadium
        // adds up, so the powers on the cards sum to the total below.
        FillCard(Child(Child(stadium_screen::SlotPanel(canvas, 1), k), stadium_screen::kSlotCard),
                 PlayerCard(db, db.ReturnIDAnimalInTeamOnline(k)), listAvatarSprite);
        FillCard(Child(Child(stadium_screen::SlotPanel(canvas, 2), k), stadium_screen::kSlotCard),
                 TrainerCard(db, db.ReturnIDAnimalInTeamNPC(k)), listAvatarSprite);
    }

    // 7. The teams' totals.
    SetText(Child(Child(canvas, stadium_screen::kTotalTeam1), 0),
            std::to_string(ReturnTotalCPInStadium(1)) + " CP");
    SetText(Child(Child(canvas, stadium_screen::kTotalTeam2), 0),
            std::to_string(ReturnTotalCPInStadium(2)) + " CP");
}

void GameManager::ReflectStadium(engine::Reflector& r) {
    r.Field("listStadium", listStadium);
    r.Field("trainerTeam2", trainerTeam2);
    r.Field("listPositonStadiumTeam1", listPositonStadiumTeam1);
    r.Field("listPositonStadiumTeam2", listPositonStadiumTeam2);
    // StartStadiumOffline works out maxAnimalInStadium and maxTurn anew from the trainer's number,
    // so values they held before it runs are replaced.
    r.Field("maxAnimalInStadium", maxAnimalInStadium);
    r.Field("maxTurn", maxTurn);
    r.Field("countTurn", countTurn);
    r.Field("onceTime1", onceTime1);
    r.Field("onceTimeStartTurn", onceTimeStartTurn);
    r.Field("onceTimeEndTurn", onceTimeEndTurn);
    r.Field("timeStadium", timeStadium);
}

}  // namespace game
