// With anti-aliasing and post-processing on, the post-processing reads the multisampled scene as it
// is: the composite averages each pixel's samples, the occlusion reads the depth of one sample and
// the bloom one sample of each texel. The picture must be the one a resolved copy of the scene gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/window_service.h"
#include "support/lit_box_scene.h"
#include "support/offscreen_window.h"
#include "support/picture_measures.h"
#include "support/temp_dir.h"

namespace {

using engine::Engine;
using engine::GameObject;

// How two pictures of the same size differ: the largest channel difference, and how many pixels
// differ by more than `by` in some channel.
struct Difference {
    int largest = 0;
    int pixelsOver = 0;
};

Difference Compare(const engine::RgbImage& a, const engine::RgbImage& b, int by) {
    Difference d;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int pixel = 0;
        for (std::size_t c = 0; c < 3; ++c)
            pixel =
                std::max(pixel, std::abs(static_cast<int>(a.rgb[i + c]) - static_cast<int>(b.rgb[i + c])));
        d.largest = std::max(d.largest, pixel);
        d.pixelsOver += pixel > by ? 1 : 0;
    }
    return d;
}

// The lit box on its ground, with a second box turned about two axes (edges at every slant) and a
// white one in a strong sun, bright enough to bloom.
struct PostScene {
    Engine e;
    std::unique_ptr<engine::WindowService> window;
    std::string error;
    testing_support::TempDir shots;

    PostScene() {
        window = testing_support::OpenOffscreenWindow(e, error);
        if (!window) return;
        testing_support::AddLitBoxScene(e);
        GameObject& turned = e.CreateObject("Turned");
        turned.transform().localPosition = {-2.2f, 0.9f, 1.0f};
        turned.transform().SetEulerAngles({25.0f, 40.0f, 10.0f});
        turned.AddComponent<engine::MeshRenderer>().color = {0.2f, 0.3f, 0.8f, 1};
        GameObject& white = e.CreateObject("White");
        white.transform().localPosition = {2.3f, 0.8f, 0.5f};
        white.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        white.AddComponent<engine::MeshRenderer>().color = {1, 1, 1, 1};
        if (GameObject* sun = e.FindObjectByName("Sun")) sun->GetComponent<engine::Light>()->intensity = 1.6f;
        e.renderSettings().fog = false;
    }

    engine::RgbImage Shoot(const engine::RenderSettings& look) {
        e.renderSettings() = look;
        e.Frame(1.0 / 60.0);
        const std::string path = (shots.path() / "post.png").string();
        return testing_support::ShootAndRead(*window, path);
    }
};

struct ResolveCase {
    int samples;
    float renderScale;
};

TEST(MultisamplePost, TheCompositesOwnResolveMatchesAPlainResolve) {
    PostScene scene;
    SKIP_WITHOUT_GRAPHICS(scene.window, scene.error);
    for (const ResolveCase& c : {ResolveCase{4, 1.0f}, ResolveCase{2, 1.0f}, ResolveCase{4, 0.65f}}) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples at render scale " + std::to_string(c.renderScale));
        engine::RenderSettings look = scene.e.renderSettings();
        look.antiAliasing = c.samples;
        look.renderScale = c.renderScale;
        look.post = {};
        look.post.enabled = false;
        const engine::RgbImage plain = scene.Shoot(look);
        // A vignette of no strength: the composite runs and changes nothing.
        look.post.enabled = true;
        look.post.vignette = true;
        look.post.vignetteIntensity = 0.0f;
        const engine::RgbImage composited = scene.Shoot(look);
        look.antiAliasing = 0;
        look.post.enabled = false;
        const engine::RgbImage aliased = scene.Shoot(look);
        ASSERT_FALSE(plain.rgb.empty());
        ASSERT_EQ(plain.rgb.size(), composited.rgb.size());
        // The edges are smoothed at all, or the comparison would say nothing about the samples.
        EXPECT_GT(Compare(plain, aliased, 8).pixelsOver, 200);
        const Difference d = Compare(plain, composited, 1);
        EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.largest;
    }
}

TEST(MultisamplePost, OcclusionAndBloomFromTheSamplesMatchThemFromAResolvedScene) {
    PostScene scene;
    SKIP_WITHOUT_GRAPHICS(scene.window, scene.error);
    for (const float renderScale : {1.0f, 0.65f}) {
        SCOPED_TRACE("render scale " + std::to_string(renderScale));
        engine::RenderSettings look = testing_support::RichLook(scene.e);
        look.fog = false;
        look.renderScale = renderScale;
        const engine::RgbImage fromSamples = scene.Shoot(look);
        // A motion blur keeps the composited picture for the next frame, which takes a resolved
        // copy of the scene; mixed with a frame just like it, it leaves the picture as it is.
        look.post.motionBlur = true;
        const engine::RgbImage resolved = scene.Shoot(look);
        const engine::RgbImage again = scene.Shoot(look);
        look.post.motionBlur = false;
        look.post.ambientOcclusion = false;
        look.post.bloom = false;
        const engine::RgbImage withoutEither = scene.Shoot(look);
        ASSERT_FALSE(fromSamples.rgb.empty());
        // Both effects show, or their agreement would say nothing.
        EXPECT_GT(Compare(resolved, withoutEither, 6).pixelsOver, 2000);
        EXPECT_EQ(Compare(resolved, again, 1).pixelsOver, 0) << "the resolved picture is not steady";
        // Only where a sample other than the one read differs (edges, and a bloom smoothed over many
        // texels) may the two ways part, and then by little.
        const Difference d = Compare(fromSamples, resolved, 2);
        EXPECT_LE(d.largest, 12);
        EXPECT_LT(d.pixelsOver, static_cast<int>(fromSamples.rgb.size() / 3 / 200))
            << "largest " << d.largest;
        EXPECT_LT(testing_support::MeanDifference(fromSamples.rgb, resolved.rgb), 0.3);
    }
}

}  // namespace
