// A static ground made from a grid of heights.
//
// `resolutionX` × `resolutionZ` samples, row by row along +x (`heights[z * resolutionX + x]`), cover
// `size.x` × `size.z` units from the object's origin (plus `center`) toward +x and +z; a sample's
// height is `heights[i] * size.y`. Each grid cell is split into two triangles along the diagonal from
// its (x + 1, z) corner to its (x, z + 1) corner, the same split the physics and the navigation mesh
// use. Call MarkChanged() after editing `heights` on a collider that is already in the world.
#pragma once

#include <optional>
#include <vector>

#include "platform/physics/collider.h"

namespace engine {

class HeightfieldCollider final : public ComponentOf<HeightfieldCollider, Collider> {
public:
    static constexpr const char* kTypeName = "HeightfieldCollider";

    int resolutionX = 2;
    int resolutionZ = 2;
    glm::vec3 size{10.0f, 1.0f, 10.0f};
    std::vector<float> heights;

    Shape shape() const override { return Shape::Heightfield; }
    Dimensions dimensions() const override {
        return {center.x,
                center.y,
                center.z,
                size.x,
                size.y,
                size.z,
                static_cast<float>(resolutionX * 65536 + resolutionZ),
                static_cast<float>(revision()) + (isTrigger ? 0.5f : 0.0f)};
    }
    // The grid is usable: at least 2 × 2 samples and a height for each.
    bool valid() const;
    // The sample at grid point (x, z), in the collider's local units (before the object's transform).
    float SampleAt(int x, int z) const;
    // The ground height under a world point, on the same triangles the physics uses; nothing when the
    // point lies outside the grid. Assumes an object turned about y at most.
    std::optional<float> HeightAt(const glm::vec3& worldPoint) const;
    // Appends the grid's triangles in world space (indices into `vertices`, three per triangle).
    void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& triangles) const;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
