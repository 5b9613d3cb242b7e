// The scene's camera: a physical lens on a 36 x 24 mm sensor. The focal length sets the vertical field
// of view, 2 * atan(24 / (2 * focalLength)); the game zooms by changing the focal length.
//
// A camera with a `targetTexture` draws into that named render texture (its own size and clear
// colour, no sky, fog, shadows or post effects) before the screen is drawn; an interface RawImage
// shows it. The first active camera without one draws the screen. Either draws only the objects
// whose layer is in its `cullingMask`.
//
// The camera looks along its object's forward axis (+z) with its up axis (+y) up, so +x of a camera
// with no rotation shows to the right of the screen.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class Transform;

// The camera's view and projection at one moment, for mapping many points in a frame: the same
// arithmetic as Camera::WorldToViewportPoint, without working out both matrices for every point.
struct ViewportProjection {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
};

class Camera final : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";
    static constexpr float kSensorWidth = 36.0f;   // mm
    static constexpr float kSensorHeight = 24.0f;  // mm

    float focalLength = 50.0f;  // mm
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    // The sky: backgroundColor at the horizon (the fog colour takes its place while fog is on),
    // skyColor straight up.
    glm::vec4 backgroundColor{0.80f, 0.89f, 0.96f, 1.0f};
    glm::vec4 skyColor{0.36f, 0.60f, 0.90f, 1.0f};
    // Bit n set: objects on layer n are drawn. -1 (every bit) draws every layer.
    int cullingMask = -1;
    // The render texture this camera draws into; empty draws the screen.
    std::string targetTexture;
    int targetWidth = 256;
    int targetHeight = 256;
    glm::vec4 targetClearColor{0.0f, 0.0f, 0.0f, 1.0f};

    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
    }

    // Vertical field of view in degrees.
    float fieldOfView() const;
    // Sets the focal length that gives this vertical field of view (degrees).
    void SetFieldOfView(float degrees);

    // World to view: the object's position and rotation (scale ignored), turned into the graphics
    // convention of a camera looking down its -z.
    static glm::mat4 ViewMatrix(const Transform& transform);
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Where a world point lands on a screen of this aspect: x, y in 0..1 from the bottom left, z the
    // distance in front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
    // Both matrices as the camera stands now; stale once it moves or zooms.
    ViewportProjection Projection(float aspect) const;

    void Reflect(Reflector& r) override {
        r.Field("focalLength", focalLength);
        r.Field("nearClipPlane", nearClipPlane);
        r.Field("farClipPlane", farClipPlane);
        r.Field("backgroundColor", backgroundColor);
        r.Field("skyColor", skyColor);
        r.Field("cullingMask", cullingMask);
        r.Field("targetTexture", targetTexture);
        r.Field("targetWidth", targetWidth);
        r.Field("targetHeight", targetHeight);
        r.Field("targetClearColor", targetClearColor);
    }
};

}  // namespace engine
