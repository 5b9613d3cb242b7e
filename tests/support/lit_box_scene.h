// A small lit world for the renderer's tests: a ground plane, a red box, a sun and a camera, and
// the richest look (multisampling, soft shadows and post-processing: every target the world is
// drawn through).
#pragma once

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render_settings.h"

namespace testing_support {

inline engine::RenderSettings RichLook(engine::Engine& e) {
    engine::RenderSettings look = e.renderSettings();
    look.antiAliasing = 4;
    look.shadows = engine::ShadowMode::Soft;
    look.post.enabled = true;
    look.post.ambientOcclusion = true;
    look.post.bloom = true;
    look.post.vignette = true;
    return look;
}

// Adds the world to `e` and sets the rich look.
inline void AddLitBoxScene(engine::Engine& e) {
    engine::GameObject& ground = e.CreateObject("Ground");
    auto& plane = ground.AddComponent<engine::MeshRenderer>();
    plane.shape = engine::MeshShape::Plane;
    plane.size = {30, 1, 30};
    plane.color = {0.4f, 0.7f, 0.35f, 1};
    engine::GameObject& box = e.CreateObject("Box");
    box.transform().localPosition = {0, 1, 0};
    box.AddComponent<engine::MeshRenderer>().color = {0.9f, 0.2f, 0.1f, 1};
    engine::GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();
    engine::GameObject& camera = e.CreateObject("Camera");
    camera.transform().localPosition = {0, 4, -8};
    camera.transform().LookAt({0, 1, 0});
    camera.AddComponent<engine::Camera>();
    e.renderSettings() = RichLook(e);
}

}  // namespace testing_support
