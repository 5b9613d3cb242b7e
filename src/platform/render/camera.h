// The scene's camera: a physical lens on a 36 x 24 mm sensor. The focal length sets the vertical field
// of view, 2 * atan(24 / (2 * focalLength)); the game zooms by changing the focal length.
//
// The camera looks along its object's forward axis (+z) with its up axis (+y) up, so +x of a camera
// with no rotation shows to the right of the screen.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class Transform;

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

    void Reflect(Reflector& r) override {
        r.Field("focalLength", focalLength);
        r.Field("nearClipPlane", nearClipPlane);
        r.Field("farClipPlane", farClipPlane);
        r.Field("backgroundColor", backgroundColor);
        r.Field("skyColor", skyColor);
    }
};

}  // namespace engine
