/*
 * Switches the root's direct children and their particle emitters on and off together with the
 * root, and polls from Update until all children are inactive, when the root detaches and hides
 * itself.
 */
#include "battle/effect.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/particle_system.h"

namespace game {

void Effect::OnEnable() {
    engine::GameObject& root = gameObject();
    for (int i = 0; i < root.childCount(); ++i) {
        engine::GameObject* part = root.GetChild(i);
        part->SetActive(true);
        if (auto* emitter = part->GetComponent<engine::ParticleSystem>()) emitter->Play();
    }
}

void Effect::OnDisable() {
    engine::GameObject& root = gameObject();
    for (int i = 0; i < root.childCount(); ++i) {
        engine::GameObject* part = root.GetChild(i);
        part->SetActive(false);
        if (auto* emitter = part->GetComponent<engine::ParticleSystem>()) emitter->Stop();
    }
}

void Effect::Update() {
    timeCheck += engine().time().deltaTime();
    // At 0.06 s a frame the look comes on the fourth frame, at 0.24 s.
    if (timeCheck > 0.2f) {
        engine::GameObject& root = gameObject();
        // A root without children counts as finished at its first look.
        bool allOff = true;
        for (int i = 0; i < root.childCount(); ++i) allOff = allOff && !root.GetChild(i)->activeSelf();
        if (allOff) {
            root.SetParent(nullptr);
            root.SetActive(false);
        }
        timeCheck = 0;
    }
}

void Effect::Reflect(engine::Reflector& r) {
    r.Field("timeCheck", timeCheck);
}

}  // namespace game
