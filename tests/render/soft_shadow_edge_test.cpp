// Soft shadows read the shadow map's texels unfiltered and weight the 3 x 3 about each pixel
// themselves. Their edge must come out as a smooth ramp about where the hard shadow's edge lies,
// and away from the edge they must be exactly as dark, and as lit, as hard shadows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/window_service.h"
#include "support/offscreen_window.h"
#include "support/temp_dir.h"

namespace {

using engine::Engine;
using engine::GameObject;

struct ShadowScene {
    Engine e;
    std::unique_ptr<engine::WindowService> window;
    std::string error;
    testing_support::TempDir shots;

    ShadowScene() {
        window = testing_support::OpenOffscreenWindow(e, error);
        if (!window) return;
        GameObject& ground = e.CreateObject("Ground");
        auto& plane = ground.AddComponent<engine::MeshRenderer>();
        plane.shape = engine::MeshShape::Plane;
        plane.size = {40, 1, 40};
        plane.color = {0.7f, 0.7f, 0.7f, 1};
        GameObject& wall = e.CreateObject("Wall");
        wall.transform().localPosition = {0, 2, 3};
        auto& box = wall.AddComponent<engine::MeshRenderer>();
        box.size = {1, 4, 6};
        box.color = {0.7f, 0.7f, 0.7f, 1};
        GameObject& sun = e.CreateObject("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.AddComponent<engine::Light>();
        GameObject& camera = e.CreateObject("Camera");
        camera.transform().localPosition = {-3, 9, -1};
        camera.transform().LookAt({-3, 0, 3});
        camera.AddComponent<engine::Camera>();
        engine::RenderSettings& look = e.renderSettings();
        look.fog = false;
        look.antiAliasing = 0;
        look.post = {};
    }

    // The picture under the given shadows.
    engine::RgbImage Shoot(engine::ShadowMode mode) {
        e.renderSettings().shadows = mode;
        e.Frame(1.0 / 60.0);
        const std::string path = (shots.path() / "shadow.png").string();
        return testing_support::ShootAndRead(*window, path);
    }
};

// The green channel of a row of the picture, counted from the bottom.
std::vector<int> Row(const engine::RgbImage& picture, int yFromBottom) {
    std::vector<int> row;
    const auto y = static_cast<std::size_t>(picture.height - 1 - yFromBottom);
    const auto width = static_cast<std::size_t>(picture.width);
    for (std::size_t x = 0; x < width; ++x) row.push_back(picture.rgb[(y * width + x) * 3 + 1]);
    return row;
}

// Where a row first falls below halfway between its brightest and darkest, in pixels with the
// fraction between the two pixels either side.
double HalfwayAcross(const std::vector<int>& row, int lit, int dark) {
    const double half = (lit + dark) * 0.5;
    for (std::size_t x = 1; x < row.size(); ++x) {
        if (row[x - 1] >= half && row[x] < half)
            return static_cast<double>(x - 1) + (row[x - 1] - half) / (row[x - 1] - row[x]);
    }
    return -1.0;
}

TEST(SoftShadowEdge, RampsSmoothlyAboutTheHardEdgeAndMatchesItAwayFromTheEdge) {
    ShadowScene scene;
    SKIP_WITHOUT_GRAPHICS(scene.window, scene.error);
    const engine::RgbImage hardPicture = scene.Shoot(engine::ShadowMode::Hard);
    const engine::RgbImage softPicture = scene.Shoot(engine::ShadowMode::Soft);
    const engine::RgbImage unshadowed = scene.Shoot(engine::ShadowMode::Off);
    // Rows through the wall's shadow, which lies to the right of the picture. The hard edge steps
    // with the shadow map's texels from row to row; the soft one must lie where it does on average.
    double hardEdges = 0.0, softEdges = 0.0;
    int hardRamp = 0, softRamp = 0, rows = 0;
    for (int y = 600; y <= 800; y += 5, ++rows) {
        SCOPED_TRACE("row " + std::to_string(y));
        const std::vector<int> hard = Row(hardPicture, y);
        const std::vector<int> soft = Row(softPicture, y);
        const int lit = Row(unshadowed, y)[20];
        const int dark = hard[hard.size() - 20];
        ASSERT_LT(dark, lit - 20) << "the row does not cross the shadow";
        const double hardEdge = HalfwayAcross(hard, lit, dark);
        ASSERT_GT(hardEdge, 0.0);
        const double softEdge = HalfwayAcross(soft, lit, dark);
        hardEdges += hardEdge;
        softEdges += softEdge;
        for (std::size_t x = 0; x + 1 < soft.size(); ++x) {
            hardRamp += hard[x] > dark + 2 && hard[x] < lit - 2 ? 1 : 0;
            softRamp += soft[x] > dark + 2 && soft[x] < lit - 2 ? 1 : 0;
            // Away from the edge both agree; across it the soft one only ever darkens.
            const double fromEdges = std::min(std::abs(static_cast<double>(x) - hardEdge),
                                              std::abs(static_cast<double>(x) - softEdge));
            if (fromEdges > 12.0) {
                EXPECT_NEAR(soft[x], hard[x], 1) << "at x " << x;
            } else {
                EXPECT_LE(soft[x + 1], soft[x] + 1) << "at x " << x;
            }
        }
    }
    EXPECT_NEAR(softEdges / rows, hardEdges / rows, 0.75) << "the soft edge moved";
    EXPECT_GT(softRamp, hardRamp * 3 / 2) << "the soft edge is hardly softer than the hard one";
}

}  // namespace
