// The navigation world's Detour state, shared by the world and the agent sources of this folder only
// (it names Detour types, so nothing outside src/platform/navigation includes it).
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/navigation_world.h"
#include "platform/navigation/nearest_memo.h"

namespace engine {

struct NavigationWorld::Impl {
    struct FreeMesh {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    struct FreeCrowd {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };

    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;  // registered, in registration order
    float maxAgentRadius = 2.0f;

    // Meshes already built, by a key of their input: loading an area again reuses its mesh.
    struct CachedMesh {
        std::uint64_t key = 0;
        dtNavMeshParams params{};
        std::vector<std::vector<unsigned char>> tiles;
    };
    static constexpr std::size_t kCachedMeshes = 4;
    std::vector<CachedMesh> cache;
    // Keeps a new mesh in the cache, dropping the oldest past kCachedMeshes; its index there.
    std::size_t Keep(CachedMesh made);
    // The index of the cached mesh with that key; cache.size() when there is none.
    std::size_t Find(std::uint64_t key) const;

    // A mesh under way on a thread of its own, for the ground gathered at the last scene change. The
    // thread writes `key`, `made`, `cached` and `tilesMs` only; the game's thread reads them once it
    // has joined it. Every other build first ends this one, so the cache stays as the thread saw it.
    struct PendingBuild {
        std::thread worker;
        std::atomic<bool> cancel{false};
        std::chrono::steady_clock::time_point started;
        std::uint64_t key = 0;
        bool cached = false;  // the key was among the cache's when the build started: nothing made
        CachedMesh made;
        // Where the agents stood at the scene change: they go on the mesh there, as they would have
        // had it been built then, however they moved until it was picked up.
        std::vector<std::pair<NavMeshAgent*, glm::vec3>> standing;
        double gatherMs = 0;
        double tilesMs = 0;
    };
    std::unique_ptr<PendingBuild> pending;

    // How far from a point the nearest mesh polygon is looked for.
    static constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

    // The polygon and point of the mesh nearest `p`; 0 when there is none.
    // The answers of the mesh in place, cleared whenever it is replaced.
    mutable NearestMemo nearestMemo;
    dtPolyRef Nearest(const glm::vec3& p, glm::vec3& nearest, const float* extents = kSearchExtents) const;
    // Under way to a destination: neither stopped nor arrived.
    static bool Walking(const NavMeshAgent& agent);
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) const;
    // Puts the agent into the crowd at the mesh point nearest its object (or `at`).
    void Place(NavMeshAgent& agent, const glm::vec3& at);
    void Remove(NavMeshAgent& agent);
    // Asks the crowd again for the agent's destination.
    void RequestDestination(NavMeshAgent& agent);
    void HardStop(NavMeshAgent& agent);
    dtCrowdAgent* AgentOf(const NavMeshAgent& agent) const;
};

}  // namespace engine
