// Sorting a terrain's triangles into tiles.
#include "platform/render/mesh_tiles.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

constexpr int kCellsPerTile = 12;
constexpr int kMostTilesPerSide = 8;

}  // namespace

// Tiles are counted along the shorter side, so each spans at least 12 cells. A grid 25 points wide
// has 24 cells and gets 2 tiles a side; with 24 points a single tile would remain, which is no
// division, so the answer is 0.
int TilesPerSide(int gridWidth, int gridDepth) {
    const int cells = std::min(gridWidth, gridDepth) - 1;
    const int tiles = std::min(kMostTilesPerSide, cells / kCellsPerTile);
    return tiles >= 2 ? tiles : 0;
}

// Expects x and z within -0.5 to 0.5, as BuildTerrain lays them. Only the indices are reordered,
// and tiles without triangles get no entry.
std::vector<MeshTile> SortIntoTiles(MeshData& mesh, int tilesPerSide) {
    std::vector<MeshTile> tiles;
    const std::size_t triangles = mesh.indices.size() / 3;
    if (tilesPerSide < 1 || triangles == 0) return tiles;
    auto tileOf = [&](std::size_t t) {
        const glm::vec3 centre =
            (mesh.Position(mesh.indices[t * 3]) + mesh.Position(mesh.indices[t * 3 + 1]) +
             mesh.Position(mesh.indices[t * 3 + 2])) /
            3.0f;
        const float n = static_cast<float>(tilesPerSide);
        // The centre alone picks the tile, so a triangle across a border belongs to one tile,
        // whose box still holds all of it.
        const int x = std::clamp(static_cast<int>((centre.x + 0.5f) * n), 0, tilesPerSide - 1);
        const int z = std::clamp(static_cast<int>((centre.z + 0.5f) * n), 0, tilesPerSide - 1);
        return z * tilesPerSide + x;
    };
    std::vector<int> tileOfTriangle(triangles);
    for (std::size_t t = 0; t < triangles; ++t) tileOfTriangle[t] = tileOf(t);
    std::vector<std::size_t> order(triangles);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so triangles keep their order within a tile.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return tileOfTriangle[a] < tileOfTriangle[b]; });
    std::vector<std::uint32_t> sorted;
    sorted.reserve(mesh.indices.size());
    int current = -1;
    for (std::size_t t : order) {
        if (tileOfTriangle[t] != current) {
            current = tileOfTriangle[t];
            MeshTile tile;
            tile.firstIndex = static_cast<std::uint32_t>(sorted.size());
            // Starts at a real corner; starting from zero would stretch the box to the origin.
            tile.boxMin = tile.boxMax = mesh.Position(mesh.indices[t * 3]);
            tiles.push_back(tile);
        }
        // Taken after push_back, which may move the tiles.
        MeshTile& tile = tiles.back();
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t i = mesh.indices[t * 3 + k];
            sorted.push_back(i);
            tile.boxMin = glm::min(tile.boxMin, mesh.Position(i));
            tile.boxMax = glm::max(tile.boxMax, mesh.Position(i));
        }
        tile.indexCount += 3;
    }
    mesh.indices = std::move(sorted);
    return tiles;
}

}  // namespace engine
