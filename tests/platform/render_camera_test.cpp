// The camera's physical lens and its projection: focal length to field of view, and which way the
// world lands on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/render/camera.h"

namespace {

using engine::Camera;

// The lens is set through the plain field and read back through fieldOfView(), so the angle must
// follow focalLength with no setter called in between. For 24 mm: 2 * atan(24 / 48) = 2 * 26.565 =
// 53.13 degrees.
TEST(CameraLens, FocalLengthGivesTheVerticalFieldOfViewOfA24MillimetreTallSensor) {
    struct Case {
        float focalLength;
        float degrees;
    };
    // 2 * atan(24 / (2 f)), worked out by hand: f = 12 looks at the sensor's half height at 45 degrees.
    const Case cases[] = {
        {12.0f, 90.0f}, {24.0f, 53.1301f}, {50.0f, 26.9915f}, {70.0f, 19.4552f}, {85.0f, 16.0714f}};
    for (const Case& c : cases) {
        Camera camera;
        camera.focalLength = c.focalLength;
        EXPECT_NEAR(camera.fieldOfView(), c.degrees, 1e-3f) << c.focalLength << " mm";
    }
}

TEST(CameraLens, SettingTheFieldOfViewChoosesTheMatchingFocalLength) {
    Camera camera;
    camera.SetFieldOfView(90.0f);
    EXPECT_NEAR(camera.focalLength, 12.0f, 1e-4f);
    camera.SetFieldOfView(30.0f);
    EXPECT_NEAR(camera.fieldOfView(), 30.0f, 1e-4f);
    // A longer lens (the game's zoom-in) narrows the view.
    const float wide = camera.fieldOfView();
    // 30 degrees is a lens of 12 / tan(15) = 44.8 mm; half as long again is 67.2 mm, which sees
    // about 20.3 degrees.
    camera.focalLength *= 1.5f;
    EXPECT_LT(camera.fieldOfView(), wide);
}

class CameraProjection : public ::testing::Test {
protected:
    // The object has no parent, so the local position and angles given here are its world ones as
    // well. The engine owns the camera handed back.
    Camera& Make(glm::vec3 position, glm::vec3 euler) {
        engine::GameObject& o = e.CreateObject("Camera");
        o.transform().localPosition = position;
        o.transform().SetLocalEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    engine::Engine e;
};

TEST_F(CameraProjection, RightIsRightAndUpIsUpForACameraLookingAlongForward) {
    Camera& c = Make({0, 0, 0}, {0, 0, 0});
    const float aspect = 9.0f / 16.0f;
    const glm::vec3 centre = c.WorldToViewportPoint({0, 0, 10}, aspect);
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(c.WorldToViewportPoint({1, 0, 10}, aspect).x, 0.5f);
    EXPECT_LT(c.WorldToViewportPoint({-1, 0, 10}, aspect).x, 0.5f);
    EXPECT_GT(c.WorldToViewportPoint({0, 1, 10}, aspect).y, 0.5f);
    // z is the signed distance along forward: 10 for the centre point above, negative here. Only
    // its sign tells a point behind the camera from one in front.
    EXPECT_LT(c.WorldToViewportPoint({0, 0, -10}, aspect).z, 0.0f) << "behind the camera";
}

TEST_F(CameraProjection, APointAtHalfTheFieldOfViewAboveTheAxisLandsOnTheTopEdge) {
    Camera& c = Make({0, 0, 0}, {0, 0, 0});
    c.focalLength = 35.0f;
    // At 35 mm tan(half) is 12 / 35 = 0.343, so 20 units ahead the top edge lies 6.86 up and, at
    // aspect 0.75, the side edge 5.14 across.
    const float half = glm::radians(c.fieldOfView() * 0.5f);
    const glm::vec3 top = c.WorldToViewportPoint({0, std::tan(half) * 20.0f, 20.0f}, 0.75f);
    EXPECT_NEAR(top.y, 1.0f, 1e-4f);
    // Across, the view is the aspect times as wide.
    const glm::vec3 side = c.WorldToViewportPoint({std::tan(half) * 20.0f * 0.75f, 0, 20.0f}, 0.75f);
    EXPECT_NEAR(side.x, 1.0f, 1e-4f);
}

TEST_F(CameraProjection, ATurnedAndPitchedCameraKeepsItsOwnRightOnTheRight) {
    struct Case {
        glm::vec3 euler;
    };
    const Case cases[] = {{{0, 90, 0}}, {{0, 200, 0}}, {{43, 0, 0}}, {{30, -60, 0}}, {{-20, 135, 0}}};
    for (const Case& k : cases) {
        Camera& c = Make({3, 5, -7}, k.euler);
        const engine::Transform& t = c.transform();
        const glm::vec3 ahead = t.position() + t.forward() * 12.0f;
        const glm::vec3 a = c.WorldToViewportPoint(ahead, 1.0f);
        EXPECT_NEAR(a.x, 0.5f, 1e-4f);
        EXPECT_NEAR(a.y, 0.5f, 1e-4f);
        // One unit sideways at distance 12 shifts the point by 1 / (24 * tan(half)) of the view.
        // Passing 0.55 needs tan(half) below 0.83, a lens longer than 14.4 mm, so this bound leans
        // on the default focal length.
        EXPECT_GT(c.WorldToViewportPoint(ahead + t.right(), 1.0f).x, 0.55f) << k.euler.x << "," << k.euler.y;
        EXPECT_GT(c.WorldToViewportPoint(ahead + t.up(), 1.0f).y, 0.55f) << k.euler.x << "," << k.euler.y;
    }
}

TEST(CameraMask, EachBitOfTheMaskLetsOneLayerThrough) {
    struct Case {
        int mask;
        int layer;
        bool drawn;
    };
    // 256 is bit 8, so it draws layer 8 and not 7, and ~256 does the reverse. Bit 31 is the sign
    // bit, written as -2147483647 - 1 because 2147483648 does not fit an int. Layers 32 and -1
    // have no bit and must be refused even by the full mask -1.
    const Case cases[] = {
        {-1, 0, true},   {-1, 31, true},   {1, 0, true},    {1, 1, false},       {256, 8, true},
        {256, 7, false}, {~256, 8, false}, {~256, 9, true}, {1 << 30, 30, true}, {-2147483647 - 1, 31, true},
        {0, 0, false},   {-1, 32, false},  {-1, -1, false},
    };
    for (const Case& c : cases) {
        engine::Camera camera;
        camera.cullingMask = c.mask;
        EXPECT_EQ(camera.DrawsLayer(c.layer), c.drawn) << "mask " << c.mask << ", layer " << c.layer;
    }
}

}  // namespace
