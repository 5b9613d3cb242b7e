// The game controller's part in the player's field team: creating the members next to the player,
// the team bar's cards, and the "+N EXP" / level-up read-outs after a wild victory.
#include <algorithm>
#include <string>

#include "ads/check_button_ad.h"
#include "battle/animal.h"
#include "battle/team_placement.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/preference_store.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/monster_card.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {

constexpr float kBarWidth = 212;
constexpr float kBarHeight = 14;
constexpr int kTopLevel = 29;  // level index 29 is shown as 30, the last level

void SetShown(engine::GameObject* o, bool shown) {
    if (o != nullptr) o->SetActive(shown);
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (o == nullptr) return;
    if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

// Widths are held to 0 to 212, so a value above its maximum fills the bar and goes no further.
void SetBarWidth(engine::GameObject* bar, float width) {
    if (bar == nullptr) return;
    if (auto* rt = bar->GetComponent<engine::RectTransform>())
        rt->sizeDelta = {std::clamp(width, 0.0f, kBarWidth), kBarHeight};
}

}  // namespace

// Copies the kind's template into the scene and returns null when the kind has none. Team 0
// members are listed in myAnimals, which UpdateAnimalInTeam later destroys and ButtonEvolveAnimal
// searches. A fainted member is still created, listed and returned, only hidden.
Animal* GameManager::CreateAnimal(int idAnimal, glm::vec3 position, int idTeam, int posInTeam) {
    engine::GameObject* original = ReturnAnimalGOByID(idAnimal);
    if (original == nullptr) return nullptr;
    engine::GameObject& instance = engine().Instantiate(*original, position, glm::quat(1, 0, 0, 0));
    Animal* animal = instance.GetComponent<Animal>();
    animal->idTeam = idTeam;
    if (idTeam == 0) myAnimals.emplace_back(animal);
    animal->idPosInTeam = posInTeam;
    // The stadium branch comes first, so stored hit points are looked at only outside the stadium.
    if (typeGame == TypeGame::Stadium) {
        animal->isInStadium = true;
        if (idTeam != 0) {
            listAnimalTeam2.emplace_back(animal);
            instance.transform().SetEulerAngles({0, 180, 0});
        } else {
            listAnimalTeam1.emplace_back(animal);
            instance.transform().SetEulerAngles({0, 0, 0});
        }
    } else if (idTeam == 0 && Database::Instance->ReturnCurrentHPAnimal(idAnimal) <= 0) {
        // A fainted member stays out of the field until the team is healed.
        instance.SetActive(false);
        // Hiding the object does not set this flag, and the evolution and experience code test the
        // flag to pass over a fainted member.
        animal->isDeath = true;
    }
    // The routine takes the copy's own scale as its goal and starts from a fifth of it, so any
    // resizing of the copy belongs before this call.
    StartRoutine(AnimationSpawn(&instance));
    return animal;
}

// Rebuilds the field team from the four profile slots instead of adjusting the members already
// there, so state kept only on the old monsters is lost. The player must exist, since new members
// are placed around it.
void GameManager::UpdateAnimalInTeam() {
    for (const engine::Ref<Animal>& member : myAnimals) {
        if (member) engine().Destroy(member->gameObject());
    }
    // The list must be empty before the loop below, because CreateAnimal appends each new member
    // to it.
    myAnimals.clear();
    const Database& db = *Database::Instance;
    for (int slot = 0; slot < 4; ++slot) {
        const int idAnimal = db.ReturnIDAnimalInTeam(slot);
        if (idAnimal == -1) continue;
        // Never on the player: each member stands 1.5 to 3.5 units off along x and 1.5 to 4 along z.
        const float dx = PushOutOfBand(engine().random().Range(-3.5f, 3.5f));
        // Separate statements fix the order of the draws, x before z; as two constructor arguments
        // their order would be unspecified and a seeded run could differ between compilers.
        const float dz = PushOutOfBand(engine().random().Range(-4.0f, 4.0f));
        CreateAnimal(idAnimal, player->transform().position() + glm::vec3(dx, 0, dz), 0, -1);
    }
    UpdateUIAnimalInTeam();
}

// Redraws the team bar from the profile and not from the monsters on the field, so a caller must
// store its changes first, as ButtonEvolveAnimal does with the hit points. Parts are found by
// child index: on a card, 0 is the evolve button, 1 the face, 2 the hit point bar, 3 the
// experience bar, 4 the fainted mark, 5 the experience box and 6 the level-up box. Reordering a
// card's children breaks this.
void GameManager::UpdateUIAnimalInTeam() {
    if (!listAnimalInTeamUI) return;
    const Database& db = *Database::Instance;
    const bool adReady = engine().prefs().ReadText(keys::kRequestRewardAds) == keys::kFlagOn;
    for (int slot = 0; slot < 4; ++slot) {
        engine::GameObject* card = listAnimalInTeamUI->GetChild(slot);
        const int idAnimal = db.ReturnIDAnimalInTeam(slot);
        if (idAnimal == -1) {
            card->SetActive(false);
            continue;
        }
        card->SetActive(true);
        const int level = db.ReturnLevelAnimal(idAnimal);
        const int evolve = db.ReturnEvolveAnimal(idAnimal);
        const int hp = db.ReturnCurrentHPAnimal(idAnimal);

        // 1. Evolution is offered for an ad at levels 10 and 20 (indices 9 and 19), to a monster
        // that stands; the rule is read afresh, since the ad's readiness check runs it again later.
        const auto evolvable = [idAnimal] {
            // The condition can run after this method has returned, so it fetches the database
            // again and captures only a copy of the kind id.
            const Database* d = Database::Instance;
            if (d == nullptr) return false;
            const int lv = d->ReturnLevelAnimal(idAnimal);
            const int stage = d->ReturnEvolveAnimal(idAnimal);
            // Level index 12 qualifies at stage 0, but at stage 1 it has to wait for index 19.
            return d->ReturnCurrentHPAnimal(idAnimal) > 0 &&
                   ((lv >= 9 && stage == 0) || (lv >= 19 && stage == 1));
        };
        if (auto* button = card->GetChild(0)->GetComponent<engine::Button>()) {
            button->interactable = adReady && evolvable();
            if (auto* check = card->GetChild(0)->GetComponent<CheckButtonAd>()) check->condition = evolvable;
            // The evolution itself belongs to the progression rules, which bind it by name.
            button->onClick.RemoveAllListeners();
            // The listener runs on a later click, so it holds the engine and a copy of the id, not
            // the loop's locals. Clearing the old listeners first keeps repeated refreshes from
            // adding up to several ad requests per click.
            engine::Engine& e = engine();
            button->onClick.AddListener([&e, idAnimal] {
                (void)e.operations().Call(e, "GameManager.WatchAdToEvolveAnimal", {std::to_string(idAnimal)});
            });
        }
        engine::GameObject* face = card->GetChild(1);
        // 2. Avatar.
        if (auto* avatar = face->GetChild(2)->GetComponent<engine::Image>();
            avatar != nullptr && idAnimal >= 0 &&
            static_cast<std::size_t>(idAnimal) < listAvatarSprite.size()) {
            // The id is tested for being negative before the cast, which would turn it into a huge
            // index. An id past the list leaves the present picture.
            avatar->sprite = listAvatarSprite[static_cast<std::size_t>(idAnimal)];
        }
        // 3. Combat power.
        const int power = db.ReturnCombatPower(idAnimal);
        SetText(face->GetChild(6)->GetChild(0), std::to_string(power) + " CP");
        // 4. Element.
        const int element = db.ReturnTypeElement(idAnimal);
        engine::GameObject* elements = face->GetChild(7);
        // An element index without a matching child hides them all.
        for (int k = 0; k < elements->childCount(); ++k) SetShown(elements->GetChild(k), k == element);
        // 5. Level.
        SetText(face->GetChild(8)->GetChild(1), std::to_string(level + 1));
        // 6. Stars.
        engine::GameObject* stars = face->GetChild(9);
        // Stage 0 lights one star and stage 2 all three.
        for (int k = 0; k < 3; ++k) SetShown(stars->GetChild(k)->GetChild(0), k <= evolve);
        // The monster's name, under its avatar.
        ShowMonsterName(*face, idAnimal);
        // 7. Fainted mark.
        SetShown(card->GetChild(4), hp < 1);
        // 8. Hit points.
        const int totalHP = db.ReturnTotalHP(idAnimal);
        // 30 of 120 hit points give a width of 53; a total of 0 gives an empty bar instead of a
        // division by zero.
        SetBarWidth(card->GetChild(2)->GetChild(1),
                    totalHP > 0 ? kBarWidth * static_cast<float>(hp) / static_cast<float>(totalHP) : 0.0f);
        // 9. Experience, against the level's maximum.
        const int maxExp = (level * 2 + 2) * (level * 10 + 25);
        // Level index 0 needs 2 x 25 = 50 experience, so 25 gives half the bar, 106; index 9 needs
        // 20 x 115 = 2300.
        SetBarWidth(
            card->GetChild(3)->GetChild(1),
            kBarWidth * static_cast<float>(db.ReturnCurrentExpAnimal(idAnimal)) / static_cast<float>(maxExp));
    }
}

// Keeps one read-out routine per monster, found by object and not by kind. A second reward
// replaces the running routine, so the growth and the wait start over.
void GameManager::ShowExpAnimalReceive(Animal& animal, int exp, bool isLevelUp, int i) {
    auto entry = std::find_if(listExpRoutine.begin(), listExpRoutine.end(),
                              [&](const auto& e) { return e.first.get() == &animal; });
    if (entry == listExpRoutine.end()) {
        // Entries of destroyed monsters are cleared out whenever a new one is added, which keeps
        // the list from growing through a long game.
        std::erase_if(listExpRoutine, [](const auto& e) { return !e.first; });
        listExpRoutine.emplace_back(engine::Ref<Animal>(&animal), engine::RoutineHandle{});
        // Erasing and appending can invalidate iterators, so the entry is looked up again at the
        // end.
        entry = listExpRoutine.end() - 1;
    }
    // The old routine has to stop first, or it would go on scaling the label and close the boxes
    // before the new wait is over.
    StopRoutine(entry->second);
    entry->second = StartRoutine(HandleShowExpReceive(engine::Ref<Animal>(&animal), exp, isLevelUp, i));
}

// The monster is passed as a Ref by value, so the routine's own copy can be tested instead of a
// reference that may dangle.
engine::Routine GameManager::HandleShowExpReceive(engine::Ref<Animal> animal, int exp, bool isLevelUp,
                                                  int i) {
    // This comes first because it fills listHandleUI, from which the label is taken below.
    if (animal) ShowUIExpReceive(*animal, exp, isLevelUp);
    if (i >= 0 && static_cast<std::size_t>(i) < listHandleUI.size()) {
        // The label is a copy of the slot's handle, so a later read-out that changes the slot does
        // not redirect this loop. With no label the growth is skipped, but the wait and the
        // closing still follow.
        if (engine::ObjectRef label = listHandleUI[static_cast<std::size_t>(i)]) {
            label->transform().localScale = glm::vec3(0);
            constexpr float kGoal = 0.7f;
            float clock = 0;
            // The label can vanish while the routine is suspended, so it is tested again before
            // each step.
            while (clock <= 1.0f && label) {
                glm::vec3& scale = label->transform().localScale;
                // Each step covers a `clock` share of the gap that is left: nothing at 0, half of
                // it at 0.5, nearly all near 1.
                scale = scale + (glm::vec3(kGoal) - scale) * std::min(clock, 1.0f);
                clock += engine().time().fixedDeltaTime();
                co_await engine::NextFixedStep{};
            }
        }
    }
    co_await engine::Seconds{3};
    CloseUIExpReceive();
}

// Opens the experience or level-up box on the card whose slot holds the monster's kind, and stores
// that box under the slot number for HandleShowExpReceive to grow. A dead monster changes nothing.
void GameManager::ShowUIExpReceive(Animal& animal, int exp, bool isLevelUp) {
    if (animal.isDeath || !listAnimalInTeamUI) return;
    // The slot number indexes this list below, so it needs four entries, empty ones included.
    if (listHandleUI.size() < 4) listHandleUI.resize(4);
    const Database& db = *Database::Instance;
    for (int slot = 0; slot < 4; ++slot) {
        if (db.ReturnIDAnimalInTeam(slot) != animal.idAnimal) continue;
        engine::GameObject* card = listAnimalInTeamUI->GetChild(slot);
        card->SetActive(true);
        engine::GameObject* expBox = card->GetChild(5);
        engine::GameObject* levelUpBox = card->GetChild(6);
        auto& handle = listHandleUI[static_cast<std::size_t>(slot)];
        if (isLevelUp) {
            // The level is still the one being left: the member's own refresh raises it later.
            if (db.ReturnLevelAnimal(animal.idAnimal) < kTopLevel) {
                levelUpBox->SetActive(true);
                expBox->SetActive(false);
                handle = levelUpBox;
            } else {
                // At the last level there is nothing to announce, so both boxes are closed.
                levelUpBox->SetActive(false);
                expBox->SetActive(false);
            }
        } else {
            expBox->SetActive(true);
            SetText(expBox->GetChild(0), "+" + std::to_string(exp) + " EXP");
            SetShown(expBox->GetChild(1), engine().prefs().ReadText(keys::kX2Claim) == keys::kFlagOn);
            levelUpBox->SetActive(false);
            handle = expBox;
        }
    }
}

// Closes both boxes on all four cards, whichever monster's routine calls it.
void GameManager::CloseUIExpReceive() {
    if (!listAnimalInTeamUI) return;
    for (int slot = 0; slot < 4; ++slot) {
        engine::GameObject* card = listAnimalInTeamUI->GetChild(slot);
        card->GetChild(5)->SetActive(false);
        card->GetChild(6)->SetActive(false);
    }
}

// The names are what callers use: the evolve button calls WatchAdToEvolveAnimal by its string, so
// a rename here must be made there too.
void GameManager::BindBattleOperations(engine::Operations& ops) {
    ops.Bind("GameManager.UpdateAnimalInTeam", &GameManager::UpdateAnimalInTeam);
    ops.Bind("GameManager.UpdateUIAnimalInTeam", &GameManager::UpdateUIAnimalInTeam);
    ops.Bind("GameManager.CloseUIExpReceive", &GameManager::CloseUIExpReceive);
    // evolution
    ops.Bind("GameManager.WatchAdToEvolveAnimal", &GameManager::WatchAdToEvolveAnimal)
        .Range(0, 0, Database::kKindCount - 1);
    ops.Bind("GameManager.ButtonEvolveAnimal", &GameManager::ButtonEvolveAnimal)
        .Range(0, 0, Database::kKindCount - 1);
}

}  // namespace game
