// NavMeshAgent: destinations, stops and the agent's state as the crowd has it.
#include "platform/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>

#include "platform/engine.h"
#include "platform/navigation/navigation_internal.h"
#include "platform/object.h"

namespace engine {

// Snaps the target to the mesh and asks the crowd to walk there. The lookups are skipped when the
// same target is asked for again while the agent is in the crowd; the comparison is exact, so any
// change in the target looks it up anew.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (world_ == nullptr || !world_->hasNavMesh()) return false;
    // Fetched before index_ is read, because impl() may put a newly built mesh in place and the
    // agent on it.
    NavigationWorld::Impl& impl = world_->impl();
    if (!targetKnown_ || index_ < 0 || target != askedTarget_) {
        glm::vec3 nearest;
        if (impl.Nearest(target, nearest) == 0) return false;
        destination_ = nearest;
        hasDestination_ = true;
        arrived_ = false;
        if (index_ < 0) impl.Place(*this, transform().position());
        if (index_ < 0) return false;
        destinationPoint_ = destination_;
        destinationRef_ = impl.Nearest(destination_, destinationPoint_);
        askedTarget_ = target;
        targetKnown_ = true;
    }
    hasDestination_ = true;
    // Cleared even for a repeated target, so an agent that had arrived sets out again.
    arrived_ = false;
    // A stopped agent only records the destination; Resume sends the request.
    if (!stopped_) impl.RequestDestination(*this);
    return true;
}

glm::vec3 NavMeshAgent::velocity() const {
    if (world_ == nullptr) return glm::vec3(0.0f);
    const dtCrowdAgent* ag = world_->impl().AgentOf(*this);
    return ag != nullptr ? glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : glm::vec3(0.0f);
}

void NavMeshAgent::SetVelocity(const glm::vec3& v) {
    if (world_ == nullptr) return;
    // Writes straight into the crowd's agent, so it has no effect while the agent is not in the
    // crowd.
    if (dtCrowdAgent* ag = world_->impl().AgentOf(*this)) dtVset(ag->vel, v.x, v.y, v.z);
}

void NavMeshAgent::Stop() {
    stopped_ = true;
    if (world_ != nullptr) world_->impl().HardStop(*this);
}

void NavMeshAgent::Resume() {
    // Resuming an agent that was not stopped does nothing, so its request is not sent twice.
    if (!stopped_) return;
    stopped_ = false;
    if (world_ != nullptr && hasDestination_ && !arrived_) world_->impl().RequestDestination(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (world_ == nullptr || !world_->hasNavMesh()) return false;
    NavigationWorld::Impl& impl = world_->impl();
    glm::vec3 nearest;
    if (impl.Nearest(position, nearest) == 0) return false;
    // The object goes to the mesh point rather than the position asked for, so that it and the
    // agent start from the same spot.
    transform().SetPosition(nearest);
    impl.Place(*this, nearest);
    return index_ >= 0;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    const dtCrowdAgent* ag = world_ != nullptr ? world_->impl().AgentOf(*this) : nullptr;
    // Without a crowd agent there are no corners to follow, so the straight distance is given.
    if (ag == nullptr) return glm::length(destination_ - transform().position());
    const float* from = ag->npos;
    float d = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        const float* corner = &ag->cornerVerts[static_cast<std::size_t>(i) * 3];
        d += dtVdist(from, corner);
        from = corner;
        // The flagged corner is the path's end. With corners 3 and then 4 units on, the second
        // flagged, the result is 7; unflagged, with the destination 5 further, it is 12.
        if ((ag->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0) return d;
    }
    // The corners seen so far do not reach the end: the rest counts as a straight line.
    return d + dtVdist(from, &destination_.x);
}

bool NavMeshAgent::hasPath() const {
    if (!hasDestination_ || arrived_ || world_ == nullptr) return false;
    // The world may first put a mesh built meanwhile in place, and this agent on it.
    const dtCrowdAgent* ag = world_->impl().AgentOf(*this);
    return ag != nullptr && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
           ag->targetState != DT_CROWDAGENT_TARGET_NONE;
}

bool NavMeshAgent::isOnNavMesh() const {
    // Called for its side effect alone: index_ may change, so it is read afterwards.
    if (world_ != nullptr) world_->impl();
    return index_ >= 0;
}

// Covers the same settings the copy constructor copies; destination and stop state are left out.
void NavMeshAgent::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Field("acceleration", acceleration);
    r.Field("angularSpeed", angularSpeed);
    r.Field("stoppingDistance", stoppingDistance);
    r.Field("radius", radius);
    r.Field("height", height);
    r.Field("updateRotation", updateRotation);
}

void NavMeshAgent::OnEnable() {
    if (world_ != nullptr) return;
    if (auto* world = engine().GetService<NavigationWorld>()) world->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (world_ != nullptr) world_->Unregister(*this);
}

void NavMeshAgent::OnDestroy() {
    OnDisable();
}

NavMeshAgent::~NavMeshAgent() {
    // The world keeps plain pointers to its agents, so one destroyed while registered would leave
    // a dangling entry.
    if (world_ != nullptr) world_->Unregister(*this);
}

}  // namespace engine
