// The physics world: rigid bodies, colliders, trigger volumes and ray casts, on Bullet.
//
// Install it once per engine (`PhysicsWorld::Install`); colliders and bodies find it through
// `engine.GetService<PhysicsWorld>()` when their objects become active, and leave it when their
// objects are hidden or destroyed. Without a world installed they simply do nothing.
//
// Each physics step (0.02 s, after the behaviours' FixedUpdate and the routines waiting for the step):
//   1. colliders and bodies that joined, left or changed shape are (re)built;
//   2. static colliders, triggers and kinematic bodies take their objects' current transforms, and a
//      dynamic body whose object was moved by hand is moved there (keeping its velocity); an object
//      whose own and parents' local values are as they were is left where it is;
//   3. Bullet steps once by exactly the step length (gravity -9.81 on y);
//   4. dynamic bodies write their positions and rotations back to their objects;
//   5. trigger enters are found exactly at the moved positions: each trigger's cached candidates
//      (kept by its ghost as bounds change) are tested with their cached collision algorithms, so a
//      box's bounding margin never counts as an enter; a pair where neither side moved since its
//      last test keeps that answer;
//   6. each new (trigger, collider) overlap calls OnTriggerEnter(other) on the live behaviours of both
//      objects, ordered by the objects' creation order (the trigger's object first, then the other's).
//      An object that a callback hid or marked for destruction receives nothing more, and an enter
//      whose trigger or collider an earlier enter's callback switched off is dropped.
// An overlap enters again only after it ended, or after the trigger or the collider left the world.
//
// Pairs that can never matter are filtered out before Bullet looks at them: static colliders meet
// only dynamic bodies and triggers that ride on a body; triggers never meet static colliders or
// other free-standing triggers.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct RaycastHit {
    glm::vec3 point{0.0f};
    // Faces the ray's origin (a ray from below a ground gets a downward normal).
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    GameObject* object = nullptr;
    Collider* collider = nullptr;
};

class PhysicsWorld final : public EngineService {
public:
    static constexpr float kGravity = -9.81f;

    // Creates the world, registers it as the engine's PhysicsWorld service and lets the engine step it.
    static PhysicsWorld& Install(Engine& engine);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void BeginFrame(Engine& engine) override;
    void PhysicsStep(Engine& engine, float dt) override;

    // The first collider hit by the ray from `origin` along `direction` (normalised here) within
    // `maxDistance` (infinity reaches the whole world). Triggers are skipped unless `hitTriggers`.
    // Rays see the colliders where their objects stood at the frame's physics step (in a frame
    // without one, at the frame's first cast), with bodies where the step left them, and every
    // collider that joined or left since; after moving colliders by hand, call SyncTransforms for a
    // ray in the same frame to see them moved.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance = std::numeric_limits<float>::infinity(), RaycastHit* hit = nullptr,
                 bool hitTriggers = false);

    // Builds what joined and moves everything to its object's transform now, as a step would.
    void SyncTransforms();

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);

    std::int64_t stepCount() const { return stepCount_; }
    // Bullet objects in the world: bodies, static colliders and trigger volumes.
    std::size_t bodyCount() const;
    std::size_t staticCount() const;
    std::size_t triggerCount() const;

    // ---- used by Collider and Rigidbody
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    glm::vec3 VelocityOf(const Rigidbody& body, bool angular) const;
    void SetVelocityOf(Rigidbody& body, const glm::vec3& v, bool angular);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::int64_t stepCount_ = 0;
};

}  // namespace engine
