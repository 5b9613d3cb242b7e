// The real renderer draws each caster into the shadow map from the copy its size in the map needs:
// a small ball from the coarsest, a big one from the shadow's own, each with shared corners.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/level_of_detail.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/window_service.h"
#include "support/mesh_object.h"
#include "support/offscreen_window.h"

namespace {

using engine::MeshShape;

using testing_support::AddMesh;

// Corners of `renderer`'s mesh as `key` builds it.
int CornersOf(const engine::MeshRenderer& renderer, const engine::MeshKey& key) {
    return static_cast<int>(engine::BuildMesh(renderer, key).vertexCount());
}

TEST(ShadowDetailRender, ASmallCasterCastsFromTheCoarsestCopyAndABigOneFromTheShadowsOwn) {
    engine::Engine e;
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(e, error);
    SKIP_WITHOUT_GRAPHICS(window, error);

    engine::GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();
    engine::GameObject& eye = e.CreateObject("Camera");
    eye.transform().localPosition = {0, 6, -14};
    eye.transform().LookAt({0, 1, 0});
    eye.AddComponent<engine::Camera>();

    engine::MeshRenderer& ground = AddMesh(e, "Ground", MeshShape::Plane, {0, 0, 0}, {60, 1, 60});
    // A bead of two centimetres covers a fraction of a texel; a ball of six metres dozens.
    engine::MeshRenderer& bead = AddMesh(e, "Bead", MeshShape::Sphere, {-2, 0.5f, 0}, glm::vec3(0.02f));
    engine::MeshRenderer& ball = AddMesh(e, "Ball", MeshShape::Sphere, {3, 3, 4}, glm::vec3(6));
    const engine::MeshKey own = engine::KeyOf(ball);
    ASSERT_EQ(own.segments, 16);

    e.renderSettings().shadows = engine::ShadowMode::Soft;
    e.Frame(1.0 / 60.0);
    const engine::RenderStats& stats = window->renderStats();
    ASSERT_EQ(stats.shadowCasters, 3);
    engine::MeshKey coarsest = own;
    coarsest.segments = engine::kFewestShadowSegments;
    coarsest.flat = false;
    const engine::MeshKey shadowsOwn = engine::ShadowKeyOf(own);
    EXPECT_EQ(stats.shadowVertices, CornersOf(ground, engine::KeyOf(ground)) + CornersOf(bead, coarsest) +
                                        CornersOf(ball, shadowsOwn))
        << "the bead casts from " << engine::kFewestShadowSegments << " segments, the ball from "
        << shadowsOwn.segments;

    // The shadow map's texels are where the sizes come from: with no shadows nothing is cast.
    e.renderSettings().shadows = engine::ShadowMode::Off;
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(stats.shadowVertices, 0);
    EXPECT_EQ(stats.shadowCasters, 0);
}

TEST(ShadowDetailRender, AFarBallOnTheScreenIsDrawnFromTheCopyItsSizeInPixelsNeeds) {
    engine::Engine e;
    std::string error;
    const engine::WindowOptions options;
    auto window = testing_support::OpenOffscreenWindow(e, error, options);
    SKIP_WITHOUT_GRAPHICS(window, error);

    engine::GameObject& eye = e.CreateObject("Camera");
    eye.transform().LookAt({0, 0, 1});
    auto& camera = eye.AddComponent<engine::Camera>();
    engine::MeshRenderer& ball = AddMesh(e, "Ball", MeshShape::Sphere, {0, 0, 10}, glm::vec3(1));
    const engine::MeshKey own = engine::KeyOf(ball);
    const float fovY = glm::radians(camera.fieldOfView());
    const engine::RenderStats& stats = window->renderStats();
    // Sizes that twelve segments serve, then eight; near, its own sixteen.
    for (const float pixels : {12.0f, 5.0f, 40.0f}) {
        // The ball's bounding radius is half a metre, measured at its nearest point.
        float d = 1.0f;
        while (0.5f * engine::PixelsPerMetre(d - 0.5f, fovY, options.height) > pixels) d *= 1.002f;
        ball.gameObject().transform().localPosition = {0, 0, d};
        e.Frame(1.0 / 60.0);
        ASSERT_EQ(stats.instancesDrawn, 1);
        const engine::MeshKey expected = engine::DetailKeyOf(own, pixels);
        EXPECT_EQ(stats.sceneVertices, CornersOf(ball, expected))
            << pixels << " px: " << expected.segments << " segments";
    }
}

}  // namespace
