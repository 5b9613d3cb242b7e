/*
 * Poses the limbs from one sine wave that advances with frame time while the animator's state is
 * "Run" or "Walk", and applies it to each active child model.
 */
#include "world/model_motion.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/engine.h"

namespace game {

namespace {
void SetSwing(engine::GameObject& model, const char* limb, float degrees) {
    if (engine::GameObject* joint = model.Find(limb)) joint->transform().SetLocalEulerAngles({degrees, 0, 0});
}
}  // namespace

void ModelMotion::LateUpdate() {
    const auto* animator = gameObject().GetComponent<engine::Animator>();
    const std::string state = animator != nullptr ? animator->GetCurrentStateName() : std::string();
    const float rate = state == "Run" ? runRate : state == "Walk" ? walkRate : 0.0f;
    float amount = 0;
    if (rate > 0) {
        phase = std::fmod(phase + rate * engine().time().deltaTime(), 6.2831853f);
        // At the default swing of 35 degrees a run peaks at 45.5 for the legs and, at 0.8 of that,
        // 36.4 for the arms.
        amount = swing * std::sin(phase) * (state == "Run" ? 1.3f : 1.0f);
    } else {
        // Since sin(0) is 0, the next stride starts from straight limbs without a jump.
        phase = 0;
    }
    for (int i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject& model = *gameObject().GetChild(i);
        if (!model.activeSelf()) continue;
        SetSwing(model, "LegL", amount);
        SetSwing(model, "LegR", -amount);
        SetSwing(model, "ArmL", -amount * 0.8f);
        SetSwing(model, "ArmR", amount * 0.8f);
    }
}

}  // namespace game
