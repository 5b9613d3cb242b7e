// A terrain spans the whole island while the camera sees a corner of it: its triangles are sorted
// into square tiles across its ground, each with its own box, so that the renderer draws (and casts
// shadows from) only the tiles that can show. Every tile is a run of the mesh's own indices: the
// triangles drawn are the same ones, fewer of them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh_builder.h"

namespace engine {

struct MeshTile {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    glm::vec3 boxMin{0.0f}, boxMax{0.0f};  // of its corners, in the mesh's own space
};

// Tiles across a terrain of `gridWidth` by `gridDepth` samples: about a dozen cells a side, at
// most 8 by 8; none (0) for a terrain too small to be worth it.
int TilesPerSide(int gridWidth, int gridDepth);

// Reorders `mesh`'s triangles tile by tile (row by row along z, each along x, over the unit square
// the terrain is built in) and returns the tiles that hold any, in that order.
std::vector<MeshTile> SortIntoTiles(MeshData& mesh, int tilesPerSide);

}  // namespace engine
