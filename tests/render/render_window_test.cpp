// The real renderer in an off-screen window: a tiny scene is drawn, screenshotted and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/showcase_scene.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/window/event_injection.h"
#include "platform/window/window_service.h"
#include "support/mesh_object.h"
#include "support/offscreen_window.h"
#include "support/pixel_rect.h"
#include "support/screenshot_folder.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Draws small scenes with the real renderer in an off-screen window, 540 by 960 pixels, and judges
// the pictures by their pixels. A test fills the fixture's engine with objects, calls Frame to
// have them drawn, then Shoot to get the picture, and finds the pixels to look at by projecting
// world points through its camera. The settings tests change one running engine step by step and
// compare the pictures before and after. Further tests feed window events in and read them back as
// input, or read the textures that a second camera draws.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // Rows are stored from the top down, three bytes a pixel, while viewport points and interface
    // rectangles count from the bottom, so the row is flipped here: in a picture 960 high, y 0
    // reads row 959. Nothing checks the range; x and y must lie inside the picture.
    glm::ivec3 At(int x, int yFromBottom) const {
        const int y = height - 1 - yFromBottom;
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            3u;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Takes the image by value and moves the bytes out of it, so the picture owns them without another
// copy.
Picture Load(engine::RgbImage image) {
    return {image.width, image.height, std::move(image.rgb)};
}

// Googletest builds a new fixture for each test, so a test starts with an engine of its own and
// can change render settings without putting them back.
class RenderWindow : public ::testing::Test {
protected:
    // A skip or a fatal failure raised in SetUp keeps the test's body from running, so the bodies
    // use the window without checking it for null.
    void SetUp() override {
        std::string error;
        window = testing_support::OpenOffscreenWindow(e, error);
        SKIP_WITHOUT_GRAPHICS(window, error);
    }

    // Returns the object rather than its renderer, so that a caller can go on to set its layer in
    // the same expression.
    GameObject& Mesh(const std::string& name, engine::MeshShape shape, glm::vec3 position, glm::vec3 size,
                     glm::vec4 color) {
        engine::MeshRenderer& mr = testing_support::AddMesh(e, name, shape, position, size);
        mr.color = color;
        return mr.gameObject();
    }

    engine::Camera& AddCamera(glm::vec3 position, glm::vec3 target) {
        GameObject& o = e.CreateObject("Camera");
        o.transform().localPosition = position;
        // The position has to be set first, because LookAt aims from where the object stands.
        o.transform().LookAt(target);
        auto& camera = o.AddComponent<engine::Camera>();
        camera.focalLength = 18.0f;  // a wide lens, about 67 degrees
        return camera;
    }

    void AddSun() {
        GameObject& o = e.CreateObject("Sun");
        o.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
        o.AddComponent<engine::Light>();
    }

    // A pixel rectangle (x0, y0, x1, y1 from the bottom left) of an interface element.
    glm::vec4 PixelRect(const GameObject& o) { return testing_support::PixelRectFromBottom(e, o); }

    // Does not call Frame itself: after changing objects or settings a test calls Frame first. The
    // result may be ignored where only the saved file is wanted.
    Picture Shoot(const std::string& name) {
        return Load(testing_support::ShootAndRead(*window, shots.File(name)));
    }

    // Kept where MONSTER_ISLES_SCREENSHOT_DIR says, to look at them.
    testing_support::ScreenshotFolder shots;
    // The window is opened on this engine and must go before it. Members are destroyed in reverse
    // order of declaration, so the window has to stay declared after the engine.
    Engine e;
    std::unique_ptr<engine::WindowService> window;
};

TEST_F(RenderWindow, ATinySceneShowsItsBoxWhereItProjectsAndItsInterfaceInItsRectangles) {
    Mesh("Ground", engine::MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, {0.45f, 0.72f, 0.36f, 1});
    Mesh("Box", engine::MeshShape::Box, {0, 1, 0}, {2, 2, 2}, {0.85f, 0.15f, 0.12f, 1});
    // A yellow box to the right (+x) must show on the right half of the picture.
    Mesh("RightBox", engine::MeshShape::Box, {3.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, {0.95f, 0.85f, 0.1f, 1});
    AddSun();
    engine::Camera& camera = AddCamera({0, 4, -9}, {0, 1, 0});

    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& panel = e.CreateObject("Panel", &canvas);
    auto& prt = panel.AddComponent<engine::RectTransform>();
    // Anchor and pivot are both the middle of the top edge, so the panel hangs 60 units below it.
    // A canvas unit is half a pixel at this window size, so 700 by 160 units come out as 350 by 80
    // pixels, from about x 95 to 445 and y 850 to 930.
    prt.anchorMin = prt.anchorMax = {0.5f, 1.0f};
    prt.pivot = {0.5f, 1.0f};
    prt.anchoredPosition = {0, -60};
    prt.sizeDelta = {700, 160};
    panel.AddComponent<engine::Image>().color = {0.10f, 0.12f, 0.30f, 1};
    GameObject& label = e.CreateObject("Label", &panel);
    auto& lrt = label.AddComponent<engine::RectTransform>();
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {1, 1};
    lrt.sizeDelta = {0, 0};
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Gold 1234";
    text.fontSize = 90;
    text.color = {1, 1, 1, 1};

    e.Frame(1.0 / 60.0);
    // The projections below multiply by 540 and 960 outright, so another size would make them read
    // the wrong pixels.
    ASSERT_EQ(e.screen().width, 540);
    ASSERT_EQ(e.screen().height, 960);
    const Picture p = Shoot("tiny_scene.png");
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);

    std::set<int> colours;
    // Steps 21 bytes, which is every seventh pixel: about 74,000 samples, plenty to tell a drawn
    // scene from a flat one.
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3 * std::size_t{7})
        colours.insert(p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the picture is (nearly) one colour";

    const float aspect = 540.0f / 960.0f;
    const glm::vec3 box = camera.WorldToViewportPoint({0, 1, 0}, aspect);
    // The camera looks straight at this point, so it projects to the middle of the viewport, pixel
    // 270, 480. What shows there is the box's front, so red must lead both other channels.
    const glm::ivec3 boxPixel = p.At(static_cast<int>(box.x * 540), static_cast<int>(box.y * 960));
    EXPECT_GT(boxPixel.r, boxPixel.g + 60)
        << "box centre shows " << boxPixel.r << "," << boxPixel.g << "," << boxPixel.b;
    EXPECT_GT(boxPixel.r, boxPixel.b + 60);

    const glm::vec3 right = camera.WorldToViewportPoint({3.5f, 0.75f, 0}, aspect);
    EXPECT_GT(right.x, 0.55f);
    const glm::ivec3 rightPixel = p.At(static_cast<int>(right.x * 540), static_cast<int>(right.y * 960));
    EXPECT_GT(rightPixel.r, 120);
    EXPECT_GT(rightPixel.g, 100);
    EXPECT_LT(rightPixel.b, rightPixel.g - 50) << "the +x box is not yellow on the right";

    // The panel's colour fills its rectangle; the label's white glyphs sit inside it.
    const glm::vec4 r = PixelRect(panel);
    int panelPixels = 0, white = 0, total = 0;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.w) - 2; ++y) {
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.z) - 2; ++x) {
            const glm::ivec3 c = p.At(x, y);
            ++total;
            // The panel's colour in bytes: 0.10, 0.12 and 0.30 times 255 round to 26, 31 and 77.
            // The slack of 12 on each channel takes in small shifts but not the glyphs' white.
            if (std::abs(c.r - 26) < 12 && std::abs(c.g - 31) < 12 && std::abs(c.b - 77) < 12) ++panelPixels;
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        }
    }
    ASSERT_GT(total, 0);
    EXPECT_GT(panelPixels, total / 2) << "the panel is not drawn in its rectangle";
    // Glyphs are thin, so white has to cover more than a fiftieth of the rectangle but, below,
    // less than half: a label drawn as a solid block fails too.
    EXPECT_GT(white, total / 50) << "the text's glyphs are missing from its rectangle";
    EXPECT_LT(white, total / 2);
    // Outside the panel, above the scene, nothing is white.
    EXPECT_LT(p.At(20, 20).r, 230);
}

TEST_F(RenderWindow, FiveHundredCopiesOfOneMeshAreDrawnInAFewCalls) {
    Mesh("Ground", engine::MeshShape::Plane, {0, 0, 0}, {80, 1, 80}, {0.45f, 0.72f, 0.36f, 1});
    for (int i = 0; i < 500; ++i) {
        // Twenty-five to a row.
        const int column = i % 25;
        // Crate 0 stands at x -18, z 0 and crate 499 at column 24, row 19, which is x 18, z 28.5.
        // With 1.5 between centres and sides of 1, no two touch.
        const int row = i / 25;
        Mesh("Crate", engine::MeshShape::Box,
             {static_cast<float>(column) * 1.5f - 18, 0.5f, static_cast<float>(row) * 1.5f}, {1, 1, 1},
             {0.7f, 0.5f, 0.3f, 1});
    }
    AddSun();
    AddCamera({0, 25, -20}, {0, 0, 12});
    e.Frame(1.0 / 60.0);
    const engine::RenderStats& s = window->renderStats();
    // The 500 crates and the ground. The two counts after it are lower bounds, so some crates may
    // be left out of the view or the shadow map.
    EXPECT_EQ(s.meshRenderers, 501);
    EXPECT_GT(s.instancesDrawn, 400);
    EXPECT_GT(s.shadowCasters, 400);
    // Ground and crates, each once for the shadow map and once for the picture, and the sky.
    EXPECT_LE(s.drawCalls, 8);
    Shoot("five_hundred_crates.png");
}

}  // namespace

namespace {

TEST_F(RenderWindow, TheShowcaseIslandRendersAtEveryQualityLevel) {
    const engine::Showcase island = engine::BuildShowcase(e);
    struct Level {
        const char* file;
        int samples;
        engine::ShadowResolution shadow;
        bool occlusion, vignette, bloom;
    };
    // The middle row turns on the occlusion alone, so its effect can be seen without the bloom and
    // the vignette. Settings not listed here stay as they were before the loop.
    const Level levels[] = {{"showcase_q1.png", 0, engine::ShadowResolution::Low, false, false, false},
                            {"showcase_ao.png", 0, engine::ShadowResolution::Medium, true, false, false},
                            {"showcase_q4.png", 4, engine::ShadowResolution::Medium, true, true, true}};
    for (const Level& l : levels) {
        auto& rs = e.renderSettings();
        rs.antiAliasing = l.samples;
        rs.shadowResolution = l.shadow;
        rs.post.ambientOcclusion = l.occlusion;
        rs.post.vignette = l.vignette;
        rs.post.bloom = l.bloom;
        e.Frame(1.0 / 60.0);
        Shoot(l.file);
        // The test itself compares no pixels of these pictures; what it holds down is the number
        // of draw calls, at the costliest level as at the plainest.
        EXPECT_LT(window->renderStats().drawCalls, 60) << l.file;
    }
    // From far above: the sea, the beach, the sky and the fog.
    island.camera->transform().localPosition = {0, 62, -58};
    island.camera->transform().LookAt({0, 0, 4});
    island.camera->GetComponent<engine::Camera>()->focalLength = 24.0f;
    // The settings are still those of the loop's last row: four samples, medium shadows and all
    // three effects.
    e.Frame(1.0 / 60.0);
    Shoot("showcase_wide.png");
    EXPECT_GT(window->renderStats().instancesDrawn, 200);
}

}  // namespace

namespace {

// Mean of the three channels over a rectangle (x0, y0, x1, y1 from the bottom left), on the scale
// 0 to 255. The upper ends are left out, so {0, 0, 40, 40} covers 1600 pixels. An empty rectangle
// gives 0 instead of dividing by zero; one that reaches outside the picture is not caught.
double Brightness(const Picture& p, glm::ivec4 rect) {
    double sum = 0;
    int n = 0;
    for (int y = rect.y; y < rect.w; ++y) {
        for (int x = rect.x; x < rect.z; ++x) {
            const glm::ivec3 c = p.At(x, y);
            sum += c.r + c.g + c.b;
            ++n;
        }
    }
    return n > 0 ? sum / (3.0 * n) : 0.0;
}

// Packs a pixel into one number, a byte to a channel, so two pixels match only when all three
// channels do: 26, 31, 77 becomes 0x1A1F4D.
std::size_t DistinctColours(const Picture& p) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
        colours.insert(p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2]);
    return colours.size();
}

// The settings pile up: shadows, then fog, then smoothing, then the vignette, each step keeping
// the ones before. A new step therefore has to be compared with a picture that differs from it by
// nothing else that touches the pixels measured.
TEST_F(RenderWindow, TheQualitySettingsChangeThePicture) {
    Mesh("Ground", engine::MeshShape::Plane, {0, 0, 0}, {60, 1, 200}, {0.6f, 0.6f, 0.6f, 1});
    Mesh("Tower", engine::MeshShape::Box, {0, 2, 2}, {2, 4, 2}, {0.9f, 0.3f, 0.2f, 1});
    Mesh("FarBox", engine::MeshShape::Box, {0, 2, 90}, {6, 4, 2}, {0.9f, 0.2f, 0.2f, 1});
    AddSun();
    engine::Camera& camera = AddCamera({0, 6, -10}, {0, 1, 6});
    auto& rs = e.renderSettings();
    rs.fog = false;
    rs.shadows = engine::ShadowMode::Off;
    const glm::vec3 far = camera.WorldToViewportPoint({0, 2, 90}, 540.0f / 960.0f);
    // The camera does not move in this test, so this pixel shows the far box's place in all the
    // pictures.
    const int fx = static_cast<int>(far.x * 540), fy = static_cast<int>(far.y * 960);

    e.Frame(1.0 / 60.0);
    const Picture plain = Shoot("settings_plain.png");
    rs.shadows = engine::ShadowMode::Soft;
    e.Frame(1.0 / 60.0);
    const Picture shadowed = Shoot("settings_shadows.png");
    // The sun stands to the right, behind the camera: the tower's shadow falls to its left.
    const glm::ivec4 leftOfTower{130, 340, 205, 450};
    EXPECT_LT(Brightness(shadowed, leftOfTower), Brightness(plain, leftOfTower) - 15.0)
        << "the tower throws no shadow";
    // Ground to the right, out of the shadow's reach, must stay as it was: shadows may not darken
    // the whole picture.
    EXPECT_NEAR(Brightness(shadowed, {400, 0, 540, 300}), Brightness(plain, {400, 0, 540, 300}), 0.5);

    rs.fog = true;
    rs.fogStart = 10;
    rs.fogEnd = 100;
    rs.fogColor = {0.2f, 0.4f, 1.0f};
    e.Frame(1.0 / 60.0);
    const Picture foggy = Shoot("settings_fog.png");
    // The camera stands at z -10 and the box's front at z 89, about 99 apart and close to the
    // fog's end at 100. The box's own blue is 0.2 and the fog's is 1, so its blue has to climb.
    EXPECT_GT(foggy.At(fx, fy).b, plain.At(fx, fy).b + 60) << "the far box does not fade into the fog";

    rs.antiAliasing = 4;
    e.Frame(1.0 / 60.0);
    const Picture smooth = Shoot("settings_msaa.png");
    // Smoothing mixes the colours on both sides of an edge, which adds shades that the unsmoothed
    // picture lacks.
    EXPECT_GT(DistinctColours(smooth), DistinctColours(foggy) + 50) << "edges are not smoothed";

    rs.post.vignette = true;
    rs.post.vignetteIntensity = 0.5f;
    e.Frame(1.0 / 60.0);
    const Picture vignette = Shoot("settings_vignette.png");
    const glm::ivec4 corner{0, 0, 40, 40};
    const glm::ivec4 centre{250, 460, 290, 500};
    EXPECT_LT(Brightness(vignette, corner), Brightness(smooth, corner) - 10.0);
    EXPECT_NEAR(Brightness(vignette, centre), Brightness(smooth, centre), 3.0);

    // Puts all the post settings back to their defaults, the vignette among them; fog, shadows and
    // the four samples stay on under the effects that follow.
    rs.post = {};
    rs.post.ambientOcclusion = true;
    rs.post.bloom = true;
    rs.post.depthOfField = true;
    rs.post.chromaticAberration = true;
    rs.post.motionBlur = true;
    e.Frame(1.0 / 60.0);
    e.Frame(1.0 / 60.0);
    const Picture everything = Shoot("settings_all_effects.png");
    EXPECT_GT(DistinctColours(everything), 100u);
    // A point on the tower's front: its centre is at z 2 and it is 2 deep, so the front is at z 1.
    // Camera and tower both stand at x 0, hence the middle column, 270.
    const glm::ivec3 tower =
        everything.At(270, static_cast<int>(camera.WorldToViewportPoint({0, 2, 1}, 540.0f / 960.0f).y * 960));
    EXPECT_GT(tower.r, tower.b + 40) << "the effects washed the picture out";
}

// Ambient occlusion darkens the ground at the foot of a wall, as a soft band: the shade it adds
// changes little from one pixel to the next (no dots), and open ground far from the wall keeps its
// brightness.
TEST_F(RenderWindow, AmbientOcclusionShadesTheFootOfAWallSmoothly) {
    Mesh("Ground", engine::MeshShape::Plane, {0, 0, 0}, {60, 1, 200}, {0.7f, 0.7f, 0.7f, 1});
    Mesh("Wall", engine::MeshShape::Box, {0, 1.5f, 2}, {8, 3, 1}, {0.7f, 0.7f, 0.7f, 1});
    AddSun();
    engine::Camera& camera = AddCamera({0, 5, -6}, {0, 0.5f, 2});
    auto& rs = e.renderSettings();
    rs.fog = false;
    // With fog and shadows off in both pictures, the occlusion is the one setting that can make
    // them differ.
    rs.shadows = engine::ShadowMode::Off;
    e.Frame(1.0 / 60.0);
    const Picture plain = Shoot("occlusion_off.png");
    rs.post.ambientOcclusion = true;
    e.Frame(1.0 / 60.0);
    e.Frame(1.0 / 60.0);
    const Picture shaded = Shoot("occlusion_on.png");

    // The band of ground just in front of the wall's foot, across the middle of the picture.
    const glm::vec3 foot = camera.WorldToViewportPoint({0, 0, 1.3f}, 540.0f / 960.0f);
    const int fy = static_cast<int>(foot.y * 960);
    // The wall's front is at z 1.5, so the point projected lies on the ground 0.2 before it. The
    // band takes 12 rows below that point and 6 above, and 100 columns to each side of the middle;
    // the open patch lies near the bottom of the picture.
    const glm::ivec4 band{170, fy - 12, 370, fy + 6};
    const glm::ivec4 open{170, 20, 370, 70};
    EXPECT_LT(Brightness(shaded, band), Brightness(plain, band) - 3.0) << "the wall's foot is not shaded";
    EXPECT_NEAR(Brightness(shaded, open), Brightness(plain, open), 1.0);
    double roughness = 0;
    int n = 0;
    for (int y = band.y; y < band.w; ++y) {
        for (int x = band.x; x + 1 < band.z; ++x) {
            // The shade is the green a pixel lost when the occlusion came on. Subtracting the
            // plain picture removes the ground's own lighting, so only the unevenness of the shade
            // is summed. Shades of 10, 11, 10 in a row make two steps of 1, a mean of 1, and fail;
            // the loop stops one short so that the right neighbour stays in the band.
            const int shadeHere = plain.At(x, y).g - shaded.At(x, y).g;
            const int shadeNext = plain.At(x + 1, y).g - shaded.At(x + 1, y).g;
            roughness += std::abs(shadeHere - shadeNext);
            ++n;
        }
    }
    EXPECT_LT(roughness / n, 0.6) << "the shade is dotted";
}

// The bloom and the ambient occlusion are worked out together at half size, and each must come
// through as it does alone: a white box glows onto the dark ground beside it, the glow fading with
// distance; the foot of a wall is shaded; with both on, the glow adds what it added alone and the
// wall's foot keeps the shade it had alone; ground far from both keeps its brightness.
TEST_F(RenderWindow, BloomAndOcclusionTogetherEachLookAsTheyDoAlone) {
    Mesh("Ground", engine::MeshShape::Plane, {0, 0, 0}, {60, 1, 200}, {0.25f, 0.25f, 0.25f, 1});
    Mesh("WhiteBox", engine::MeshShape::Box, {-2.5f, 0.8f, 2}, {1.6f, 1.6f, 1.6f}, {1, 1, 1, 1});
    Mesh("Wall", engine::MeshShape::Box, {2.5f, 1.5f, 3}, {3, 3, 1}, {0.25f, 0.25f, 0.25f, 1});
    AddSun();
    engine::Camera& camera = AddCamera({0, 7, -6}, {0, 0.5f, 2});
    auto& rs = e.renderSettings();
    rs.fog = false;
    rs.shadows = engine::ShadowMode::Off;
    const auto pixel = [&](glm::vec3 world) {
        const glm::vec3 v = camera.WorldToViewportPoint(world, 540.0f / 960.0f);
        return glm::ivec2(static_cast<int>(v.x * 540), static_cast<int>(v.y * 960));
    };
    // Eight by eight pixels around a point, so that one odd pixel cannot decide a comparison.
    const auto patch = [](glm::ivec2 c) { return glm::ivec4{c.x - 4, c.y - 4, c.x + 4, c.y + 4}; };
    // Ground to the left of the white box: right beside it, a little farther, and far away.
    const glm::ivec4 beside = patch(pixel({-3.42f, 0, 2}));
    // The white box's left side is at x -3.3 (centre -2.5, half its width 0.8). The two glow
    // patches are centred 0.12 and 0.45 away from it, the open one 2.7 to the left and farther
    // back.
    const glm::ivec4 farther = patch(pixel({-3.75f, 0, 2}));
    const glm::ivec4 open = patch(pixel({-6.0f, 0, 8}));
    const glm::ivec2 foot = pixel({2.5f, 0, 2.35f});
    // The wall's front is at z 2.5 and this foot 0.15 before it. The band leans downwards, 6 rows
    // against 2, to stay on the ground and off the wall.
    const glm::ivec4 footBand{foot.x - 40, foot.y - 6, foot.x + 40, foot.y + 2};

    e.Frame(1.0 / 60.0);
    const Picture plain = Shoot("glow_off.png");
    rs.post.bloom = true;
    e.Frame(1.0 / 60.0);
    const Picture glowing = Shoot("glow_on.png");
    rs.post.bloom = false;
    rs.post.ambientOcclusion = true;
    e.Frame(1.0 / 60.0);
    const Picture shaded = Shoot("glow_off_occlusion_on.png");
    rs.post.bloom = true;
    e.Frame(1.0 / 60.0);
    const Picture both = Shoot("glow_and_occlusion.png");

    // The change keeps its sign: a glow comes out positive, a shade negative.
    const auto added = [&](const Picture& with, const Picture& without, glm::ivec4 rect) {
        return Brightness(with, rect) - Brightness(without, rect);
    };
    const double glow = added(glowing, plain, beside);
    EXPECT_GT(glow, 4.0) << "the white box does not glow";
    EXPECT_LT(added(glowing, plain, farther), glow * 0.6) << "the glow does not fade";
    EXPECT_LT(added(shaded, plain, footBand), -3.0) << "the wall's foot is not shaded";
    // The glow is measured over the occluded picture here and over the plain one above, and the
    // two may differ by a quarter: a glow of 8 passes from 6 to 10. The floor of 1 counts only for
    // glows below 4.
    EXPECT_NEAR(added(both, shaded, beside), glow, std::max(1.0, glow * 0.25))
        << "with the occlusion on, the glow changed";
    EXPECT_NEAR(Brightness(both, footBand), Brightness(shaded, footBand), 1.0)
        << "with the bloom on, the wall's foot changed its shade";
    for (const Picture* p : {&glowing, &shaded, &both})
        EXPECT_NEAR(Brightness(*p, open), Brightness(plain, open), 1.0);
}

TEST_F(RenderWindow, AWorldSpaceLabelHidesBehindWhatStandsInFrontOfIt) {
    Mesh("Ground", engine::MeshShape::Plane, {0, 0, 0}, {60, 1, 60}, {0.4f, 0.6f, 0.4f, 1});
    Mesh("Wall", engine::MeshShape::Box, {-2, 2, 0}, {3, 4, 0.5f}, {0.2f, 0.2f, 0.8f, 1});
    AddSun();
    engine::Camera& camera = AddCamera({0, 2, -10}, {0, 2, 0});
    auto label = [&](glm::vec3 at) -> GameObject& {
        GameObject& o = e.CreateObject("Label");
        o.transform().localPosition = at;
        // Shrinks the canvas's 100 by 100 units to a square one world unit wide.
        o.transform().localScale = glm::vec3(0.01f);
        o.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.sizeDelta = {100, 100};
        o.AddComponent<engine::Image>().color = {1, 1, 1, 1};
        return o;
    };
    // Seen from x 0, z -10, the line to this label's centre crosses z 0 at x -2 * 10 / 13, about
    // -1.5. The wall spans x -3.5 to -0.5 there, so it covers the label from the camera's side.
    label({-2, 2, 3});  // behind the wall
    label({2, 2, -3});  // in the open
    e.Frame(1.0 / 60.0);
    const Picture p = Shoot("world_labels.png");
    const float aspect = 540.0f / 960.0f;
    const glm::vec3 hidden = camera.WorldToViewportPoint({-2, 2, 3}, aspect);
    const glm::vec3 shown = camera.WorldToViewportPoint({2, 2, -3}, aspect);
    const glm::ivec3 h = p.At(static_cast<int>(hidden.x * 540), static_cast<int>(hidden.y * 960));
    const glm::ivec3 s = p.At(static_cast<int>(shown.x * 540), static_cast<int>(shown.y * 960));
    // A white label has equal channels and would fail this, whereas the wall is far bluer than it
    // is red.
    EXPECT_GT(h.b, h.r + 40) << "the wall should cover the label behind it";
    EXPECT_GT(s.r, 240);
    EXPECT_GT(s.g, 240);
    EXPECT_GT(s.b, 240);
}

// Writes down what one frame's input reports, keys first and then pointers in the order the engine
// lists them, which fixes the order a test has to expect. Held keys and moving pointers leave no
// entry, as only presses, releases, beginnings and ends are recorded.
class Recorder : public engine::BehaviourOf<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    std::vector<std::string> seen;
    void Update() override {
        const engine::Input& in = engine().input();
        if (in.GetKeyDown(engine::Key::W)) seen.push_back("W down");
        if (in.GetKeyUp(engine::Key::W)) seen.push_back("W up");
        if (in.GetKeyDown(engine::Key::Escape)) seen.push_back("Escape down");
        for (const engine::Pointer& p : in.pointers()) {
            if (p.phase == engine::PointerPhase::Began) {
                seen.push_back("pointer " + std::to_string(p.id) + " at " +
                               std::to_string(static_cast<int>(p.position.x)) + "," +
                               std::to_string(static_cast<int>(p.position.y)));
            }
            if (p.phase == engine::PointerPhase::Ended)
                seen.push_back("pointer " + std::to_string(p.id) + " up");
        }
    }
};

TEST_F(RenderWindow, WindowEventsBecomeTheEnginesKeysAndPointersWithTheOriginAtTheBottomLeft) {
    auto& rec = e.CreateObject("Recorder").AddComponent<Recorder>();
    // Events go in before Frame, and the Recorder's Update sees them during it. A press and its
    // release are put in separate frames here, so that the state between them can be checked too.
    ASSERT_TRUE(engine::injected::Key(engine::Key::W, true));
    ASSERT_TRUE(engine::injected::MouseButton(100, 200, true));
    ASSERT_TRUE(engine::injected::Finger(77, 0.25f, 0.25f, true));
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(e.input().GetKey(engine::Key::W));
    ASSERT_TRUE(engine::injected::Key(engine::Key::W, false));
    ASSERT_TRUE(engine::injected::Key(engine::Key::Escape, true));
    ASSERT_TRUE(engine::injected::MouseMotion(120, 220));
    ASSERT_TRUE(engine::injected::MouseButton(120, 220, false));
    ASSERT_TRUE(engine::injected::Finger(77, 0.25f, 0.25f, false));
    e.Frame(1.0 / 60.0);
    EXPECT_FALSE(e.input().GetKey(engine::Key::W));
    // The first three entries come from the first frame, the rest from the second. Heights flip
    // from the top to the bottom: the mouse's 200 becomes 960 - 200 = 760. The finger comes in
    // fractions of the window: 0.25 * 540 = 135 across and 960 - 0.25 * 960 = 720 up. Its own id,
    // 77, becomes pointer 1, beside the mouse's 0.
    const std::vector<std::string> expected = {"W down",      "pointer 0 at 100,760", "pointer 1 at 135,720",
                                               "W up",        "Escape down",          "pointer 0 up",
                                               "pointer 1 up"};
    EXPECT_EQ(rec.seen, expected);
    // An ended pointer is still listed in the frame that reports its end, and must be gone in the
    // next.
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(e.input().pointers().empty());
    EXPECT_FALSE(window->quitRequested());
    ASSERT_TRUE(engine::injected::CloseWindow());
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(window->quitRequested());
}

TEST_F(RenderWindow, TheWindowReportsItsSizeResolutionsAndTheTimeToItsFirstFrame) {
    EXPECT_LT(window->TimeToFirstFrame(), 0.0) << "no frame shown yet";
    e.Frame(1.0 / 60.0);
    EXPECT_GT(window->TimeToFirstFrame(), 0.0);
    EXPECT_LT(window->TimeToFirstFrame(), 30.0);
    EXPECT_EQ(e.screen().width, 540);
    EXPECT_EQ(e.screen().height, 960);
    const auto& rs = e.renderSettings();
    ASSERT_FALSE(rs.resolutions.empty());
    EXPECT_GE(rs.currentResolution, 0);
    // The current resolution is an index into the list, which is why an empty list ends the test
    // before this.
    EXPECT_LT(rs.currentResolution, static_cast<int>(rs.resolutions.size()));
    EXPECT_FALSE(window->description().empty());
}

// A preview rig far below the world: its camera draws layer 8 into "preview", 160 x 120 on a slate
// clear colour. A green box on layer 8 sits up and to the left of the rig's centre, a red box on
// layer 0 to the right; a magenta box on layer 8 stands in front of the main camera.
class RenderTargets : public RenderWindow {
protected:
    static constexpr int kPreviewLayer = 8;
    static constexpr glm::vec3 kRig{0, -200, 0};

    // Each test has to call this before it uses the two cameras, whose pointers are null until
    // then.
    void BuildScene() {
        AddSun();
        Mesh("Ground", engine::MeshShape::Plane, {0, 0, 0}, {40, 1, 40}, {0.45f, 0.72f, 0.36f, 1});
        // Made before the main camera, so that engine order alone cannot pick the right one.
        GameObject& rig = e.CreateObject("PreviewCamera");
        rig.transform().localPosition = kRig + glm::vec3(0, 0, -6);
        rig.transform().LookAt(kRig);
        preview = &rig.AddComponent<engine::Camera>();
        preview->focalLength = 35.0f;
        // One bit to a layer: this mask holds bit 8 alone, and the main camera's, its complement,
        // holds every other layer.
        preview->cullingMask = 1 << kPreviewLayer;
        preview->targetTexture = "preview";
        preview->targetWidth = 160;
        preview->targetHeight = 120;
        preview->targetClearColor = {0.2f, 0.3f, 0.4f, 1};
        Mesh("Shown", engine::MeshShape::Box, kRig + kShown, {1, 1, 1}, {0.1f, 0.85f, 0.15f, 1})
            .SetLayer(kPreviewLayer);
        Mesh("OtherLayer", engine::MeshShape::Box, kRig + kOther, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
        Mesh("PreviewOnly", engine::MeshShape::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.9f, 1})
            .SetLayer(kPreviewLayer);
        main = &AddCamera({0, 4, -9}, {0, 1, 0});
        main->cullingMask = ~(1 << kPreviewLayer);
    }

    // Texture pixel (x, y from the bottom) where a world point projects.
    glm::ivec2 TexturePoint(glm::vec3 world) const {
        // The aspect has to be the texture's, 4 to 3, not the window's; with the window's, x would
        // land in the wrong column.
        const glm::vec3 v = preview->WorldToViewportPoint(world, 160.0f / 120.0f);
        return {static_cast<int>(v.x * 160), static_cast<int>(v.y * 120)};
    }

    static constexpr glm::vec3 kShown{-1.2f, 0.6f, 0};
    static constexpr glm::vec3 kOther{1.2f, 0, 0};
    // Borrowed pointers: the components belong to objects in the fixture's engine, which must
    // outlive their use.
    engine::Camera* preview = nullptr;
    engine::Camera* main = nullptr;
};

// The rig's clear colour in bytes: 0.2, 0.3 and 0.4 times 255 give 51, 77 and 102. The slack of 2
// leaves room for rounding, so the colour must arrive unlit and unfogged.
bool IsClearColour(glm::ivec3 c) {
    return std::abs(c.r - 51) <= 2 && std::abs(c.g - 77) <= 2 && std::abs(c.b - 102) <= 2;
}
// Compares channels with each other instead of with one exact colour, because the light changes
// how bright each side of a box is.
bool IsGreen(glm::ivec3 c) {
    return c.g > c.r + 60 && c.g > c.b + 60;
}
bool IsMagenta(glm::ivec3 c) {
    return c.r > c.g + 60 && c.b > c.g + 60;
}

TEST_F(RenderTargets, ATargetCameraDrawsOnlyItsLayerOnItsClearColourAtItsOwnSize) {
    BuildScene();
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(window->renderStats().renderTextures, 1);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window->ReadRenderTexture("preview", rgba, w, h));
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 120);
    EXPECT_FALSE(window->ReadRenderTexture("nothing drew this", rgba, w, h));
    // Read again, because the call that had to fail was handed the same buffer and sizes.
    ASSERT_TRUE(window->ReadRenderTexture("preview", rgba, w, h));
    const auto at = [&](glm::ivec2 p) {
        // Four bytes a pixel and rows from the bottom up, so the row is not flipped here as it is
        // for a screenshot.
        const std::size_t i = (static_cast<std::size_t>(p.y) * 160u + static_cast<std::size_t>(p.x)) * 4u;
        return glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]);
    };
    for (glm::ivec2 corner : {glm::ivec2(1, 1), glm::ivec2(158, 1), glm::ivec2(1, 118), glm::ivec2(158, 118)})
        EXPECT_TRUE(IsClearColour(at(corner))) << corner.x << "," << corner.y;
    const glm::ivec2 shown = TexturePoint(kRig + kShown);
    // The box stands up and to the left of the rig's centre, so it must fall left of column 80 and
    // above row 60. A mirrored or upturned projection is caught here.
    EXPECT_LT(shown.x, 80);
    EXPECT_GT(shown.y, 60);
    EXPECT_TRUE(IsGreen(at(shown))) << "the box on the camera's layer is missing";
    const glm::ivec3 other = at(TexturePoint(kRig + kOther));
    EXPECT_TRUE(IsClearColour(other))
        << "a box of another layer shows: " << other.r << "," << other.g << "," << other.b;
    int green = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) green += IsGreen({rgba[i], rgba[i + 1], rgba[i + 2]});
    // More than 192 of the texture's 19,200 pixels, so a stray green dot is not enough.
    EXPECT_GT(green, 160 * 120 / 100);
}

TEST_F(RenderTargets, TheMainCameraLeavesOutTheLayersItsMaskDoesNotHold) {
    BuildScene();
    const glm::vec3 box = main->WorldToViewportPoint({0, 1, 0}, 540.0f / 960.0f);
    // The magenta box stands exactly where the main camera looks, so this is the middle of the
    // screen, 270, 480.
    const glm::ivec2 pixel(static_cast<int>(box.x * 540), static_cast<int>(box.y * 960));
    e.Frame(1.0 / 60.0);
    const glm::ivec3 masked = Shoot("masked.png").At(pixel.x, pixel.y);
    EXPECT_FALSE(IsMagenta(masked)) << "the preview layer shows on the screen";
    // The same scene with every layer in the mask: the box is there, so it was the mask.
    main->cullingMask = -1;
    e.Frame(1.0 / 60.0);
    EXPECT_TRUE(IsMagenta(Shoot("unmasked.png").At(pixel.x, pixel.y)));
}

TEST_F(RenderTargets, ARawImageShowsTheTextureInItsRectangleAndAnInactiveCameraDrawsNothing) {
    BuildScene();
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& spot = e.CreateObject("Preview", &canvas);
    auto& rt = spot.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {400, 300};
    spot.AddComponent<engine::RawImage>().texture = "preview";
    e.Frame(1.0 / 60.0);
    const Picture p = Shoot("raw_image.png");
    const glm::vec4 r = PixelRect(spot);
    // Half a pixel to a unit: 400 by 300 units become 200 by 150 pixels, which keeps the texture's
    // shape of 160 by 120. The halves used below, 100 and 75, rest on this size.
    ASSERT_NEAR(r.z - r.x, 200.0f, 1.0f);
    ASSERT_NEAR(r.w - r.y, 150.0f, 1.0f);
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    EXPECT_TRUE(IsClearColour(p.At(x0 + 3, y0 + 3)));
    EXPECT_TRUE(IsClearColour(p.At(static_cast<int>(r.z) - 3, static_cast<int>(r.w) - 3)));
    EXPECT_FALSE(IsClearColour(p.At(x0 - 3, y0 - 3))) << "the texture spills out of its rectangle";
    // The green box stands where the camera saw it: up and to the left, not mirrored.
    int upperLeft = 0, lowerHalf = 0;
    for (int y = y0; y < static_cast<int>(r.w); ++y) {
        for (int x = x0; x < static_cast<int>(r.z); ++x) {
            if (!IsGreen(p.At(x, y))) continue;
            // Counts green in the upper left quarter and in the whole lower half. A picture
            // mirrored sideways would leave the first count empty, and one upside down would fill
            // the second.
            if (y >= y0 + 75 && x < x0 + 100) ++upperLeft;
            if (y < y0 + 75) ++lowerHalf;
        }
    }
    EXPECT_GT(upperLeft, 100);
    EXPECT_LT(lowerHalf, upperLeft / 10);

    // A closed preview costs nothing: its camera's object inactive, nothing is drawn into textures.
    preview->gameObject().SetActive(false);
    e.Frame(1.0 / 60.0);
    // The count belongs to the latest frame, so it falls from 1 to 0 although the raw image still
    // names the texture.
    EXPECT_EQ(window->renderStats().renderTextures, 0);
}

}  // namespace
