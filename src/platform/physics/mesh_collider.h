// A static collider made of triangles in the object's local space (three indices per triangle).
// Call MarkChanged() after editing the mesh of a collider that is already in the world.
#pragma once

#include <vector>

#include "platform/physics/collider.h"

namespace engine {

class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
public:
    static constexpr const char* kTypeName = "MeshCollider";

    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    Shape shape() const override { return Shape::Mesh; }
    Dimensions dimensions() const override {
        return {center.x,
                center.y,
                center.z,
                static_cast<float>(vertices.size()),
                static_cast<float>(triangles.size()),
                0.0f,
                isTrigger ? 1.0f : 0.0f,
                static_cast<float>(revision())};
    }
    // Appends the triangles in world space; triangles with an index out of range are skipped.
    void AppendWorldTriangles(std::vector<glm::vec3>& worldVertices, std::vector<int>& worldTriangles) const;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
