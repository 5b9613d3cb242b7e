// A physics body for its object: the solid colliders on the same object are its shape.
//
// A dynamic body (the default) is moved by the physics step and its object follows; the game sets
// and reads its velocity. Moving its object by hand (a teleport) moves the body there, keeping its
// velocity. A kinematic body (`isKinematic`) is moved only by its object's transform and pushes
// dynamic bodies without being pushed. A dynamic body at rest falls asleep and costs nothing; setting
// a speed wakes it, so a velocity set by the game always takes effect, and one under gravity wakes
// when moved by hand. Moved by its agent alone, a body without gravity stays asleep. Field changes
// (mass, kinematic, gravity, rotation lock, drag) apply at the next physics step.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody final : public BehaviourOf<Rigidbody> {
public:
    static constexpr const char* kTypeName = "Rigidbody";

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Locks all rotation by physics (contacts cannot tip the body over); the game may still turn it.
    bool freezeRotation = false;
    // Linear and angular damping, as fractions of velocity lost per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& w);

    bool inWorld() const { return world_ != nullptr; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody() override;

    Rigidbody() = default;
    // A copy starts at rest and in no world.
    Rigidbody(const Rigidbody& other)
        : BehaviourOf<Rigidbody>(other),
          mass(other.mass),
          isKinematic(other.isKinematic),
          useGravity(other.useGravity),
          freezeRotation(other.freezeRotation),
          drag(other.drag),
          angularDrag(other.angularDrag) {}

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    // Held here while the body is not in a world, and handed to it when it joins.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine
