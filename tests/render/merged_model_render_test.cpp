// The real renderer draws a model under a MeshGroup as one instance, in the scene and in the shadow
// map, and the picture is the one its parts drew on their own: the same colours where they were, the
// same shadow, at every distance its copies change with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/window_service.h"
#include "support/offscreen_window.h"
#include "support/picture_measures.h"
#include "support/temp_dir.h"

namespace {

using engine::MeshShape;

// A small creature: a body, a head, two eyes with pupils, four legs and a fin, under one root.
struct Creature {
    explicit Creature(engine::Engine& e) : root(e.CreateObject("Creature")) {
        Part(e, root, MeshShape::Sphere, {0, 0.9f, 0}, {0.9f, 0.75f, 1.2f}, {0.9f, 0.3f, 0.2f, 1}, 16);
        engine::GameObject& head = e.CreateObject("Head", &root);
        head.transform().localPosition = {0, 1.45f, 0.55f};
        Part(e, head, MeshShape::Sphere, {0, 0, 0}, glm::vec3(0.62f), {0.9f, 0.3f, 0.2f, 1}, 16);
        for (const float x : {-0.14f, 0.14f}) {
            Part(e, head, MeshShape::Sphere, {x, 0.06f, 0.29f}, glm::vec3(0.12f), {1, 1, 1, 1}, 8);
            Part(e, head, MeshShape::Sphere, {x, 0.06f, 0.34f}, glm::vec3(0.06f), {0.08f, 0.08f, 0.1f, 1}, 6);
        }
        for (int i = 0; i < 4; ++i) {
            Part(e, root, MeshShape::Capsule, {i % 2 == 0 ? -0.3f : 0.3f, 0.3f, i < 2 ? 0.35f : -0.35f},
                 {0.2f, 0.6f, 0.2f}, {0.75f, 0.25f, 0.15f, 1}, 8);
        }
        Part(e, root, MeshShape::Cone, {0, 1.35f, -0.2f}, {0.22f, 0.5f, 0.22f}, {1, 0.7f, 0.2f, 1}, 12)
            .gameObject()
            .transform()
            .SetLocalEulerAngles({-20, 0, 0});
    }
    static engine::MeshRenderer& Part(engine::Engine& e, engine::GameObject& parent, MeshShape shape,
                                      glm::vec3 at, glm::vec3 size, glm::vec4 color, int segments) {
        engine::GameObject& o = e.CreateObject("Part", &parent);
        o.transform().localPosition = at;
        auto& mr = o.AddComponent<engine::MeshRenderer>();
        mr.shape = shape;
        mr.size = size;
        mr.color = color;
        mr.segments = segments;
        return mr;
    }
    static constexpr int kParts = 11;
    engine::GameObject& root;
};

// The share of pixels whose colour differs by more than a shade of noise.
double ShareDiffering(const engine::RgbImage& a, const engine::RgbImage& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int most = 0;
        for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(a.rgb[i + k] - b.rgb[i + k]));
        if (most > 24) ++differing;
    }
    const std::size_t pixels = a.rgb.size() / 3;
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

class MergedModelRender : public ::testing::Test {
protected:
    void SetUp() override {
        window = testing_support::OpenOffscreenWindow(e, error);
        SKIP_WITHOUT_GRAPHICS(window, error);
        engine::GameObject& sun = e.CreateObject("Sun");
        sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.AddComponent<engine::Light>();
        eye = &e.CreateObject("Camera");
        eye->AddComponent<engine::Camera>();
        engine::GameObject& ground = e.CreateObject("Ground");
        auto& plane = ground.AddComponent<engine::MeshRenderer>();
        plane.shape = MeshShape::Plane;
        plane.size = {80, 1, 80};
        plane.color = {0.4f, 0.7f, 0.35f, 1};
        e.renderSettings().shadows = engine::ShadowMode::Soft;
    }
    // The camera `distance` metres in front of the creature, a little above it.
    void LookFrom(float distance) {
        eye->transform().localPosition = {1.0f, 1.5f + distance * 0.25f, 0.8f + distance};
        eye->transform().LookAt({0, 0.9f, 0});
    }
    engine::RgbImage Shoot(const std::string& name) {
        e.Frame(1.0 / 60.0);
        e.Frame(1.0 / 60.0);
        return testing_support::ShootAndRead(*window, (folder.path() / (name + ".png")).string());
    }

    engine::Engine e;
    std::string error;
    std::unique_ptr<engine::WindowService> window;
    engine::GameObject* eye = nullptr;
    testing_support::TempDir folder;
};

TEST_F(MergedModelRender, DrawsOneInstanceOfWhatItsPartsDrewAtEveryDistance) {
    // Two of the same creature in the same place, one drawn at a time: one as parts, one merged.
    Creature apartOne(e);
    Creature mergedOne(e);
    mergedOne.root.AddComponent<engine::MeshGroup>();
    const engine::RenderStats& stats = window->renderStats();
    for (const float distance : {3.0f, 12.0f, 40.0f}) {
        SCOPED_TRACE(distance);
        LookFrom(distance);
        apartOne.root.SetActive(true);
        mergedOne.root.SetActive(false);
        const engine::RgbImage apart = Shoot("apart");
        ASSERT_EQ(stats.instancesDrawn, Creature::kParts + 1);
        ASSERT_EQ(stats.shadowCasters, Creature::kParts + 1);
        const int apartCorners = stats.sceneVertices;

        apartOne.root.SetActive(false);
        mergedOne.root.SetActive(true);
        const engine::RgbImage merged = Shoot("merged");
        EXPECT_EQ(stats.instancesDrawn, 2) << "the ground and the creature";
        EXPECT_EQ(stats.shadowCasters, 2);
        EXPECT_EQ(stats.meshRenderers, Creature::kParts + 1) << "every part is still counted";
        EXPECT_GT(testing_support::CoarseColours(merged), 4u);
        EXPECT_LT(ShareDiffering(apart, merged), 0.0005) << "the same picture";
        EXPECT_LT(testing_support::MeanDifference(apart.rgb, merged.rgb), 0.05);
        // Faces hidden inside other parts are left out.
        EXPECT_LT(stats.sceneVertices, apartCorners);
    }
}

TEST_F(MergedModelRender, TakesCoarserCopiesAsItGetsSmallerOnTheScreen) {
    Creature creature(e);
    creature.root.AddComponent<engine::MeshGroup>();
    const engine::RenderStats& stats = window->renderStats();
    int previous = 0;
    for (const float distance : {3.0f, 60.0f, 150.0f}) {
        SCOPED_TRACE(distance);
        LookFrom(distance);
        e.Frame(1.0 / 60.0);
        ASSERT_EQ(stats.instancesDrawn, 2);
        const int plane = 4;
        const int corners = stats.sceneVertices - plane;
        if (previous > 0) {
            EXPECT_LT(corners, previous);
        }
        previous = corners;
    }
}

}  // namespace
