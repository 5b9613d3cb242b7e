// A path-finding agent: the navigation world's crowd walks it over the navigation mesh each physics
// step, and its object follows (the position; the rotation turns toward the velocity at
// `angularSpeed` unless `updateRotation` is off). On an object with a dynamic Rigidbody the agent
// moves only x and z and leaves the height to the body. Moving the object by hand, or a body pushing
// it, moves the agent along the mesh from where it was; a jump of more than a few units places it
// anew (as Warp does). Asking for the destination it already walks to keeps the path under way, and
// one moved within the polygon the path ends in moves the path's end along instead of planning anew.
//
// Stop() is a hard stop: the agent halts at once (velocity zero) and follows no path until Resume(),
// which asks for the last destination again. Field changes (speed, acceleration, radius, height)
// apply at the next physics step.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent final : public BehaviourOf<NavMeshAgent> {
public:
    static constexpr const char* kTypeName = "NavMeshAgent";

    float speed = 3.5f;           // units per second at most
    float acceleration = 8.0f;    // units per second squared
    float angularSpeed = 120.0f;  // degrees per second
    // Within this distance of the destination the agent brakes and counts as arrived.
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;

    // Heads for the point of the navigation mesh nearest `target`; false when there is no mesh or no
    // mesh near the target. A stopped agent keeps the destination for Resume().
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    // The actual velocity this step.
    glm::vec3 velocity() const;
    // Overrides the velocity for the coming step (path following goes on from there).
    void SetVelocity(const glm::vec3& v);

    bool isStopped() const { return stopped_; }
    void Stop();
    void Resume();
    void SetStopped(bool stopped) { stopped ? Stop() : Resume(); }

    // Puts the agent (and its object) at the mesh point nearest `position`; false when there is none.
    bool Warp(const glm::vec3& position);
    // Along the path to the destination; 0 without a destination.
    float remainingDistance() const;
    // A destination is set, reachable and not yet reached.
    bool hasPath() const;
    // Placed on the mesh (the world first puts a mesh built meanwhile in place, and the agent on it).
    bool isOnNavMesh() const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~NavMeshAgent() override;

    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other)
        : BehaviourOf<NavMeshAgent>(other),
          speed(other.speed),
          acceleration(other.acceleration),
          angularSpeed(other.angularSpeed),
          stoppingDistance(other.stoppingDistance),
          radius(other.radius),
          height(other.height),
          updateRotation(other.updateRotation) {}

private:
    friend class NavigationWorld;
    NavigationWorld* world_ = nullptr;
    int index_ = -1;  // in the crowd; -1 while off the mesh
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    glm::vec3 destination_{0.0f};
    glm::vec3 written_{0.0f};  // the object's position as the agent last left it
    // The parameters the crowd has, to notice changes.
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    bool appliedWalking_ = false;
    // The last target asked for, and the polygon and point the crowd is handed for its nearest mesh
    // point (`destination_`), kept while the agent stays in the crowd: a chase asks for the same
    // point many frames running.
    bool targetKnown_ = false;
    glm::vec3 askedTarget_{0.0f};
    std::uint64_t destinationRef_ = 0;
    glm::vec3 destinationPoint_{0.0f};
};

}  // namespace engine
