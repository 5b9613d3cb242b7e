// Position, rotation and scale of a scene object, local to its parent; world values are derived by
// walking up the parents. Each transform keeps its last world values with the local values and the
// parent's world they came from, so that a read of an unchanged chain compares instead of multiplying
// matrices all the way up; the values are the same either way.
//
// Axes: +y is up, +z is forward and +x is right, and a yaw of θ degrees turns forward to
// (sin θ, 0, cos θ). Euler angles (degrees) apply roll about z, then pitch about x, then yaw about y.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

glm::quat EulerToQuat(const glm::vec3& eulerDegrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // degrees, each in [0, 360)

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation); }

    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& worldDegrees) { SetRotation(EulerToQuat(worldDegrees)); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = EulerToQuat(degrees); }

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Turns the object so that its forward axis points at `target` with +y kept up.
    void LookAt(const glm::vec3& target);
    void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

private:
    // The world values as last worked out, and what they were worked out from.
    struct World {
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0 until first worked out; new on every change
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    // The world values, brought up to date with this transform's and its parents' local values.
    const World& Current() const;

    GameObject* owner_;
    mutable World world_;
};

}  // namespace engine
