// The catching device's flight and wobble.
#include "camera/catch_object_motion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.2831853f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

void CatchObjectMotion::Start() {
    if (!model) model = gameObject().Find("Model");
    // The flight starts at the thrower's hand: a little in front of the player, at chest height.
    GameManager* gm = GameManager::Instance;
    if (gm != nullptr && gm->player) {
        const engine::Transform& p = gm->player->transform();
        const glm::vec3 hand = p.position() + kUp * 1.3f + p.forward() * 0.6f;
        throwFrom = glm::inverse(transform().rotation()) * (hand - transform().position());
    }
}

void CatchObjectMotion::LateUpdate() {
    if (!model) return;
    const auto* animator = gameObject().GetComponent<engine::Animator>();
    if (animator == nullptr) return;
    const std::string& state = animator->GetCurrentStateName();
    const float t = std::clamp(animator->normalizedTime(), 0.0f, 1.0f);

    // The model turns its face (its +z, where the button is) toward where it came from, which is
    // also roughly where the close-up camera looks from.
    const glm::vec3 back{throwFrom.x, 0.0f, throwFrom.z};
    const float yaw = glm::dot(back, back) > 1e-6f ? std::atan2(back.x, back.z) : 0.0f;
    const glm::quat facing = glm::angleAxis(yaw, kUp);
    engine::Transform& m = model->transform();

    if (state == "Throw") {
        // A parabola over the straight line from the hand to the device's place.
        m.localPosition = throwFrom * (1.0f - t) + kUp * (arcHeight * 4.0f * t * (1.0f - t));
        m.localRotation = facing * glm::angleAxis(glm::radians(-spin * t), glm::vec3(1, 0, 0));
    } else if (state == "Shake") {
        // Swinging about the line of sight shows as a tilt from side to side on screen.
        const float angle = wobble * std::sin(t * kTwoPi * swings) * (1.0f - t);
        m.localPosition = glm::vec3(0.0f);
        m.localRotation = facing * glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
    } else {
        m.localPosition = glm::vec3(0.0f);
        m.localRotation = facing;
    }
}

void CatchObjectMotion::Reflect(engine::Reflector& r) {
    r.Field("model", model);
    r.Field("throwFrom", throwFrom);
    r.Field("arcHeight", arcHeight);
    r.Field("spin", spin);
    r.Field("wobble", wobble);
    r.Field("swings", swings);
}

}  // namespace game
