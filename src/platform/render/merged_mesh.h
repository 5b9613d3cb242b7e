// The single mesh a MeshGroup's parts are drawn from: every part's shape placed in the model's own
// space, its normals turned with it, its colour on its corners. The renderer keeps one such mesh per
// look of a model (which parts, where, in which colours) and per level of detail, built the first
// time it is drawn.
//
// A part keeps the copy its own size needs: at a given scale on the screen each round part is taken
// from DetailKeyOf's copy at its own bounding radius, and in the shadow map from ShadowDetailKeyOf's.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh_builder.h"

namespace engine {

class MeshRenderer;

// One part of a merged model.
struct MergedPart {
    const MeshRenderer* renderer;
    MeshKey key;      // its own mesh
    glm::mat4 place;  // its unit mesh into the model's space: its place under the group, and ShapeScale
    glm::vec4 color;
    bool castShadows;
};

// Whether a renderer placed by `place` in its group can be merged: solid colour (a see-through part
// is drawn after the solid scene, in its own pass), taking shadows (the instance's flag is the whole
// model's), not mirrored (its faces would turn inside out) and not a terrain (tiled, drawn where its
// tiles show).
bool Mergeable(const MeshRenderer& renderer, const glm::mat4& place);

// What tells two merged models apart: the parts, their meshes, places and colours, and which cast.
std::uint64_t SignatureOf(const std::vector<MergedPart>& parts);
// Mixes the copies chosen for the parts into a model's signature: the key of one merged copy.
std::uint64_t CopySignature(std::uint64_t signature, const std::vector<MeshKey>& keys);

struct MergedMeshData {
    MeshData mesh;              // positions and normals in the model's space
    std::vector<float> colors;  // red, green, blue, alpha per corner
    // Each part's bounding radius in the model's space, about its own centre, as built.
    std::vector<float> partRadii;
    glm::vec3 boxMin{0.0f}, boxMax{0.0f};
};

// The parts, each from `keys[i]`, without the faces that lie inside another part; with
// `castersOnly`, the parts that cast shadows, every face kept (the depths about a shadow's edge are
// read as they were).
MergedMeshData BuildMergedMesh(const std::vector<MergedPart>& parts, const std::vector<MeshKey>& keys,
                               bool castersOnly);

// The copies the parts are drawn from by a camera `distance` metres from the model's centre, with
// `pixelsAtOneMetre` pixels a metre one metre away, of a model drawn at `scale`; `radii` are the
// parts' bounding radii in the model's space (partRadii). Each part is measured at its own radius
// short of the centre: a part stands within a model's size of it, a few hundredths of the distance
// the copies start to differ at, and every part of a model keeps its own copy, as alone.
void DetailKeysOf(const std::vector<MergedPart>& parts, const std::vector<float>& radii, float scale,
                  float distance, float pixelsAtOneMetre, std::vector<MeshKey>& keys);
// The copies the parts cast from when a metre of the model's space covers `texelsPerMetre` texels of
// the shadow map.
void ShadowDetailKeysOf(const std::vector<MergedPart>& parts, const std::vector<float>& radii,
                        float texelsPerMetre, std::vector<MeshKey>& keys);

}  // namespace engine
