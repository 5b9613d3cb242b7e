// A sphere collider of `radius` around `center`; the object's largest scale axis scales the radius.
#pragma once

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";

    float radius = 0.5f;

    Shape shape() const override { return Shape::Sphere; }
    Dimensions dimensions() const override {
        return {center.x, center.y, center.z, radius, 0.0f, 0.0f, isTrigger ? 1.0f : 0.0f, 0.0f};
    }
    void Reflect(Reflector& r) override;
};

}  // namespace engine
