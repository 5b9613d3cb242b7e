// Looks prepared ahead: while no camera draws the world, the renderer draws each look it was asked
// to prepare out of sight. Nothing of that may show, on the screen of the moment or in the world
// drawn later under the same look.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/render/look_preparation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/window/window_service.h"

namespace {

using engine::Engine;
using engine::GameObject;

std::filesystem::path ShotDir() {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("monster-isles-prepared-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
}

std::unique_ptr<engine::WindowService> OpenWindow(Engine& e, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return engine::CreateWindowService(e, engine::WindowOptions{}, &error);
}

std::vector<unsigned char> Shoot(engine::WindowService& window, const std::string& name) {
    const std::string path = (ShotDir() / name).string();
    EXPECT_TRUE(window.Screenshot(path)) << path;
    return engine::ReadPng(path).rgb;
}

// A logo-like screen: a full-screen panel with a word on it, and no camera.
void AddLogoScreen(Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& panel = e.CreateObject("Panel", &canvas);
    auto& rt = panel.AddComponent<engine::RectTransform>();
    rt.anchorMin = {0.1f, 0.3f};
    rt.anchorMax = {0.9f, 0.7f};
    rt.sizeDelta = {0, 0};
    panel.AddComponent<engine::Image>().color = {0.8f, 0.3f, 0.2f, 1.0f};
    auto& text = panel.AddComponent<engine::Text>();
    text.text = "Monster Isles";
    text.fontSize = 80;
}

// The richest look the game has, on the engine's settings: multisampling, soft shadows and every
// pass it uses.
engine::RenderSettings RichLook(Engine& e) {
    engine::RenderSettings look = e.renderSettings();
    look.antiAliasing = 4;
    look.shadows = engine::ShadowMode::Soft;
    look.post.enabled = true;
    look.post.ambientOcclusion = true;
    look.post.bloom = true;
    look.post.vignette = true;
    return look;
}

engine::RenderSettings ScaledPlainLook(Engine& e) {
    engine::RenderSettings look = e.renderSettings();
    look.post.enabled = false;
    look.renderScale = 0.65f;
    return look;
}

class PreparedLooks : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(ShotDir()); }
};

TEST_F(PreparedLooks, ThoseDrawnWhileNoCameraShowsLeaveTheScreenExactlyAsItWasAndAreAllTaken) {
    Engine e;
    std::string error;
    auto window = OpenWindow(e, error);
    if (!window && error.rfind(engine::kRendererFailed, 0) == 0) FAIL() << error;
    if (!window) GTEST_SKIP() << "no graphics context can be created here: " << error;
    AddLogoScreen(e);
    e.Frame(1.0 / 60);
    const std::vector<unsigned char> before = Shoot(*window, "before.png");
    ASSERT_FALSE(before.empty());

    engine::LookPreparation& preparation = engine::LookPreparation::Of(e);
    preparation.Prepare(RichLook(e));
    preparation.Prepare(ScaledPlainLook(e));
    // Each drawing of the screen while looks are being prepared, the screenshot's own included: a
    // look takes up to sixteen drawings (four stages of four parts), two a turn here.
    for (int i = 0; i < 12; ++i) {
        e.Frame(1.0 / 60);
        EXPECT_EQ(Shoot(*window, "while.png"), before) << "drawing " << i << " shows the prepared look";
    }
    EXPECT_EQ(preparation.queued(), 0u);
}

// The same world under the rich look, drawn by a renderer that prepared it during a logo screen or
// by one that never did.
std::vector<unsigned char> WorldUnderRichLook(bool prepared, bool& skipped) {
    Engine e;
    std::string error;
    auto window = OpenWindow(e, error);
    skipped = !window;
    if (!window) return {};
    AddLogoScreen(e);
    if (prepared) engine::LookPreparation::Of(e).Prepare(RichLook(e));
    for (int i = 0; i < 4; ++i) e.Frame(1.0 / 60);

    GameObject& ground = e.CreateObject("Ground");
    auto& plane = ground.AddComponent<engine::MeshRenderer>();
    plane.shape = engine::MeshShape::Plane;
    plane.size = {30, 1, 30};
    plane.color = {0.4f, 0.7f, 0.35f, 1};
    GameObject& box = e.CreateObject("Box");
    box.transform().localPosition = {0, 1, 0};
    box.AddComponent<engine::MeshRenderer>().color = {0.9f, 0.2f, 0.1f, 1};
    GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();
    GameObject& camera = e.CreateObject("Camera");
    camera.transform().localPosition = {0, 4, -8};
    camera.transform().LookAt({0, 1, 0});
    camera.AddComponent<engine::Camera>();
    e.renderSettings() = RichLook(e);
    e.Frame(1.0 / 60);
    return Shoot(*window, prepared ? "prepared.png" : "fresh.png");
}

TEST_F(PreparedLooks, AWorldDrawnUnderAPreparedLookIsTheSamePictureAsUnderOneNeverPrepared) {
    bool skipped = false;
    const std::vector<unsigned char> fresh = WorldUnderRichLook(false, skipped);
    if (skipped) GTEST_SKIP() << "no graphics context can be created here";
    const std::vector<unsigned char> prepared = WorldUnderRichLook(true, skipped);
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(prepared.size(), fresh.size());
    EXPECT_TRUE(prepared == fresh) << "the prepared look left something behind in the picture";
}

}  // namespace
