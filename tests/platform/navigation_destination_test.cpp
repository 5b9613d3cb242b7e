// An agent asked for the same destination frame after frame, as a chasing monster asks for its
// enemy's place: it arrives, it walks again when sent elsewhere and back or when knocked off the
// point it had reached, and on a mesh built anew (a wall put across its way) it finds the new way
// round instead of the old straight one.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/physics_world.h"
#include "support/flat_ground.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::NavigationWorld;
using engine::NavMeshAgent;

class NavigationDestination : public ::testing::Test {
protected:
    NavigationDestination() : nav(NavigationWorld::Install(e)) {
        engine::PhysicsWorld::Install(e);
        testing_support::FlatGround(e);
        nav.BuildNavMesh();
        GameObject& o = e.CreateObject("Walker");
        o.transform().SetPosition({-5, 0, 0});
        agent = &o.AddComponent<NavMeshAgent>();
        agent->speed = 4.0f;
        agent->acceleration = 20.0f;
    }

    // Asks for `to` every frame for at most `frames` frames; the frames it took to come within 0.3.
    int ChaseTo(const glm::vec3& to, int frames, bool (*forbidden)(const glm::vec3&) = nullptr) {
        for (int i = 1; i <= frames; ++i) {
            agent->SetDestination(to);
            e.Frame(1.0 / 60);
            const glm::vec3 p = agent->transform().position();
            if (forbidden != nullptr && forbidden(p)) {
                ADD_FAILURE() << "walked into the wall at " << p.x << "," << p.z;
                return -1;
            }
            if (glm::length(glm::vec2(p.x - to.x, p.z - to.z)) < 0.3f) return i;
        }
        return -1;
    }

    Engine e;
    NavigationWorld& nav;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavigationDestination, AnAgentAskedForTheSamePointEveryFrameArrivesAndWalksAgainWhenSentOnAndBack) {
    EXPECT_GT(ChaseTo({5, 0, 0}, 300), 0);
    EXPECT_GT(ChaseTo({5, 0, 8}, 300), 0);
    EXPECT_GT(ChaseTo({5, 0, 0}, 300), 0) << "back to the first point, asked for again";
}

TEST_F(NavigationDestination, AnAgentKnockedOffTheSamePointItHadReachedWalksBackWhenAskedForItAgain) {
    struct Case {
        const char* what;
        float stoppingDistance;
    };
    for (const Case c : {Case{"arrived on the point", 0.0f}, Case{"braked short of it", 0.5f}}) {
        SCOPED_TRACE(c.what);
        agent->stoppingDistance = c.stoppingDistance;
        agent->transform().SetPosition({-5, 0, 0});
        e.Frame(0.02);
        ASSERT_GT(ChaseTo({5, 0, 0}, 300), 0);
        for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60);
        // A knock-back of two units, then the same point asked for again, every frame.
        agent->transform().Translate({-2.0f, 0, 0});
        e.Frame(0.02);
        EXPECT_GT(ChaseTo({5, 0, 0}, 300), 0) << "walks back";
    }
}

TEST_F(NavigationDestination, AnAgentAskedForAPointThatSlidesALittleEachFrameEndsWhereThePointStops) {
    // As a monster chases an enemy walking away: a new point every frame, a few hundredths apart.
    for (int i = 0; i <= 240; ++i) {
        agent->SetDestination({5.0f, 0.0f, 0.025f * static_cast<float>(i)});
        e.Frame(1.0 / 60);
    }
    EXPECT_GT(ChaseTo({5, 0, 6}, 300), 0);
    // And back the other way, past where it started.
    for (int i = 0; i <= 240; ++i) {
        agent->SetDestination({5.0f - 0.05f * static_cast<float>(i), 0.0f, 6.0f});
        e.Frame(1.0 / 60);
    }
    EXPECT_GT(ChaseTo({-7, 0, 6}, 300), 0);
}

TEST_F(NavigationDestination, ASamePointAskedAgainOnAMeshBuiltAnewIsReachedByTheNewWayRound) {
    agent->SetDestination({5, 0, 0});
    e.Frame(1.0 / 60);
    // A wall across the straight way: x in [-0.5, 0.5], z in [-6, 6].
    GameObject& wall = e.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, 0});
    wall.AddComponent<engine::BoxCollider>().size = {1, 2, 12};
    ASSERT_TRUE(nav.BuildNavMesh());

    const int frames = ChaseTo(
        {5, 0, 0}, 600, [](const glm::vec3& p) { return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.0f; });
    EXPECT_GT(frames, 0) << "arrives round the wall's end";
}

TEST_F(NavigationDestination, APointAskedAboutBeforeIsAnsweredFromTheGroundOfTheMeshBuiltSince) {
    const glm::vec3 onGround{3.0f, 0.5f, 3.0f};
    const glm::vec3 pastTheEdge{30.0f, 0.5f, 3.0f};
    const std::optional<glm::vec3> onBefore = nav.SamplePosition(onGround, 1.0f);
    ASSERT_TRUE(onBefore.has_value());
    EXPECT_NEAR(onBefore->y, 0.0f, 0.3f);
    EXPECT_FALSE(nav.SamplePosition(pastTheEdge, 1.0f).has_value()) << "no ground out there yet";

    // The ground raised by one and moved on by ten, past x = 30.
    GameObject* ground = e.FindObjectByName("Ground");
    ASSERT_NE(ground, nullptr);
    ground->transform().SetPosition({-10, 1, -20});
    ASSERT_TRUE(nav.BuildNavMesh());
    struct Case {
        const char* what;
        glm::vec3 point;
    };
    for (const Case c : {Case{"on the old ground", onGround}, Case{"past its old edge", pastTheEdge}}) {
        SCOPED_TRACE(c.what);
        const std::optional<glm::vec3> after = nav.SamplePosition(c.point, 1.0f);
        ASSERT_TRUE(after.has_value());
        EXPECT_NEAR(after->y, 1.0f, 0.3f) << "the raised ground, not the answer of the old one";
    }
}

}  // namespace
