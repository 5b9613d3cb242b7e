// Animal's defeat and what it pays: the defeat step (the body, the stadium score, the wild
// victory's experience and gold, the end of the outing when the whole team is down, the removal),
// and the experience step by which a team member takes its share and rises in level (see animal.h).
#include "battle/animal.h"

#include <algorithm>
#include <string>

#include "battle/battle_hooks.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/checked_values.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "ui/notice_texts.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {

// The level after which a monster rises no more (shown as 30).
constexpr int kTopLevel = 29;

}  // namespace

int Animal::TeamSlot() const {
    Database* db = Database::Instance;
    if (db == nullptr) return -1;
    for (int slot = 0; slot < Database::kTeamSize; ++slot) {
        if (db->ReturnIDAnimalInTeam(slot) == idAnimal) return slot;
    }
    return -1;
}

// A team member on the field: when its saved experience changed, its bar in the team HUD follows,
// and a full bar raises the level by one (one level a frame for a gain worth several).
void Animal::ExperienceStep() {
    Database* db = Database::Instance;
    const int c = db->ReturnCurrentExpAnimal(idAnimal);
    if (tempExp == c) return;
    const int d = Database::ReturnMaxExp(level);
    GameManager* gm = GameManager::Instance;
    if (gm != nullptr && gm->listAnimalInTeamUI) {
        engine::GameObject& cards = *gm->listAnimalInTeamUI;
        for (int slot = 0; slot < Database::kTeamSize && slot < cards.childCount(); ++slot) {
            if (db->ReturnIDAnimalInTeam(slot) != idAnimal) continue;
            engine::GameObject* bar = cards.GetChild(slot)->GetChild(3);
            if (bar == nullptr || bar->childCount() < 2) continue;
            if (auto* rect = bar->GetChild(1)->GetComponent<engine::RectTransform>()) {
                const float w = d > 0 ? 212.0f * static_cast<float>(c) / static_cast<float>(d) : 0.0f;
                rect->sizeDelta = {std::clamp(w, 0.0f, 212.0f), 14.0f};
            }
        }
    }
    if (c >= d) {
        if (db->ReturnLevelAnimal(idAnimal) < kTopLevel) {
            BattleHooks& hooks = BattleHooks::Of(engine());
            db->HandleNewLevel(idAnimal);
            level = db->ReturnLevelAnimal(idAnimal);
            hp = maxHP = db->ReturnTotalHP(idAnimal);
            atk = db->ReturnTotalATK(idAnimal);
            ctr = db->ReturnTotalCTR(idAnimal);
            spd = db->ReturnTotalSPD(idAnimal);
            evolve = db->ReturnEvolveAnimal(idAnimal);
            db->SetCurrentHPAnimal(idAnimal, hp);
            if (hooks.updateUIAnimalInTeam) hooks.updateUIAnimalInTeam();
            onceTimeLevelUpEffect = true;
            ShowNotice(LevelUpNotice(nameAnimal, level));
            db->SetCurrentExpAnimal(idAnimal, c - d);
        } else {
            db->SetCurrentExpAnimal(idAnimal, d - 1);
        }
    }
    tempExp = c;
}

void Animal::DefeatStep() {
    if (onceTimeDeath) {
        if (engine::GameObject* canvas = gameObject().Find("Canvas")) canvas->SetActive(false);
        SetDestination(&gameObject());
        StopAgent();
        if (animator) {
            animator->Play("Die", 0.0f);
            animator->SetInteger("animation", 8);
        }
        GameManager* gm = GameManager::Instance;
        Database* db = Database::Instance;
        if (isInStadium && gm != nullptr) {
            ScoreStadiumDefeat(*gm);
        } else if (!isInStadium && idTeam != 0 && db != nullptr) {
            PayVictory(gm, *db);
        } else if (!isInStadium && idTeam == 0 && gm != nullptr) {
            bool allDown = true;
            for (const auto& member : gm->myAnimals) {
                if (member && !member->isDeath) allDown = false;
            }
            if (allDown) {
                if (gm->player) gm->player->HoldUntilRespawn();
                gm->TranstationEndScene();
                ShowNotice(TeamFaintedNotice());
            }
        }
        onceTimeDeath = false;
    }
    timeDeath += engine().time().deltaTime();
    if (timeDeath >= 2.0f) {
        timeDeath = 0;
        if (isInStadium || idTeam != 0) {
            engine().Destroy(gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }
}

// A wild monster beaten on the field: the rate prompt's count, an equal share of its experience for
// every living team member, and its gold; both doubled while the double reward is claimed.
void Animal::PayVictory(GameManager* gm, Database& db) {
    BattleHooks& hooks = BattleHooks::Of(engine());
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.WriteInt(
        keys::kCountRateGame,
        SaturatingAdd(ReadIntClamped(prefs, engine().log(), keys::kCountRateGame, 0, kMaxCurrency), 1));
    int alive = 0;
    if (gm != nullptr) {
        for (const auto& member : gm->myAnimals) alive += (member && !member->isDeath) ? 1 : 0;
    }
    if (alive == 0) alive = 1;
    const bool doubled = prefs.ReadText(keys::kX2Claim) == keys::kFlagOn;
    int share = Database::ReturnExpReceive(level) / alive;
    if (doubled) share *= 2;
    if (gm != nullptr) {
        for (const auto& member : gm->myAnimals) {
            if (!member || member->isDeath) continue;
            const int c = db.ReturnCurrentExpAnimal(member->idAnimal);
            if (hooks.showExpAnimalReceive) {
                hooks.showExpAnimalReceive(*member, share, c + share >= Database::ReturnMaxExp(member->level),
                                           member->TeamSlot());
            }
            db.SetCurrentExpAnimal(member->idAnimal, SaturatingAdd(c, share));
        }
    }
    int gold = Database::ReturnGoldReceive(level);
    if (doubled) gold *= 2;
    if (hooks.createGoldReceiveElement) {
        hooks.createGoldReceiveElement(gold);
    } else {
        db.SetGold(SaturatingAdd(db.ReturnGold(), gold));
    }
    if (hooks.updateUIAnimalInTeam) hooks.updateUIAnimalInTeam();
}

// A knock-out in the stadium: the fallen monster's card in its side's roster is marked, and the
// other side scores. A trainer's monster is worth its gold to the match's purse; one of ours, 5.
void Animal::ScoreStadiumDefeat(GameManager& gm) {
    engine::GameObject* canvas = gm.mainCanvas.get();
    auto child = [](engine::GameObject* o, int i) -> engine::GameObject* {
        return o != nullptr && i >= 0 && i < o->childCount() ? o->GetChild(i) : nullptr;
    };
    const bool trainerSide = idTeam == 1;
    engine::GameObject* roster = child(child(canvas, 0), trainerSide ? 1 : 0);
    if (engine::GameObject* marker = child(child(roster, idPosInTeam), 4)) marker->SetActive(true);
    int& score = trainerSide ? gm.countScoreTeam1 : gm.countScoreTeam2;
    score += 1;
    if (engine::GameObject* label = child(child(canvas, 3), trainerSide ? 1 : 2)) {
        if (auto* text = label->GetComponent<engine::Text>()) text->text = std::to_string(score);
    }
    gm.goldResult += trainerSide ? Database::ReturnGoldReceive(level) : 5;
}

}  // namespace game
