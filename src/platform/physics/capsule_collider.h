// A capsule collider: `height` is the full length tip to tip (at least 2 × radius), along the local
// axis `direction` (0 x, 1 y, 2 z).
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider final : public ComponentOf<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Shape shape() const override { return Shape::Capsule; }
    Dimensions dimensions() const override {
        return {center.x,
                center.y,
                center.z,
                radius,
                height,
                static_cast<float>(direction),
                isTrigger ? 1.0f : 0.0f,
                0.0f};
    }
    void Reflect(Reflector& r) override;
};

}  // namespace engine
