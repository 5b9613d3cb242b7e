/*
 * Puts element skills into the world and lets each one's volume damage opposing monsters.
 * CreateElementSkill picks the template and the anchor from the caster's element, and
 * CreateSkillVolume instantiates, scales and assigns the owner. From then on the Skill component
 * works alone: its clock switches the collider, and a contact passes through the owner's critical
 * roll and damage call. The owner has to be set for a contact to count.
 */
#include "battle/skill.h"

#include <algorithm>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/transform.h"

namespace game {

// Ground and Nature have no lower bound, so they hit from creation and still at their last
// instant. The others include the start and exclude the end: Electric is on at 0.3 and off at 0.5.
bool Skill::IsInHitWindow(TypeSkill type, float t) {
    switch (type) {
        case TypeSkill::GroundSkill:
            return t <= 0.2f;
        case TypeSkill::ElectricSkill:
            return t >= 0.3f && t < 0.5f;
        case TypeSkill::WaterSkill:
            return t >= 0.2f && t < 1.5f;
        case TypeSkill::NatureSkill:
            return t <= 1.8f;
        case TypeSkill::FireSkill:
            return t >= 0.2f && t < 1.0f;
    }
    return false;
}

void Skill::Start() {
    // The first component of any collider type is the one switched; further colliders on the
    // object keep their own state.
    for (const auto& c : gameObject().components()) {
        if (auto* col = dynamic_cast<engine::Collider*>(c.get())) {
            collider = col;
            break;
        }
    }
    listAnimalBeDamaged.clear();
    // The first physics step comes before the first frame: a volume must not hit before its window.
    if (collider) collider->SetEnabled(IsInHitWindow(typeSkill, time));
}

void Skill::Update() {
    time += engine().time().deltaTime();
    if (collider) collider->SetEnabled(IsInHitWindow(typeSkill, time));
}

void Skill::OnTriggerEnter(engine::GameObject& other) {
    if (!animalOwned) return;
    Animal* animal = other.GetComponent<Animal>();
    // Comparing teams also rules out the caster itself.
    if (animal == nullptr || animal->idTeam == animalOwned->idTeam) return;
    // Keeps a monster that leaves the volume and enters again from being hit twice by the same
    // instance.
    const bool already = std::any_of(listAnimalBeDamaged.begin(), listAnimalBeDamaged.end(),
                                     [&](const engine::Ref<Animal>& a) { return a.get() == animal; });
    if (already) return;
    animalHandle = animal;
    const bool isCritical = animalOwned->RollCritical();
    animalOwned->DamageEnemyBySkill(isCritical, animal);
    listAnimalBeDamaged.emplace_back(animal);
}

void Skill::Reflect(engine::Reflector& r) {
    r.Field("animalOwned", animalOwned);
    r.Field("listAnimalBeDamaged", listAnimalBeDamaged);
    r.Field("animalHandle", animalHandle);
    r.Field("typeSkill", typeSkill);
    r.Field("time", time);
}

engine::GameObject& CreateSkillVolume(const engine::GameObject& skillTemplate, Animal& main,
                                      engine::GameObject& at, float factor1, float factor2,
                                      bool ownerOnFirstChild) {
    engine::Engine& e = main.engine();
    engine::GameObject& instance =
        e.Instantiate(skillTemplate, at.transform().position(), at.transform().rotation());
    // The factors are alternatives, not cumulative: with 1.3 and 1.6, stage 2 is 1.6 times the
    // template's size. Other stages keep the template's scale.
    if (main.evolve == 1) instance.transform().localScale *= factor1;
    if (main.evolve == 2) instance.transform().localScale *= factor2;
    engine::GameObject* owner = ownerOnFirstChild ? instance.GetChild(0) : &instance;
    if (owner != nullptr) {
        // Without a first child or a Skill on it the instance is still returned, but its contacts
        // do nothing for want of an owner.
        if (auto* skill = owner->GetComponent<Skill>()) skill->animalOwned = &main;
    }
    return instance;
}

engine::GameObject* CreateElementSkill(const SkillTemplates& t, Animal& main, Animal* target) {
    switch (main.typeElement) {
        case Animal::TypeElement::Electric:
            if (!t.electricSkill || target == nullptr) return nullptr;
            return &CreateSkillVolume(*t.electricSkill, main, target->gameObject(), 1.3f, 1.6f, false);
        case Animal::TypeElement::Fire:
            if (!t.fireSkill || target == nullptr) return nullptr;
            return &CreateSkillVolume(*t.fireSkill, main, target->gameObject(), 1.3f, 1.6f, false);
        case Animal::TypeElement::Water:
            if (!t.waterSkill || target == nullptr) return nullptr;
            return &CreateSkillVolume(*t.waterSkill, main, target->gameObject(), 1.2f, 1.4f, false);
        case Animal::TypeElement::Ground:
            // Anchored on the caster, so a null target is no obstacle here.
            if (!t.groundSkill) return nullptr;
            return &CreateSkillVolume(*t.groundSkill, main, main.gameObject(), 1.2f, 1.4f, false);
        case Animal::TypeElement::Nature:
            if (!t.natureSkill) return nullptr;
            return &CreateSkillVolume(*t.natureSkill, main, main.gameObject(), 1.3f, 1.6f, true);
    }
    return nullptr;
}

}  // namespace game
