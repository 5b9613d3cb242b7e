// A procedural model part: one primitive shape with a colour, drawn by the renderer. A compound model
// (a monster, a tree) is several objects with MeshRenderers under one parent.
//
// Sizes are in metres in the object's own space, centred on the object except where noted:
//   Box       size = edge lengths (x, y, z)
//   Sphere    size = diameters (x, y, z); a plain sphere has all three equal
//   Capsule   size.x = diameter, size.y = total height (caps included), along y
//   Cylinder  size.x = diameter, size.y = height, along y (size.z = depth diameter)
//   Cone      size.x = base diameter, size.y = height, apex up, base at -height/2
//   Plane     size.x by size.z, facing +y, at y = 0
//   Terrain   heights of a (gridWidth x gridDepth) grid, row by row along +z, spanning size.x by
//             size.z centred on the object; each height is multiplied by size.y
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

enum class MeshShape { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Cone = 4, Plane = 5, Terrain = 6 };

class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    // Subdivision of round shapes: segments around; rings are half as many.
    int segments = 16;
    glm::vec4 color{1.0f};
    // Faceted look (rocks, low-poly ground) instead of smooth normals (creatures). Boxes and planes
    // are always faceted.
    bool flatShading = false;
    bool castShadows = true;
    bool receiveShadows = true;

    // Terrain only.
    int gridWidth = 0;
    int gridDepth = 0;
    std::vector<float> heights;

    void Reflect(Reflector& r) override {
        r.Field("shape", shape);
        r.Field("size", size);
        r.Field("segments", segments);
        r.Field("color", color);
        r.Field("flatShading", flatShading);
        r.Field("castShadows", castShadows);
        r.Field("receiveShadows", receiveShadows);
        r.Field("gridWidth", gridWidth);
        r.Field("gridDepth", gridDepth);
        r.Field("heights", heights);
    }
};

}  // namespace engine
