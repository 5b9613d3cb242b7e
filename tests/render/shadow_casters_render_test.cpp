// The real renderer leaves out of the shadow map the casters whose shadow cannot fall on anything
// seen, and keeps those whose shadow can, even when they are out of sight themselves.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/window_service.h"
#include "support/mesh_object.h"
#include "support/offscreen_window.h"

namespace {

using engine::GameObject;
using testing_support::AddMesh;

bool OnScreen(const engine::Camera& camera, glm::vec3 p) {
    const glm::vec3 v = camera.WorldToViewportPoint(p, 540.0f / 960.0f);
    return v.z > 0.0f && v.x > -0.1f && v.x < 1.1f && v.y > -0.1f && v.y < 1.1f;
}

TEST(ShadowCastersRender, OnlyCastersWhoseShadowCanFallOnWhatIsSeenAreDrawnIntoTheShadowMap) {
    engine::Engine e;
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(e, error);
    SKIP_WITHOUT_GRAPHICS(window, error);

    GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();
    const glm::vec3 toSun = -(sun.transform().rotation() * glm::vec3(0, 0, 1));
    GameObject& eye = e.CreateObject("Camera");
    eye.transform().localPosition = {0, 4, -9};
    eye.transform().LookAt({0, 1, 0});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.focalLength = 18.0f;

    AddMesh(e, "Ground", engine::MeshShape::Plane, {0, 0, 0}, {60, 1, 60});
    AddMesh(e, "Box", engine::MeshShape::Box, {0, 0.5f, 0}, glm::vec3(1));
    // High up the sun's rays from the box: out of sight, its shadow falls beside the box.
    const glm::vec3 overhead = toSun * (14.0f / toSun.y) + glm::vec3(1, 0, 0);
    AddMesh(e, "Overhead", engine::MeshShape::Sphere, overhead, glm::vec3(1));
    // Off the side of the screen towards which shadows fall: its shadow falls farther out.
    const glm::vec3 right = eye.transform().rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 along(-toSun.x, 0.0f, -toSun.z);
    const glm::vec3 side = glm::normalize(glm::dot(along, right) > 0.0f ? right : -right);
    const glm::vec3 away = side * 7.0f + glm::vec3(0, 0.5f, 0);
    AddMesh(e, "Away", engine::MeshShape::Sphere, away, glm::vec3(1));
    ASSERT_FALSE(OnScreen(camera, overhead));
    ASSERT_FALSE(OnScreen(camera, away + side * 0.5f));
    ASSERT_FALSE(OnScreen(camera, away - side * 0.5f));

    e.renderSettings().shadows = engine::ShadowMode::Soft;
    e.Frame(1.0 / 60.0);
    const engine::RenderStats& stats = window->renderStats();
    EXPECT_EQ(stats.instancesDrawn, 2) << "the ground and the box are seen";
    EXPECT_EQ(stats.shadowCasters, 3)
        << "the ground, the box and the ball over it cast; the ball away does not";

    // Moved into the middle of the view, the ball away casts again.
    e.FindObjectByName("Away")->transform().localPosition = {-1.5f, 0.5f, 1.0f};
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(stats.shadowCasters, 4);
}

}  // namespace
