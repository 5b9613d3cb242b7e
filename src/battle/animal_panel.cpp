// Animal's floating panel: finding its parts once at set-up, filling it, and the refresh that
// redraws what changed (see animal.h). The panel is the first child of the monster's "Canvas"; its
// bars and labels are the handles the template sets, its groups are found by name.
#include "battle/animal.h"

#include <algorithm>
#include <array>
#include <string>

#include "battle/battle_hooks.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "profile/profile_keys.h"
#include "profile/stat.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// The panel: the first child of the monster's "Canvas".
engine::GameObject* PanelOf(const engine::GameObject& monster) {
    engine::GameObject* canvas = monster.Find("Canvas");
    return canvas != nullptr && canvas->childCount() > 0 ? canvas->GetChild(0) : nullptr;
}

// The name label's size by kind: a few long names get a smaller one.
int NameFontSize(int idAnimal) {
    switch (idAnimal) {
        case 24:
        case 25:
        case 34:
        case 35:
            return 60;
        case 28:
        case 29:
            return 52;
        case 43:
        case 44:
            return 57;
        case 45:
        case 46:
            return 50;
        default:
            return 65;
    }
}

}  // namespace

void Animal::FindPanelParts() {
    engine::GameObject* panel = PanelOf(gameObject());
    if (panel == nullptr) return;
    listEvolveIcon = panel->Find("Stars");
    listTypeElementIcon = panel->Find("Elements");
    listRuneIcon = panel->Find("ListRune");
    newSign = panel->Find("NewSign");
}

void Animal::SetUpPanel() {
    if (engine::GameObject* panel = PanelOf(gameObject())) {
        SetText(nameText, nameAnimal);
        if (nameText) {
            nameText->fontSize = NameFontSize(idAnimal);
            nameText->alignment = engine::TextAnchor::LowerCenter;
        }
        if (listTypeElementIcon) {
            for (int i = 0; i < listTypeElementIcon->childCount(); ++i)
                listTypeElementIcon->GetChild(i)->SetActive(i == idElement);
        }
        // The reduced panel hides the name, the stats and the element's name (children 4, 6 and 7).
        if (isLessUI) {
            for (int i : {4, 6, 7}) {
                if (i < panel->childCount()) panel->GetChild(i)->SetActive(false);
            }
        }
    }
    DrawHP();
    DrawSkill();
    SetText(levelText, std::to_string(level + 1));
    SetText(atkText, std::to_string(atk));
    SetText(ctrText, std::to_string(ctr));
    SetText(spdText, std::to_string(spd));
    DrawRunes();
}

void Animal::DrawHP() {
    if (hpBar)
        hpBar->fillAmount =
            maxHP > 0 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHP), 0.0f, 1.0f) : 0.0f;
    SetText(hpText, std::to_string(hp) + "/" + std::to_string(maxHP));
}

void Animal::DrawSkill() {
    if (skillBar) skillBar->fillAmount = std::clamp(skillPoint / 100.0f, 0.0f, 1.0f);
}

void Animal::DrawRunes() {
    Database* db = Database::Instance;
    if (db == nullptr || !listRuneIcon) return;
    engine::GameObject& list = *listRuneIcon;
    // A slot's child 1 is its badge; the badge's children 1 and 2 are its level and value labels.
    auto badgeOf = [&](int slot) -> engine::GameObject* {
        engine::GameObject* s = slot < list.childCount() ? list.GetChild(slot) : nullptr;
        return s != nullptr && s->childCount() > 1 ? s->GetChild(1) : nullptr;
    };
    for (int slot = 0; slot < 4; ++slot) {
        if (engine::GameObject* badge = badgeOf(slot)) badge->SetActive(false);
    }
    int* levels[4] = {&levelRuneHP, &levelRuneATK, &levelRuneCTR, &levelRuneSPD};
    int* values[4] = {&valueRuneHP, &valueRuneATK, &valueRuneCTR, &valueRuneSPD};
    for (Stat stat : kStats) {
        if (db->ReturnActiveRune(stat, idAnimal) != "OK") continue;
        const int i = static_cast<int>(stat);
        *levels[i] = db->ReturnLevelRune(stat, idAnimal);
        *values[i] = db->ReturnValueRune(stat, idAnimal);
        engine::GameObject* badge = badgeOf(i);
        if (badge == nullptr) continue;
        badge->SetActive(true);
        if (badge->childCount() > 2) {
            if (auto* t = badge->GetChild(1)->GetComponent<engine::Text>())
                t->text = std::to_string(*levels[i] + 1);
            if (auto* t = badge->GetChild(2)->GetComponent<engine::Text>())
                t->text = std::to_string(*values[i]);
        }
    }
}

void Animal::EvolveDisplay() {
    if (evolve == tempEvolve) return;
    // Star k shows its filled mark (its child 0) from stage k on.
    if (listEvolveIcon) {
        engine::GameObject& stars = *listEvolveIcon;
        for (int k = 0; k < stars.childCount(); ++k) {
            if (stars.GetChild(k)->childCount() > 0) stars.GetChild(k)->GetChild(0)->SetActive(k <= evolve);
        }
    }
    if (evolveObject1) evolveObject1->SetActive(evolve >= 1);
    if (evolveObject2) evolveObject2->SetActive(evolve >= 2);
    tempEvolve = evolve;
}

// The refresh, in its order: hit points (saved for a team member), experience and level-up, the
// level-up effect, the labels that changed, the rune badges.
void Animal::Refresh() {
    Database* db = Database::Instance;
    BattleHooks& hooks = BattleHooks::Of(engine());
    const bool onField = idTeam == 0 && !isInStadium;
    if (hp != tempHp) {
        if (hp <= 0) {
            hp = 0;
            onceTimeDeath = true;
            isDeath = true;
        }
        if (onField && db != nullptr) {
            db->SetCurrentHPAnimal(idAnimal, hp);
            if (hooks.updateUIAnimalInTeam) hooks.updateUIAnimalInTeam();
        }
        DrawHP();
        tempHp = hp;
    }
    if (onField && db != nullptr) ExperienceStep();
    if (onceTimeLevelUpEffect) {
        if (hooks.createLevelUpEffect) hooks.createLevelUpEffect(*this);
        onceTimeLevelUpEffect = false;
    }
    if (skillPoint != tempSkillPoint) {
        DrawSkill();
        tempSkillPoint = skillPoint;
    }
    if (level != tempLevel) {
        SetText(levelText, std::to_string(level + 1));
        tempLevel = level;
    }
    if (atk != tempAtk) {
        SetText(atkText, std::to_string(atk));
        tempAtk = atk;
    }
    if (ctr != tempCtr) {
        SetText(ctrText, std::to_string(ctr));
        tempCtr = ctr;
    }
    if (spd != tempSpd) {
        SetText(spdText, std::to_string(spd));
        tempSpd = spd;
    }
    if (db != nullptr) {
        std::optional<std::string>* remembered[4] = {&tempActiveRuneHP, &tempActiveRuneATK,
                                                     &tempActiveRuneCTR, &tempActiveRuneSPD};
        // Every monster reads its flags every frame: the keys are made once, not per read.
        if (runeKeysFor_ != idAnimal) {
            for (Stat stat : kStats)
                runeKeys_[static_cast<std::size_t>(stat)] = keys::AnimalActiveRune(idAnimal, stat);
            runeKeysFor_ = idAnimal;
            runeStore_ = nullptr;
        }
        const engine::PreferenceStore& prefs = engine().prefs();
        // Nothing stored changed since the last reading: the flags are as they were.
        const std::optional<std::uint64_t> revision = prefs.Revision();
        const bool unchanged = revision && runeStore_ == &prefs && runeRevision_ == revision;
        bool changed = false;
        std::array<std::string, 4> now;
        for (Stat stat : kStats) {
            if (unchanged) break;
            const int i = static_cast<int>(stat);
            now[static_cast<std::size_t>(i)] = prefs.ReadText(runeKeys_[static_cast<std::size_t>(i)]);
            changed = changed || *remembered[i] != now[static_cast<std::size_t>(i)];
        }
        if (changed) {
            DrawRunes();
            for (int i = 0; i < 4; ++i) *remembered[i] = now[static_cast<std::size_t>(i)];
        }
        runeStore_ = &prefs;
        runeRevision_ = revision;
    }
}

}  // namespace game
