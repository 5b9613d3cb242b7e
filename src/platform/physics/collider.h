// The base of every collider: a solid shape or a trigger volume on an object.
//
// A collider is in the physics world while its object is active in the hierarchy and `enabled()` is
// true; switching it off (SetEnabled(false)), hiding or destroying its object takes it out at once.
// A collider belongs to the Rigidbody on its own object when there is one (all solid colliders of
// that object make one body); without a Rigidbody it is static, and moving its object moves it.
// A trigger (`isTrigger`) has no contact response; entering it calls OnTriggerEnter on the live
// behaviours of both objects after the physics step (see PhysicsWorld).
//
// Shapes follow the object's world position, rotation and scale; `center` is an offset in the
// object's local axes. Changes of these fields are picked up at the next physics step.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    enum class Shape { Box, Sphere, Capsule, Heightfield, Mesh };

    bool isTrigger = false;
    glm::vec3 center{0.0f};

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True while the collider takes part in the physics world.
    bool inWorld() const { return world_ != nullptr; }

    virtual Shape shape() const = 0;
    // The live Rigidbody on the same object, if any.
    Rigidbody* attachedRigidbody() const;

    // The numbers that decide the Bullet shape; a change of any of them rebuilds it. Heightfield and
    // mesh colliders count their edits with `MarkChanged` instead of comparing their data.
    using Dimensions = std::array<float, 8>;
    virtual Dimensions dimensions() const = 0;
    void MarkChanged() { ++revision_; }
    std::uint32_t revision() const { return revision_; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Collider() override;

protected:
    Collider() = default;
    // A copy is fresh: it is in no world until its own object is enabled.
    Collider(const Collider& other)
        : Behaviour(other), isTrigger(other.isTrigger), center(other.center), enabled_(other.enabled_) {}

private:
    friend class PhysicsWorld;
    void Join();
    void Leave();

    bool enabled_ = true;
    std::uint32_t revision_ = 0;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
