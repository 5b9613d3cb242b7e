// The sky behind an empty world: from the horizon colour up to the zenith colour, with a glow about
// the sun. Its ray through each pixel is worked out at the corners of one big triangle, so the
// colour at any pixel must still be the colour of the way through that pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/window/window_service.h"
#include "support/offscreen_window.h"
#include "support/temp_dir.h"

namespace {

using engine::Engine;
using engine::GameObject;

// The sky's colour along the unit direction `d`.
glm::vec3 SkyAlong(glm::vec3 d, const engine::Camera& camera, const engine::Light& sun, glm::vec3 toSun) {
    const float up = std::clamp(d.y, 0.0f, 1.0f);
    const float t = std::clamp(up / 0.65f, 0.0f, 1.0f);
    const float rise = std::pow(t * t * (3.0f - 2.0f * t), 0.7f);
    glm::vec3 sky = glm::mix(glm::vec3(camera.backgroundColor), glm::vec3(camera.skyColor), rise);
    const float s = std::max(glm::dot(d, toSun), 0.0f);
    sky +=
        sun.color * std::min(sun.intensity, 1.5f) * (std::pow(s, 6.0f) * 0.10f + std::pow(s, 64.0f) * 0.25f);
    return glm::clamp(sky, 0.0f, 1.0f) * 255.0f;
}

TEST(SkyGradient, EveryPixelShowsTheSkyAlongItsOwnWayFromTheCamera) {
    Engine e;
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(e, error);
    SKIP_WITHOUT_GRAPHICS(window, error);
    GameObject& cameraObject = e.CreateObject("Camera");
    cameraObject.transform().localPosition = {3, 1, -2};
    cameraObject.transform().SetEulerAngles({-12.0f, 20.0f, 0.0f});
    const engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    GameObject& sunObject = e.CreateObject("Sun");
    // Low in the sky, a little to the right of where the camera looks.
    sunObject.transform().SetEulerAngles({10.0f, 205.0f, 0.0f});
    const engine::Light& sun = sunObject.AddComponent<engine::Light>();
    e.renderSettings().fog = false;
    e.renderSettings().post = {};
    e.renderSettings().antiAliasing = 0;
    e.Frame(1.0 / 60.0);
    testing_support::TempDir shots;
    const std::string path = (shots.path() / "sky.png").string();
    const engine::RgbImage picture = testing_support::ShootAndRead(*window, path);
    ASSERT_FALSE(picture.rgb.empty()) << path;
    const glm::vec3 toSun = -(sunObject.transform().rotation() * glm::vec3(0, 0, 1));
    const glm::vec3 forward = cameraObject.transform().rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 right = cameraObject.transform().rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 upward = cameraObject.transform().rotation() * glm::vec3(0, 1, 0);
    const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
    int sunward = 0;
    // Ways across the view: below the horizon, at it, towards the sun, high up, in the corners.
    // (In parts of the half field of view across and up.)
    const float up = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    for (const glm::vec2 turn : {glm::vec2(0.0f, 0.0f), glm::vec2(0.2f, -0.7f), glm::vec2(-0.4f, 0.9f),
                                 glm::vec2(0.9f, 0.4f), glm::vec2(-0.9f, -0.95f), glm::vec2(0.1f, 0.6f)}) {
        const glm::vec3 d = glm::normalize(forward + right * (turn.x * up * aspect) + upward * (turn.y * up));
        const glm::vec3 at =
            camera.WorldToViewportPoint(cameraObject.transform().position() + d * 10.0f, aspect);
        ASSERT_GT(at.z, 0.0f);
        const int x = static_cast<int>(at.x * static_cast<float>(picture.width));
        const int y = picture.height - 1 - static_cast<int>(at.y * static_cast<float>(picture.height));
        ASSERT_TRUE(x >= 0 && x < picture.width && y >= 0 && y < picture.height) << turn.x << "," << turn.y;
        const glm::vec3 expected = SkyAlong(d, camera, sun, toSun);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(x)) *
                              3u;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(picture.rgb[i + c], expected[c], 3.0) << "channel " << c << " at " << x << "," << y;
        if (glm::dot(d, toSun) > 0.9f) ++sunward;
    }
    EXPECT_GT(sunward, 0) << "no way looked towards the sun's glow";
}

}  // namespace
