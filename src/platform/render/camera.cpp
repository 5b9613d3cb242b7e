/*
 * Turns a lens and a placement into matrices and viewport points. ProjectionMatrix goes through
 * fieldOfView, so the focal length is the only stored zoom. Projection bundles both matrices, and
 * Camera::WorldToViewportPoint rebuilds them on each call.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object.h"
#include "platform/transform.h"

namespace engine {

float Camera::fieldOfView() const {
    const float f = std::max(focalLength, 1e-3f);
    return glm::degrees(2.0f * std::atan(kSensorHeight / (2.0f * f)));
}

void Camera::SetFieldOfView(float degrees) {
    // Stops short of 0 and 180 degrees, where the tangent would give an infinite or zero focal
    // length.
    const float half = glm::radians(glm::clamp(degrees, 0.01f, 179.0f)) * 0.5f;
    focalLength = kSensorHeight / (2.0f * std::tan(half));
}

glm::mat4 Camera::ViewMatrix(const Transform& transform) {
    // The inverse of the camera's placement, then z flipped: our forward is +z, the graphics
    // library's camera looks down -z. The flip keeps +x on the right.
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), transform.position());
    placement *= glm::mat4_cast(glm::normalize(transform.rotation()));
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClipPlane, 1e-3f);
    // Equal planes would make the projection divide by zero.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(glm::radians(fieldOfView()), std::max(aspect, 1e-3f), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    return Projection(aspect).WorldToViewportPoint(world);
}

ViewportProjection Camera::Projection(float aspect) const {
    return {ViewMatrix(transform()), ProjectionMatrix(aspect)};
}

glm::vec3 ViewportProjection::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 inView = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * inView;
    // w equals the distance in front, so it is zero in the camera's own plane. Behind the camera
    // it is negative and x and y come out mirrored: check z before using them.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -inView.z};
}

}  // namespace engine
