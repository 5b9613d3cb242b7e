// The hit volume of an element skill: a short-lived trigger that damages every opposing monster it
// touches once. Its collider is on only in the window of its type, counted from its creation, so a
// fireball hurts while it burns and a ground slam only at the blow. The template removes itself
// once its effect is over.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Collider;
}

namespace game {

class Animal;

class Skill final : public engine::BehaviourOf<Skill> {
public:
    static constexpr const char* kTypeName = "Skill";

    enum class TypeSkill {
        FireSkill = 0,
        WaterSkill = 1,
        ElectricSkill = 2,
        NatureSkill = 3,
        GroundSkill = 4
    };

    engine::Ref<Animal> animalOwned;
    engine::Ref<engine::Collider> collider;
    std::vector<engine::Ref<Animal>> listAnimalBeDamaged;
    engine::Ref<Animal> animalHandle;
    TypeSkill typeSkill = TypeSkill::GroundSkill;
    float time = 0;

    // Whether a volume of `type` hits at `time` seconds after its creation.
    static bool IsInHitWindow(TypeSkill type, float time);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void Reflect(engine::Reflector& r) override;
};

// Places one instance of `skillTemplate` for the caster `main`: at `at` (the target monster for
// Electric, Fire and Water, the caster for Ground and Nature), scaled by the caster's evolution
// stage (`factor1` at stage 1, `factor2` at stage 2), with the owner set on the instance or, for the
// Nature skill, on its first child.
engine::GameObject& CreateSkillVolume(const engine::GameObject& skillTemplate, Animal& main,
                                      engine::GameObject& at, float factor1, float factor2,
                                      bool ownerOnFirstChild);

// The element skill of the caster's typeElement, from the five templates: Electric, Fire and Water
// at `target`, Ground and Nature at the caster. Returns nothing when a template or the target is missing.
struct SkillTemplates {
    engine::ObjectRef fireSkill, waterSkill, electricSkill, groundSkill, natureSkill;
};
engine::GameObject* CreateElementSkill(const SkillTemplates& templates, Animal& main, Animal* target);

}  // namespace game
