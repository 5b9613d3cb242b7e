// The catching device's flashes.
#include "camera/catch_flash.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"

namespace game {

void CatchFlash::OnEnable() {
    clock = 0;
    const auto parts = gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    // The opacities are read again only when the number of parts changes. A finished flash leaves
    // its parts at zero opacity, so reading them at each showing would make the second flash
    // invisible.
    if (startAlpha_.size() != parts.size()) {
        startAlpha_.clear();
        for (const engine::MeshRenderer* part : parts) startAlpha_.push_back(part->color.a);
    }
    Apply(0);
}

void CatchFlash::LateUpdate() {
    clock += engine().time().deltaTime();
    // A duration of zero or less ends the flash on its first update instead of dividing by zero.
    const float fraction = duration > 0 ? std::min(clock / duration, 1.0f) : 1.0f;
    Apply(fraction);
    if (fraction >= 1.0f) gameObject().SetActive(false);
}

void CatchFlash::Apply(float fraction) {
    // Fast at first, easing out.
    const float eased = 1.0f - (1.0f - fraction) * (1.0f - fraction);
    transform().localScale = glm::vec3(fromScale + (toScale - fromScale) * eased);
    const auto parts = gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    for (std::size_t i = 0; i < parts.size() && i < startAlpha_.size(); ++i) {
        parts[i]->color.a = startAlpha_[i] * (1.0f - fraction);
    }
}

void CatchFlash::Reflect(engine::Reflector& r) {
    r.Field("duration", duration);
    r.Field("fromScale", fromScale);
    r.Field("toScale", toScale);
    r.Field("clock", clock);
}

}  // namespace game
