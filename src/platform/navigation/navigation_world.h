// The navigation world: a navigation mesh built with Recast from the walkable ground of the loaded
// scenes, and a Detour crowd that walks the NavMeshAgents over it.
//
// The mesh is rebuilt whenever scenes are loaded or unloaded (ScenesChanged) and when BuildNavMesh is
// called; agents are placed on the new mesh at their objects' positions and head again for their
// destinations. A scene change gathers the ground at once but builds its tiles off the game's thread
// (StartNavMeshBuild), while the frame goes on; the first use of the mesh after it (a query, an agent,
// the crowd's next step) picks the mesh up, waiting for the build if it has not ended, so every
// use sees the mesh a build at the scene change would have made, byte for byte. BuildNavMesh builds
// at once (a bridge opened), and replaces a build still under way. Ground comes from the solid colliders of
// objects marked NavMeshWalkable; every other solid collider without a body cuts its footprint (grown by the
// agent radius) out of the mesh. The mesh is built in square tiles, in parallel where the machine has several
// cores; the result does not depend on the number of threads. The last few meshes are kept by a key of their
// input, so that loading an area again (back from the stadium) costs only gathering its ground.
//
// Each physics step moves the agents by the crowd and their objects follow (see NavMeshAgent).
// Install it before the PhysicsWorld so that bodies see the agents' new positions in the same step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"

namespace engine {

class NavMeshAgent;

struct NavMeshBuildSettings {
    // Half a unit keeps a 200 × 200 area under 100 ms on one core, and matches the agents' radius.
    float cellSize = 0.5f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlope = 45.0f;  // degrees
    int tileSize = 64;            // cells per tile side
    int threads = 0;              // 0: one per core the process may run on
    int maxAgents = 256;
    // Off, every build starts from scratch (to measure it).
    bool reuseCachedMeshes = true;
};

class NavigationWorld final : public EngineService {
public:
    // Creates the world, registers it as the engine's NavigationWorld service and lets the engine step it.
    static NavigationWorld& Install(Engine& engine, NavMeshBuildSettings settings = {});

    NavigationWorld(Engine& engine, NavMeshBuildSettings settings);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    void PhysicsStep(Engine& engine, float dt) override;
    void ScenesChanged(Engine& engine) override;

    // Builds the mesh from the ground now; false when there is no walkable ground.
    bool BuildNavMesh();
    // Gathers the ground now and starts building its mesh off the game's thread (see the top).
    void StartNavMeshBuild();
    // A build started by StartNavMeshBuild has not been picked up yet.
    bool navMeshBuildPending() const;
    bool hasNavMesh() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    NavMeshBuildSettings& settings() { return settings_; }

    // What the last build took and made (gathering, tiles and joining them, wherever they were made).
    double lastBuildMilliseconds() const;
    // The last build found the same ground in its cache of recent meshes and made nothing anew.
    bool lastBuildWasCached() const;
    // The last mesh's tiles as Detour stores them, in tile order (to compare two builds).
    std::vector<std::vector<unsigned char>> TileBytes() const;
    int tileCount() const;
    int polygonCount() const;

    // The mesh point nearest `point` within `maxDistance` horizontally (and an agent height or two
    // vertically).
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance = 2.0f) const;
    // The length of the shortest path over the mesh, when there is one.
    std::optional<float> PathLength(const glm::vec3& from, const glm::vec3& to) const;
    // The corners of the shortest path over the mesh, from the mesh point nearest `from` to the one
    // nearest `to` (both included); empty when there is no path between them.
    std::vector<glm::vec3> PathCorners(const glm::vec3& from, const glm::vec3& to) const;

    // ---- used by NavMeshAgent
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    struct Impl;
    Impl& impl() {
        PickUpPendingBuild();
        return *impl_;
    }

private:
    // Waits for a build under way and puts its mesh in place; nothing when none is.
    void PickUpPendingBuild() const;
    // Puts the cached mesh at `cacheIndex` (none past the end) in place of the old one and the agents
    // on it, where they stand or at the places in `standing`; `msBefore` is what gathering and making
    // it took.
    bool Install(std::size_t cacheIndex, double msBefore,
                 const std::vector<std::pair<NavMeshAgent*, glm::vec3>>* standing = nullptr);
    // Ends a build under way without using it.
    void CancelPendingBuild();

    Engine* engine_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<Impl> impl_;
    double lastBuildMs_ = 0;
    bool lastBuildWasCached_ = false;
};

}  // namespace engine
