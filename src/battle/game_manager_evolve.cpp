// Evolving a member of the field team. The card's evolve button asks for a rewarded ad; the ad's
// reward evolves the monster that is on the field at that moment.
#include <string>

#include "ads/reward_ad_request.h"
#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/notice_texts.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

void GameManager::WatchAdToEvolveAnimal(int idAnimal) {
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.WriteInt(keys::kIDAnimalForAD, idAnimal);
    prefs.WriteInt(keys::kVideoAdRewarded, 5);
    // The ad manager pays out through ButtonEvolveAnimal with the kind remembered above.
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

void GameManager::ButtonEvolveAnimal(int idAnimal) {
    Database* db = Database::Instance;
    if (db == nullptr) return;
    Animal* animal = nullptr;
    for (const auto& member : myAnimals) {
        if (member && member->idAnimal == idAnimal && !member->isDeath) animal = member.get();
    }
    // The monster died or left the field while the ad ran: the reward is lost.
    if (animal == nullptr) return;
    CreateEvolveEffect(*animal);
    db->HandleEvolveAnimal(idAnimal);
    animal->hp = animal->maxHP = db->ReturnTotalHP(idAnimal);
    animal->atk = db->ReturnTotalATK(idAnimal);
    animal->ctr = db->ReturnTotalCTR(idAnimal);
    animal->spd = db->ReturnTotalSPD(idAnimal);
    animal->level = db->ReturnLevelAnimal(idAnimal);
    animal->evolve = db->ReturnEvolveAnimal(idAnimal);
    db->SetCurrentHPAnimal(idAnimal, animal->hp);
    UpdateUIAnimalInTeam();
    ShowNotice(EvolveNotice(animal->nameAnimal));
}

}  // namespace game
