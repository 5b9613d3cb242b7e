// The game controller's battle effects: the three pools of hit effects, the one-off level-up,
// evolution and healing effects, the damage numbers that rise from a monster's panel, and the
// placing of the five element skills.
#include <algorithm>
#include <string>

#include "battle/animal.h"
#include "battle/skill.h"
#include "platform/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "profile/database.h"
#include "world/game_manager.h"

namespace game {

namespace {

// An effect sits at its anchor's own local place, turned like it, at its pool's size.
void PlacePooled(engine::GameObject& effect, const engine::GameObject& anchor, float scale) {
    effect.transform().localPosition = anchor.transform().localPosition;
    effect.transform().localRotation = anchor.transform().localRotation;
    effect.transform().localScale = glm::vec3(scale);
}

// Whether a pooled effect has finished: hidden (or hidden with what it hangs on) and every part off.
bool IsFree(const engine::GameObject& effect) {
    if (effect.activeInHierarchy()) return false;
    for (int i = 0; i < effect.childCount(); ++i) {
        if (effect.GetChild(i)->activeSelf()) return false;
    }
    return true;
}

// Shows an effect of `pool` at `anchor`, reusing a finished one, or a new copy of the template when
// every pooled one is still playing.
void ShowPooledEffect(engine::Engine& e, const engine::ObjectRef& effectTemplate,
                      std::vector<engine::ObjectRef>& pool, engine::GameObject& anchor, float scale) {
    if (!pool.empty()) {
        // Effects that went with their monster are gone from the pool.
        pool.erase(std::remove_if(pool.begin(), pool.end(), [](const engine::ObjectRef& r) { return !r; }),
                   pool.end());
    }
    for (const engine::ObjectRef& entry : pool) {
        engine::GameObject& effect = *entry;
        if (!IsFree(effect)) continue;
        effect.SetParent(&anchor, false);
        PlacePooled(effect, anchor, scale);
        effect.SetActive(true);
        for (int i = 0; i < effect.childCount(); ++i) effect.GetChild(i)->SetActive(true);
        return;
    }
    if (!effectTemplate) return;
    engine::GameObject& effect = e.Instantiate(*effectTemplate, &anchor);
    PlacePooled(effect, anchor, scale);
    pool.emplace_back(&effect);
}

// A one-off effect under the monster's "PositionCrit", left to its template to remove.
void ShowOneOffEffect(engine::Engine& e, const engine::ObjectRef& effectTemplate, Animal& main) {
    engine::GameObject* anchor = main.gameObject().Find("PositionCrit");
    if (!effectTemplate || anchor == nullptr) return;
    engine::GameObject& effect = e.Instantiate(*effectTemplate, anchor);
    effect.transform().localPosition = glm::vec3(0.0f);
    effect.transform().localRotation = glm::quat(1, 0, 0, 0);
}

// The label rides on its layout rectangle; its transform keeps the same place for the readers of it.
void SetLabelPosition(engine::GameObject& label, const glm::vec3& local) {
    label.transform().localPosition = local;
    if (auto* rect = label.GetComponent<engine::RectTransform>()) rect->anchoredPosition = glm::vec2(local);
}

}  // namespace

void GameManager::CreateHitEffect(engine::GameObject& position) {
    ShowPooledEffect(engine(), hitEffect, listHitEffect, position, 1.0f);
}

void GameManager::CreateCriticalEffect(engine::GameObject& position) {
    ShowPooledEffect(engine(), criticalEffect, listCriticalEffect, position, 1.0f);
}

void GameManager::CreateHitSkillEffect(engine::GameObject& position) {
    ShowPooledEffect(engine(), hitSkillEffect, listHitSkillEffect, position, 1.25f);
}

void GameManager::CreateLevelUpEffect(Animal& main) {
    ShowOneOffEffect(engine(), levelUpEffect, main);
}

void GameManager::CreateEvolveEffect(Animal& main) {
    ShowOneOffEffect(engine(), evolveEffect, main);
}

void GameManager::CreateHealingEffect(Animal& main) {
    ShowOneOffEffect(engine(), healingSkill, main);
    Database& db = *Database::Instance;
    main.hp = db.ReturnTotalHP(main.idAnimal);
    db.SetCurrentHPAnimal(main.idAnimal, main.hp);
}

void GameManager::CreateHPLossUI(Animal& animal, int id, int hpLoss) {
    const engine::ObjectRef* templates[5] = {&hpLossNormalUI, &hpLossStronglyUI, &hpLossWeaklyUI,
                                             &hpLossCriticalUI, &missUI};
    if (id < 0 || id > 4 || !*templates[id]) return;
    engine::GameObject* canvas = animal.gameObject().Find("Canvas");
    engine::GameObject* panel = canvas != nullptr ? canvas->GetChild(0) : nullptr;
    engine::GameObject* anchor = panel != nullptr ? panel->Find("PositionHP") : nullptr;
    if (anchor == nullptr) return;

    engine::GameObject& label = engine().Instantiate(**templates[id], anchor);
    SetLabelPosition(label, glm::vec3(0.0f));
    label.transform().localRotation = glm::quat(1, 0, 0, 0);
    label.transform().localScale = glm::vec3(0.4f);
    if (engine::GameObject* textObject = label.GetChild(0)) {
        if (auto* text = textObject->GetComponent<engine::Text>()) {
            text->text = id == 4 ? std::string("MISS") : std::to_string(hpLoss) + " HP";
        }
    }
    StartRoutine(HandleHPLossUI(engine::ObjectRef(&label)));
}

engine::Routine GameManager::HandleHPLossUI(engine::ObjectRef label) {
    float clock = 0;
    const float duration = 0.3f;
    const glm::vec3 goalPosition(0, 70, 70);
    const glm::vec3 goalScale(1.5f);
    while (clock <= duration) {
        // The number goes with its monster's panel when the monster is removed.
        if (!label) co_return;
        engine::Transform& t = label->transform();
        const float fraction = std::min(clock / duration, 1.0f);
        SetLabelPosition(*label, t.localPosition + (goalPosition - t.localPosition) * fraction);
        t.localScale += (goalScale - t.localScale) * fraction;
        clock += engine().time().fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
    co_await engine::Seconds{1.0f};
    if (label) engine().Destroy(*label);
}

void GameManager::CreateElectricSkill(Animal& main, Animal& target) {
    if (electricSkill) CreateSkillVolume(*electricSkill, main, target.gameObject(), 1.3f, 1.6f, false);
}

void GameManager::CreateFireSkill(Animal& main, Animal& target) {
    if (fireSkill) CreateSkillVolume(*fireSkill, main, target.gameObject(), 1.3f, 1.6f, false);
}

void GameManager::CreateWaterSkill(Animal& main, Animal& target) {
    if (waterSkill) CreateSkillVolume(*waterSkill, main, target.gameObject(), 1.2f, 1.4f, false);
}

void GameManager::CreateGroundSkill(Animal& main) {
    if (groundSkill) CreateSkillVolume(*groundSkill, main, main.gameObject(), 1.2f, 1.4f, false);
}

void GameManager::CreateNatureSkill(Animal& main) {
    if (natureSkill) CreateSkillVolume(*natureSkill, main, main.gameObject(), 1.3f, 1.6f, true);
}

void GameManager::ReflectEffects(engine::Reflector& r) {
    r.Field("hitEffect", hitEffect);
    r.Field("criticalEffect", criticalEffect);
    r.Field("hitSkillEffect", hitSkillEffect);
    r.Field("listHitEffect", listHitEffect);
    r.Field("listCriticalEffect", listCriticalEffect);
    r.Field("listHitSkillEffect", listHitSkillEffect);
    r.Field("levelUpEffect", levelUpEffect);
    r.Field("evolveEffect", evolveEffect);
    r.Field("healingSkill", healingSkill);
    r.Field("hpLossNormalUI", hpLossNormalUI);
    r.Field("hpLossStronglyUI", hpLossStronglyUI);
    r.Field("hpLossWeaklyUI", hpLossWeaklyUI);
    r.Field("hpLossCriticalUI", hpLossCriticalUI);
    r.Field("missUI", missUI);
    r.Field("fireSkill", fireSkill);
    r.Field("waterSkill", waterSkill);
    r.Field("electricSkill", electricSkill);
    r.Field("groundSkill", groundSkill);
    r.Field("natureSkill", natureSkill);
}

}  // namespace game
