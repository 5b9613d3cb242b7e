// Geometry of the procedural shapes, built on the CPU. Every shape is built once at unit size and
// shared: a MeshRenderer's own size becomes part of its object's matrix (`ShapeScale`), so that all
// boxes, all spheres of one subdivision, etc. are one mesh drawn many times. Only capsules (whose caps
// must stay round) and terrains carry their proportions in the mesh itself.
//
// Triangles wind so that cross(b - a, c - a) points out of the shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh_renderer.h"

namespace engine {

// What makes two MeshRenderers share a mesh.
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    int segments = 0;
    bool flat = true;
    int proportion = 0;      // capsule: height / diameter in 1/64 steps
    std::uint64_t data = 0;  // terrain: hash of the grid and heights; merged: 1 for its casters only
    // A merged model's copy (merged_mesh.h): its look and its parts' copies mixed (CopySignature);
    // 0 for a shape of its own.
    std::uint64_t merged = 0;

    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct MeshKeyHash {
    std::size_t operator()(const MeshKey& k) const;
};

struct MeshData {
    // Interleaved position (x, y, z) and normal (nx, ny, nz).
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    // Radius of a sphere about the origin that holds every vertex.
    float boundingRadius = 0.0f;

    std::size_t vertexCount() const { return vertices.size() / 6; }
    glm::vec3 Position(std::size_t i) const {
        return {vertices[i * 6], vertices[i * 6 + 1], vertices[i * 6 + 2]};
    }
    glm::vec3 Normal(std::size_t i) const {
        return {vertices[i * 6 + 3], vertices[i * 6 + 4], vertices[i * 6 + 5]};
    }
};

MeshKey KeyOf(const MeshRenderer& renderer);
// What casts a shadow is drawn into the shadow map with half the segments of a round shape, down to
// kShadowSegments: a shadow shows the outline only, and round shapes' corners are most of the
// vertex work of a crowded fight. A faceted terrain casts from a copy with shared corners.
constexpr int kShadowSegments = 8;
MeshKey ShadowKeyOf(const MeshKey& key);
// The scale that takes the shared unit mesh to the renderer's size.
glm::vec3 ShapeScale(const MeshRenderer& renderer);
MeshData BuildMesh(const MeshRenderer& renderer);
// The renderer's mesh as `key` (its own or its shadow key) describes it; a box key without `flat`
// is the box with shared corners.
MeshData BuildMesh(const MeshRenderer& renderer, const MeshKey& key);

// Volume enclosed by a closed mesh (negative if its triangles wind inwards).
float EnclosedVolume(const MeshData& mesh);

}  // namespace engine
