/*
 * Eases the alpha of each crown in listCrown according to its distance from the line between eye
 * and target. LateUpdate first makes sure both ends are known, then measures the crowns if needed,
 * then tests every crown against the line. Crowns are treated as spheres whose centres and radii
 * are cached by TakeBounds.
 */
#include "world/fade_near_camera.h"

#include <algorithm>

#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {

// How fast a crown's colour follows: about a tenth of a second from solid to faded.
constexpr float kFadeRate = 10.0f;

}  // namespace

// Keeps one entry per crown, with radius 0 for an empty handle, so that bounds_ and listCrown
// share indexes.
void FadeNearCamera::TakeBounds() {
    bounds_.clear();
    largest_ = 0;
    for (const auto& crown : listCrown) {
        Bounds b{glm::vec3(0), 0};
        if (const engine::MeshRenderer* mr = crown.get()) {
            const engine::Transform& t = mr->gameObject().transform();
            const glm::vec3 scale = t.lossyScale();
            b.centre = t.position();
            // Half the longest scaled side: a 2 x 3 x 2 mesh at scale 2 gets radius 3.
            b.radius = 0.5f * std::max({mr->size.x * scale.x, mr->size.y * scale.y, mr->size.z * scale.z});
        }
        largest_ = std::max(largest_, b.radius);
        bounds_.push_back(b);
    }
}

// Ends already set are kept; only an empty one is filled from the GameManager. Returns false until
// both are known, and the frame is then skipped.
bool FadeNearCamera::FindEnds() {
    if (eye && target) return true;
    const GameManager* gm = GameManager::Instance;
    if (gm == nullptr) return false;
    if (!target && gm->player) target = &gm->player->gameObject();
    if (!eye && gm->cameraFollow && gm->cameraFollow->camera) eye = &gm->cameraFollow->camera->gameObject();
    return eye && target;
}

void FadeNearCamera::LateUpdate() {
    if (!FindEnds()) return;
    // Bounds are retaken only when the number of crowns changes.
    if (bounds_.size() != listCrown.size()) TakeBounds();
    const glm::vec3 from = eye->transform().position();
    const glm::vec3 to = target->transform().position() + glm::vec3(0, aimHeight, 0);
    const glm::vec3 line = to - from;
    // The floor avoids dividing by zero when both ends coincide.
    const float lengthSquared = std::max(glm::dot(line, line), 1e-6f);
    // Nothing farther than this from the line's middle can touch the line.
    const glm::vec3 middle = (from + to) * 0.5f;
    const float reach = 0.5f * std::sqrt(lengthSquared) + largest_ + margin;
    // Capped at 1 so a long frame lands on the wanted alpha instead of passing it.
    const float step = std::min(1.0f, engine().time().deltaTime() * kFadeRate);
    for (std::size_t i = 0; i < listCrown.size(); ++i) {
        engine::MeshRenderer* mr = listCrown[i].get();
        if (mr == nullptr) continue;
        const Bounds& b = bounds_[i];
        float want = 1.0f;
        const glm::vec3 offset = b.centre - middle;
        if (glm::dot(offset, offset) < reach * reach) {
            const float t = std::clamp(glm::dot(b.centre - from, line) / lengthSquared, 0.0f, 1.0f);
            const glm::vec3 nearest = from + line * t;
            const float clear = b.radius + margin;
            const glm::vec3 gap = b.centre - nearest;
            if (glm::dot(gap, gap) < clear * clear) want = fadeAlpha;
        }
        float& alpha = mr->color.a;
        if (alpha == want) continue;
        alpha += (want - alpha) * step;
        // Easing alone only creeps closer; snapping lets the equality test above skip settled
        // crowns.
        if (std::abs(alpha - want) < 0.02f) alpha = want;
    }
}

}  // namespace game
