// A terrain's triangles sorted into tiles across its ground: the same triangles, each tile's own
// within its square; and a faceted terrain casting its shadow from shared corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/mesh_tiles.h"

namespace {

using engine::MeshData;
using engine::MeshRenderer;

MeshRenderer Terrain(int grid, bool flat) {
    MeshRenderer r;
    r.shape = engine::MeshShape::Terrain;
    r.gridWidth = r.gridDepth = grid;
    r.flatShading = flat;
    for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i)
            r.heights.push_back(std::sin(static_cast<float>(i) * 0.4f) *
                                std::cos(static_cast<float>(j) * 0.3f));
    }
    return r;
}

// Every triangle as its three corners, in a comparable order.
std::vector<std::array<float, 9>> Triangles(const MeshData& m) {
    std::vector<std::array<float, 9>> out;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::array<float, 9> tri{};
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 p = m.Position(m.indices[t + k]);
            tri[k * 3] = p.x;
            tri[k * 3 + 1] = p.y;
            tri[k * 3 + 2] = p.z;
        }
        out.push_back(tri);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MeshTiles, ABigTerrainIsTiledAboutADozenCellsASideAndASmallOneNotAtAll) {
    struct Case {
        int grid;
        int tiles;
    };
    const Case cases[] = {{97, 8}, {400, 8}, {49, 4}, {25, 2}, {13, 0}, {2, 0}};
    for (const Case& c : cases) EXPECT_EQ(engine::TilesPerSide(c.grid, c.grid), c.tiles) << c.grid;
    EXPECT_EQ(engine::TilesPerSide(97, 25), 2) << "the shorter side decides";
}

TEST(MeshTiles, TheTilesHoldTheSameTrianglesEachWithinItsOwnSquare) {
    for (bool flat : {false, true}) {
        const MeshRenderer r = Terrain(49, flat);
        const MeshData whole = engine::BuildMesh(r);
        MeshData tiled = whole;
        const std::vector<engine::MeshTile> tiles = engine::SortIntoTiles(tiled, 4);
        ASSERT_EQ(tiles.size(), 16u) << flat;
        EXPECT_EQ(Triangles(tiled), Triangles(whole)) << "the same triangles, in another order";
        std::uint32_t next = 0;
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const engine::MeshTile& tile = tiles[t];
            EXPECT_EQ(tile.firstIndex, next) << "tiles follow one another";
            next += tile.indexCount;
            // Tile t is column t % 4 of row t / 4, each a quarter of the unit square.
            const std::size_t column = t % 4;
            const std::size_t row = t / 4;
            const glm::vec2 square(static_cast<float>(column) * 0.25f - 0.5f,
                                   static_cast<float>(row) * 0.25f - 0.5f);
            for (std::uint32_t i = tile.firstIndex; i < tile.firstIndex + tile.indexCount; ++i) {
                const glm::vec3 p = tiled.Position(tiled.indices[i]);
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, tile.boxMin)) &&
                            glm::all(glm::lessThanEqual(p, tile.boxMax)));
                // A corner lies in its tile's square, or on its edge.
                EXPECT_GE(p.x, square.x - 1e-5f);
                EXPECT_LE(p.x, square.x + 0.25f + 1e-5f);
                EXPECT_GE(p.z, square.y - 1e-5f);
                EXPECT_LE(p.z, square.y + 0.25f + 1e-5f);
            }
        }
        EXPECT_EQ(next, tiled.indices.size());
    }
}

TEST(MeshTiles, AFacetedTerrainCastsFromSharedCornersOfTheSameTriangles) {
    const MeshRenderer r = Terrain(25, true);
    const engine::MeshKey own = engine::KeyOf(r);
    const engine::MeshKey shadow = engine::ShadowKeyOf(own);
    EXPECT_FALSE(shadow.flat);
    EXPECT_EQ(shadow.data, own.data);
    const MeshData faceted = engine::BuildMesh(r, own);
    const MeshData welded = engine::BuildMesh(r, shadow);
    EXPECT_EQ(Triangles(welded), Triangles(faceted));
    EXPECT_EQ(welded.vertexCount(), 25u * 25u);
    EXPECT_EQ(faceted.vertexCount(), faceted.indices.size());
    // A smooth terrain already shares its corners and casts from its own mesh.
    EXPECT_EQ(engine::ShadowKeyOf(engine::KeyOf(Terrain(25, false))), engine::KeyOf(Terrain(25, false)));
}

}  // namespace
