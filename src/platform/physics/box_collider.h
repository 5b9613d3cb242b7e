// A box collider: `size` is the full edge length on each local axis, around `center`.
#pragma once

#include <array>

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";

    glm::vec3 size{1.0f};

    Shape shape() const override { return Shape::Box; }
    Dimensions dimensions() const override {
        return {center.x, center.y, center.z, size.x, size.y, size.z, isTrigger ? 1.0f : 0.0f, 0.0f};
    }
    // The eight corners in world space (scale, rotation and position of the object applied).
    std::array<glm::vec3, 8> WorldCorners() const;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
