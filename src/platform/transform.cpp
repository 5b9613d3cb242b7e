/*
 * Works out world position, rotation and scale from local values and the chain of parents. The
 * local fields are public and can change without notice, so Current detects a stale result on each
 * read by comparing values and stamps. Setters turn a world value into the parent's space and
 * write only local fields; the next read picks the change up.
 */
#include "platform/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object.h"

namespace engine {

namespace {
const Transform* ParentTransform(const GameObject* owner) {
    const GameObject* parent = owner->parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay in
    // range. An ordinary case: -370 gives -10, then 350.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& e) {
    const glm::quat qx = glm::angleAxis(glm::radians(e.x), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(e.y), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(e.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of q = qy * qx * qz: read pitch from the rotated forward and up axes.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; forward = m[2], up = m[1], right = m[0]
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp above keeps a rounding excess such as 1.0000001 from making asin return NaN.
    float pitch = std::asin(sinPitch);
    float yaw = 0;
    float roll = 0;
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
        // axis and can't be told apart. Roll is set to 0 and yaw, read from the right axis,
        // carries the whole turn.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

const Transform::World& Transform::Current() const {
    // Reads happen on the game's thread only, so the stamp needs no lock.
    static std::uint64_t nextStamp = 0;
    const Transform* p = ParentTransform(owner_);
    // The parent comes first, because its stamp is only meaningful once it is up to date itself.
    const World* up = p != nullptr ? &p->Current() : nullptr;
    World& w = world_;
    if (w.stamp != 0 && w.parent == p && (up == nullptr || w.parentStamp == up->stamp) &&
        w.localPosition == localPosition && w.localRotation == localRotation && w.localScale == localScale)
        return w;
    w.localPosition = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.parent = p;
    w.parentStamp = up != nullptr ? up->stamp : 0;
    // The counter is shared by all transforms, so no two results have the same stamp. If a
    // parent's stamp goes from 4 to 9, a child that stored 4 recomputes on its next read.
    w.stamp = ++nextStamp;
    w.matrix = up != nullptr ? up->matrix * LocalMatrix() : LocalMatrix();
    w.rotation = up != nullptr ? up->rotation * localRotation : localRotation;
    // A per-axis product that ignores rotation; skew from a rotated child under uneven scale is
    // only in the matrix.
    w.scale = up != nullptr ? up->scale * localScale : localScale;
    return w;
}

glm::vec3 Transform::position() const {
    const Transform* p = ParentTransform(owner_);
    return p != nullptr ? p->TransformPoint(localPosition) : localPosition;
}

glm::quat Transform::rotation() const {
    return Current().rotation;
}

glm::vec3 Transform::lossyScale() const {
    return Current().scale;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = ParentTransform(owner_);
    localPosition = p != nullptr ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = ParentTransform(owner_);
    // Undoes the parent's turn first: under a parent at yaw 90, a world yaw of 120 is stored as
    // 30.
    localRotation = p != nullptr ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(const glm::vec3& target) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    const float yaw = std::atan2(f.x, f.z);
    // Negated because positive pitch tips forward down: a target straight above gives -90.
    const float pitch = -std::asin(glm::clamp(f.y, -1.0f, 1.0f));
    SetRotation(EulerToQuat({glm::degrees(pitch), glm::degrees(yaw), 0.0f}));
}

// Points are scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::WorldMatrix() const {
    return Current().matrix;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(Current().matrix * glm::vec4(local, 1.0f));
}

// Needs an invertible matrix, so no scale along the chain may be zero.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace engine
