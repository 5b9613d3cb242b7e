// The real renderer draws of a tiled terrain only the tiles whose box can show: seen from above at a
// tile's middle, a sloping terrain's neighbours stay undrawn though balls about them would reach in.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_tiles.h"
#include "platform/window/window_service.h"
#include "support/offscreen_window.h"

namespace {

TEST(TerrainTilesRender, SeenFromAboveATilesMiddleOnlyThatTileOfASlopeIsDrawn) {
    engine::Engine e;
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(e, error);
    SKIP_WITHOUT_GRAPHICS(window, error);

    // 100 m a side in 8 by 8 tiles of 12.5 m, rising two metres from west to east.
    constexpr int kGrid = 97;
    engine::GameObject& land = e.CreateObject("Land");
    auto& terrain = land.AddComponent<engine::MeshRenderer>();
    terrain.shape = engine::MeshShape::Terrain;
    terrain.size = {100, 1, 100};
    terrain.gridWidth = terrain.gridDepth = kGrid;
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) terrain.heights.push_back(0.02f * static_cast<float>(i));
    }
    engine::MeshData mesh = engine::BuildMesh(terrain);
    const std::vector<engine::MeshTile> tiles =
        engine::SortIntoTiles(mesh, engine::TilesPerSide(kGrid, kGrid));
    ASSERT_EQ(tiles.size(), 64u);

    // Ten metres over the middle of the tile in the fourth row and column, looking straight down
    // through a narrow view: a few metres of that tile fill it.
    const float middle = -50.0f + 12.5f * 3.5f;
    engine::GameObject& eye = e.CreateObject("Camera");
    eye.transform().localPosition = {middle, 11.0f, middle};
    eye.transform().LookAt({middle, 0.0f, middle + 0.01f});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.focalLength = 120.0f;
    e.Frame(1.0 / 60.0);

    const engine::RenderStats& stats = window->renderStats();
    const std::size_t below = 3 * 8 + 3;  // row by row along z, each along x
    EXPECT_EQ(stats.sceneTriangles, static_cast<int>(tiles[below].indexCount / 3))
        << "one tile of " << tiles[below].indexCount / 3 << " triangles";
}

}  // namespace
