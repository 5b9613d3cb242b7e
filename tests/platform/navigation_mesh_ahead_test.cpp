// The mesh a scene change builds off the game's thread: the very bytes of the mesh built at once for
// the same ground, picked up by the first use after the change, and replaced at once when the ground
// changes (a sunk bridge block) before or after it was picked up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::NavigationWorld;

// Rolling 120 × 120 ground of several tiles, with rocks and trees on it placed by a fixed seed, and a
// block standing across the way from (-20, 0, 0) to (20, 0, 0) (a closed bridge's block).
void Island(Engine& e) {
    // The field starts at its corner, so this offset centres the 120 units on the origin.
    GameObject& ground = e.CreateObject("Ground");
    ground.transform().SetPosition({-60, 0, -60});
    auto& field = ground.AddComponent<engine::HeightfieldCollider>();
    // 121 samples make 120 steps, one unit each.
    field.resolutionX = 121;
    field.resolutionZ = 121;
    field.size = {120, 1, 120};
    // Heights go in row by row, x running fastest, so the sample at (x, z) has the index z * 121 +
    // x. They stay between -1 and 1.
    for (int z = 0; z < 121; ++z) {
        for (int x = 0; x < 121; ++x)
            field.heights.push_back(std::sin(0.07f * static_cast<float>(x)) *
                                    std::cos(0.05f * static_cast<float>(z)));
    }
    ground.AddComponent<engine::NavMeshWalkable>();
    // A generator of its own gives the same scenery in every world and on every platform, which
    // the comparison of bytes needs. The unsigned product wraps round by definition.
    std::uint32_t s = 777;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result lies in 0 to 1 with 1 itself left
        // out.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 24; ++i) {
        GameObject& o = e.CreateObject(i % 2 == 0 ? "Rock" : "Tree");
        // Values in braces are evaluated from left to right, so x takes its number before z under
        // any compiler. Rocks and trees land at x -55 to 55 and z 10 to 55, clear of the walks the
        // tests make at z -10 and beyond.
        o.transform().SetPosition({-55.0f + 110.0f * next(), 1.0f, 10.0f + 45.0f * next()});
        if (i % 2 == 0) {
            o.AddComponent<engine::BoxCollider>().size = {1.0f + 2.0f * next(), 2.5f, 1.0f + 2.0f * next()};
        } else {
            o.AddComponent<engine::CapsuleCollider>().radius = 0.6f;
        }
    }
    GameObject& block = e.CreateObject("Block");
    // The block spans x -1 to 1 and z -20 to 20, so a way across at z -10 has to go round its end
    // near z -20.
    block.transform().SetPosition({0, 1, 0});
    block.AddComponent<engine::BoxCollider>().size = {2, 4, 40};
}

// A plain struct instead of a fixture, as some tests need several worlds, or worlds with different
// thread settings. The engine is declared first because `nav` is made from it.
struct World {
    Engine e;
    NavigationWorld& nav;
    explicit World(int threads) : nav(NavigationWorld::Install(e, Settings(threads))) {
        e.RegisterScene("Island", [](Engine& eng, engine::Scene&) { Island(eng); });
    }
    // Static, as it is called while the members are still being built. Settings other than the
    // thread count keep their defaults.
    static engine::NavMeshBuildSettings Settings(int threads) {
        engine::NavMeshBuildSettings s;
        s.threads = threads;
        return s;
    }
};

TEST(NavigationMeshAhead, TheMeshBuiltOffTheGameThreadAtASceneChangeIsByteForByteTheOneBuiltAtOnce) {
    World ahead(0);
    ahead.e.LoadFirstScene("Island");
    EXPECT_TRUE(ahead.nav.navMeshBuildPending()) << "the scene change starts the build and does not wait";
    ahead.e.Frame(1.0 / 60);
    EXPECT_TRUE(ahead.nav.navMeshBuildPending()) << "a frame with no agent and no question leaves it running";
    // Asking for the bytes needs the finished mesh, so this call takes over the running build; the
    // pending flag has to be read before it.
    const auto early = ahead.nav.TileBytes();
    EXPECT_FALSE(ahead.nav.navMeshBuildPending()) << "the first question picked it up";

    World atOnce(1);
    atOnce.e.LoadFirstScene("Island");
    // Called right after the load, this gives the mesh at once instead of leaving it to the first
    // question.
    ASSERT_TRUE(atOnce.nav.BuildNavMesh());
    const auto late = atOnce.nav.TileBytes();
    ASSERT_GT(late.size(), 1u) << "the island spans several tiles";
    EXPECT_EQ(early.size(), late.size());
    // Compared inside EXPECT_TRUE so that a difference prints the message and not the bytes of
    // every tile.
    EXPECT_TRUE(early == late) << "the two meshes' bytes differ";
    EXPECT_EQ(ahead.nav.polygonCount(), atOnce.nav.polygonCount());
    // The mesh was really built ahead, so the comparison is not one of a cached mesh with itself.
    EXPECT_FALSE(ahead.nav.lastBuildWasCached());
}

TEST(NavigationMeshAhead, TheFirstUseAfterASceneChangeSeesTheNewGround) {
    // Each way of using the mesh, the first thing after the scene change.
    for (int use = 0; use < 5; ++use) {
        // A new world for each use, as the first use ends the pending build and would hide whether
        // a later one could do so too.
        World w(0);
        GameObject* walker = nullptr;
        w.e.RegisterScene("WithWalker", [&walker](Engine& eng, engine::Scene&) {
            Island(eng);
            walker = &eng.CreateObject("Walker");
            walker->transform().SetPosition({-20, 0, -10});
            walker->AddComponent<engine::NavMeshAgent>().speed = 4.0f;
        });
        w.e.LoadFirstScene(use == 4 ? "WithWalker" : "Island");
        switch (use) {
            case 0:
                EXPECT_TRUE(w.nav.hasNavMesh());
                break;
            case 1:
                EXPECT_TRUE(w.nav.SamplePosition({-20, 0, -10}).has_value());
                break;
            case 2:
                // Straight across is 40 units; round the block's end it is about 45.
                EXPECT_GT(w.nav.PathLength({-20, 0, -10}, {20, 0, -10}).value_or(0.0f), 40.0f);
                break;
            case 3:
                EXPECT_GE(w.nav.PathCorners({-20, 0, -10}, {20, 0, -10}).size(), 3u) << "round the block";
                break;
            case 4: {
                auto* agent = walker->GetComponent<engine::NavMeshAgent>();
                EXPECT_TRUE(agent->isOnNavMesh());
                EXPECT_TRUE(agent->SetDestination({20, 0, -10}));
                for (int i = 0; i < 60; ++i) w.e.Frame(1.0 / 60);
                EXPECT_GT(glm::distance(walker->transform().position(), glm::vec3(-20, 0, -10)), 2.0f)
                    << "the crowd walks the agent on the mesh it picked up";
                break;
            }
        }
        // Whichever use came first, it must have picked the mesh up.
        EXPECT_FALSE(w.nav.navMeshBuildPending()) << "use " << use;
    }
}

TEST(NavigationMeshAhead, AnAgentMovedBeforeTheMeshIsPickedUpWalksOnAsIfTheMeshHadBeenThereAtTheChange) {
    // Pushed into the block from its near side, the agent stays on that side, as the crowd follows a
    // short push over the mesh; a far jump places it anew.
    const glm::vec3 from{-2.2f, 0, -10};
    // The first target is a push of 2.5 units into the block and past its middle, where the far
    // face is nearer than the near one: placing the agent anew at the closest mesh could put it on
    // the wrong side. The second is a jump of 6 units over open ground.
    for (const glm::vec3 to : {glm::vec3(0.3f, 0, -10), glm::vec3(-2.2f, 0, -16)}) {
        glm::vec3 ends[2];
        for (const bool atOnce : {true, false}) {
            World w(0);
            w.e.RegisterScene("WithWalker", [from](Engine& eng, engine::Scene&) {
                Island(eng);
                GameObject& walker = eng.CreateObject("Walker");
                walker.transform().SetPosition(from);
                walker.AddComponent<engine::NavMeshAgent>();
            });
            w.e.LoadFirstScene("WithWalker");
            // Asking for the bytes picks the mesh up before the move. In the other run the mesh is
            // still pending when the agent is moved.
            if (atOnce) w.nav.TileBytes();
            GameObject* walker = w.e.FindObjectByName("Walker");
            walker->transform().SetPosition(to);
            for (int i = 0; i < 30; ++i) w.e.Frame(1.0 / 60);
            ends[atOnce ? 0 : 1] = walker->transform().position();
        }
        // Compared exactly: the moment of picking up may not change the walk at all.
        EXPECT_EQ(ends[0], ends[1]) << "pushed to " << to.x << ", " << to.z;
        if (to.x > 0) {
            // The block's near face is at x -1. Only the push, whose target has a positive x, is
            // tested for its side.
            EXPECT_LT(ends[1].x, -1.0f) << "kept on the near side of the block";
        }
    }
}

TEST(NavigationMeshAhead, ASunkBlockRebuildsTheMeshAtOnceWhetherOrNotTheSceneChangesBuildWasPickedUp) {
    for (bool pickedUp : {false, true}) {
        World w(0);
        w.e.LoadFirstScene("Island");
        w.e.Frame(1.0 / 60);
        if (pickedUp) {
            EXPECT_GT(w.nav.PathLength({-20, 0, -10}, {20, 0, -10}).value_or(0.0f), 40.5f)
                << "round the block";
        }
        // The bridge opens: its block sinks and the mesh is rebuilt at once.
        w.e.FindObjectByName("Block")->transform().SetPosition({0, -20, 0});
        // When the scene change's build is still pending, it was started for the ground with the
        // block up, so this build has to take its place.
        ASSERT_TRUE(w.nav.BuildNavMesh());
        EXPECT_FALSE(w.nav.navMeshBuildPending());
        EXPECT_FALSE(w.nav.lastBuildWasCached());
        // About 45 units round the block against 40 straight on, so the half unit allowed for the
        // rolling ground cannot hide a mesh that still has the block in it.
        EXPECT_NEAR(w.nav.PathLength({-20, 0, -10}, {20, 0, -10}).value_or(0.0f), 40.0f, 0.5f)
            << "straight over the block's place, picked up before: " << pickedUp;
    }
}

TEST(NavigationMeshAhead, LoadingTheSameGroundAgainPicksUpTheCachedMesh) {
    World w(0);
    w.e.LoadFirstScene("Island");
    const auto first = w.nav.TileBytes();
    w.e.LoadScene("Island");
    w.e.Frame(1.0 / 60);
    // Even a mesh that is in the cache stays pending until something uses it.
    EXPECT_TRUE(w.nav.navMeshBuildPending());
    EXPECT_TRUE(w.nav.TileBytes() == first);
    // Read after TileBytes, which picks the mesh up: only then does this tell of the second load.
    EXPECT_TRUE(w.nav.lastBuildWasCached());
}

}  // namespace
