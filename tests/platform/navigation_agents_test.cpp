// Navigation: the mesh built from walkable ground with obstacles cut out, and agents walking on it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "support/flat_ground.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::GameObject;
using engine::NavigationWorld;
using engine::NavMeshAgent;
using testing_support::FlatGround;

// A wall across the straight way from (-5, 0, 0) to (5, 0, 0): x in [-0.5, 0.5], z in [-6, 6].
void Wall(Engine& e) {
    // Half sizes of 0.5, 1 and 6 about the centre (0, 1, 0) give the ranges above, and put the
    // wall's foot on the ground at y 0 and its top at 2. InsideWall repeats these numbers, so the
    // two must change together.
    GameObject& wall = e.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, 0});
    wall.AddComponent<BoxCollider>().size = {1, 2, 12};
}

// Tests that build the mesh themselves lay the ground and obstacles first, since an obstacle moved
// after a build shows in the mesh only once it is built again.
class NavigationAgents : public ::testing::Test {
protected:
    NavigationAgents() : nav(NavigationWorld::Install(e)) { engine::PhysicsWorld::Install(e); }

    // The object already stands at `at` when the agent is added to it. With these values full
    // speed takes 4 / 20 = 0.2 seconds, or 12 frames of 1/60, which the frame counts in the tests
    // rely on.
    NavMeshAgent& Agent(const glm::vec3& at) {
        GameObject& o = e.CreateObject("Walker");
        o.transform().SetPosition(at);
        auto& agent = o.AddComponent<NavMeshAgent>();
        agent.speed = 4.0f;
        agent.acceleration = 20.0f;
        return agent;
    }

    // Tests the agent's centre only, without its radius and whatever its height. A point exactly
    // on a face counts as outside.
    static bool InsideWall(const glm::vec3& p) { return std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.0f; }

    // Must stay declared above `nav`: members are built in the order of their declaration, and
    // `nav` is made from the engine.
    Engine e;
    NavigationWorld& nav;
};

TEST_F(NavigationAgents, AnAgentWalksAroundAWallToItsDestinationAndFacesWhereItGoes) {
    FlatGround(e);
    Wall(e);
    ASSERT_TRUE(nav.BuildNavMesh());
    NavMeshAgent& agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent.hasPath());

    // The straight way is 10 units. Round the wall's end, at z 6 plus about half a unit of
    // clearance, each half is hypot(5, 6.5) = 8.2, so the path is about 16.4 and the bound below
    // is 15.9.
    const auto around = nav.PathLength({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(around.has_value());
    EXPECT_GT(*around, 2.0f * std::hypot(5.0f, 6.5f) - 0.5f) << "the path goes round the wall's end";

    float fastest = 0;
    int frames = 0;
    // The path is dropped on arrival, which ends the loop. The limit of 600 frames is 10 seconds,
    // enough for 40 units at full speed, so reaching it means the agent got stuck.
    for (; frames < 600 && agent.hasPath(); ++frames) {
        e.Frame(1.0 / 60);
        const glm::vec3 p = agent.transform().position();
        // Checked after every frame: at speed 4 a step is at most 4 / 60 = 0.07 units, so the
        // agent cannot cross a wall one unit thick between two checks.
        ASSERT_FALSE(InsideWall(p)) << "at " << p.x << "," << p.z;
        fastest = std::max(fastest, glm::length(agent.velocity()));
        if (frames == 90) {
            // Walking round the wall's end: mostly along z by now, and facing the way it goes.
            const glm::vec3 v = glm::normalize(agent.velocity());
            // The dot product of two unit vectors: above 0.9 means facing within about 26 degrees
            // of the way it walks.
            EXPECT_GT(glm::dot(agent.transform().forward(), v), 0.9f);
        }
    }
    EXPECT_LT(frames, 600) << "arrived";
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(5, 0, 0)), 0.3f);
    EXPECT_LE(fastest, 4.0f + 1e-3f) << "never faster than its speed";
    // A path of 16.4 takes 16.4 / 4 * 60 = 246 frames at full speed. Starting from rest costs some
    // more, so fewer frames would mean a corner was cut.
    EXPECT_GT(frames, static_cast<int>(*around / 4.0f * 60.0f)) << "no faster than the path allows";
    EXPECT_LT(agent.remainingDistance(), 0.3f);
}

TEST_F(NavigationAgents, PathCornersGoRoundAWallEndToEndAndAreEmptyWhereNoPathLeads) {
    FlatGround(e);
    Wall(e);
    ASSERT_TRUE(nav.BuildNavMesh());
    const auto corners = nav.PathCorners({-5, 0, 0}, {5, 0, 0});
    // The two ends and at least one bend between them.
    ASSERT_GE(corners.size(), 3U) << "a straight line would cross the wall";
    EXPECT_LT(glm::length(corners.front() - glm::vec3(-5, 0, 0)), 0.3f);
    EXPECT_LT(glm::length(corners.back() - glm::vec3(5, 0, 0)), 0.3f);
    // Summing the legs checks that the corners and PathLength describe the same path.
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::length(corners[i] - corners[i - 1]);
        // No leg of the path cuts through the wall: its midpoint stays outside.
        EXPECT_FALSE(InsideWall((corners[i] + corners[i - 1]) * 0.5f));
    }
    // A missing length becomes 0 and fails here, as the summed legs are at least the 10 units
    // between the ends.
    EXPECT_NEAR(length, nav.PathLength({-5, 0, 0}, {5, 0, 0}).value_or(0.0f), 0.01f);
    // A destination that cannot be reached gives no corners, rather than a path to the nearest
    // place that can.
    EXPECT_TRUE(nav.PathCorners({-5, 0, 0}, {500, 0, 0}).empty()) << "far off the mesh";
}

TEST_F(NavigationAgents, AStoppedAgentHaltsOnTheSpotAndResumesTowardTheSameDestination) {
    FlatGround(e);
    ASSERT_TRUE(nav.BuildNavMesh());
    NavMeshAgent& agent = Agent({-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // One second: 0.2 to reach full speed, the rest at 4. The agent has covered less than 4 of its
    // 20 units, so it is not yet braking for the end.
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    EXPECT_NEAR(glm::length(agent.velocity()), 4.0f, 0.05f);

    // As a monster does before it turns to its enemy: speed 0, velocity zero, path following halted.
    agent.speed = 0;
    agent.Stop();
    EXPECT_TRUE(agent.isStopped());
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    const glm::vec3 stoppedAt = agent.transform().position();
    // Another second of frames shows that neither the speed it had nor the destination it still
    // holds moves it while stopped.
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
    EXPECT_LT(glm::length(agent.transform().position() - stoppedAt), 1e-4f) << "no sliding on after the stop";
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));

    agent.speed = 6;
    // No destination is set again: the one given before the stop has to survive it, or the agent
    // would stay where it is.
    agent.Resume();
    for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60);
    EXPECT_GT(agent.transform().position().x, stoppedAt.x + 1.0f);
    // Four seconds at speed 6 allow 24 units, more than the whole way.
    for (int i = 0; i < 240 && agent.hasPath(); ++i) e.Frame(1.0 / 60);
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(10, 0, 0)), 0.3f);
}

TEST_F(NavigationAgents, AnAgentPushedAsideGoesOnFromWhereItWasPushedAndAFarJumpPlacesItAnew) {
    FlatGround(e);
    ASSERT_TRUE(nav.BuildNavMesh());
    NavMeshAgent& agent = Agent({-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60);
    // A knock-back of one unit sideways.
    agent.transform().Translate({0, 0, 1.0f});
    // One short frame lets the agent take note of the place it was moved to. Were the old place
    // kept, z would return to 0.
    e.Frame(0.02);
    EXPECT_NEAR(agent.transform().position().z, 1.0f, 0.1f) << "not snapped back";
    // A teleport to the far side of the ground.
    agent.transform().SetPosition({8, 0, 15});
    e.Frame(0.02);
    EXPECT_NEAR(agent.transform().position().z, 15.0f, 0.2f);
    // From (8, 15) to (10, 0) is about 15.1 units, or 3.8 seconds at speed 4, within the 5 seconds
    // given. The destination is not set again, so it has to outlast the jump.
    for (int i = 0; i < 300 && agent.hasPath(); ++i) e.Frame(1.0 / 60);
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(10, 0, 0)), 0.3f);
}

TEST_F(NavigationAgents, ABodyWithoutGravityStandsOnTheMeshAndOneWithGravityKeepsTheHeightItFellTo) {
    FlatGround(e);
    ASSERT_TRUE(nav.BuildNavMesh());
    // The two walkers differ only in gravity and in their lane, z -3 or 3, so that they do not get
    // in each other's way. Rotation is frozen to keep the bodies upright.
    auto walker = [&](bool gravity, float z) -> NavMeshAgent& {
        NavMeshAgent& agent = Agent({-10, 0, z});
        auto& body = agent.gameObject().AddComponent<engine::Rigidbody>();
        body.useGravity = gravity;
        body.freezeRotation = true;
        return agent;
    };
    NavMeshAgent& floating = walker(false, -3);
    NavMeshAgent& falling = walker(true, 3);
    for (NavMeshAgent* a : {&floating, &falling})
        ASSERT_TRUE(a->SetDestination({10, 0, a->transform().position().z}));
    for (int i = 0; i < 10; ++i) e.Frame(0.02);
    // A shove from a neighbour lifts both by two units.
    for (NavMeshAgent* a : {&floating, &falling}) a->transform().Translate({0, 2, 0});
    // A single step of 0.02 seconds tells the two apart: under ordinary gravity a body falls only
    // a few thousandths of a unit in it, so the falling one is still near 2 while the other is
    // already down.
    e.Frame(0.02);
    EXPECT_NEAR(floating.transform().position().y, 0.0f, 0.25f) << "back on the ground at once, not floating";
    EXPECT_GT(falling.transform().position().y, 1.5f) << "a falling body comes down by its own gravity";
}

TEST_F(NavigationAgents, ObstaclesAreCutOutOfTheMeshWithTheAgentRadiusAroundThem) {
    FlatGround(e);
    Wall(e);
    ASSERT_TRUE(nav.BuildNavMesh());
    const auto open = nav.SamplePosition({-5, 0, 3}, 0.1f);
    ASSERT_TRUE(open.has_value());
    EXPECT_LT(glm::length(*open - glm::vec3(-5, 0, 3)), 0.3f);
    // The nearest mesh point to the wall's middle lies off the wall by about the agent radius.
    const auto beside = nav.SamplePosition({0, 0, 3}, 3.0f);
    ASSERT_TRUE(beside.has_value());
    // Half the wall's thickness plus an agent radius of 0.5 makes 1.0. The slack, down to 0.69 and
    // up to 1.61, allows for the mesh following the obstacle only to the nearest cell.
    EXPECT_GE(std::fabs(beside->x), 0.5f + 0.5f - 0.31f);
    EXPECT_LT(std::fabs(beside->x), 0.5f + 0.5f + 0.61f);
    // The same point with a shorter reach: 0.2 from the wall's middle does not get to the mesh,
    // which begins at least 0.69 away.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 3}, 0.2f).has_value()) << "nothing on the wall itself";
}

// A post thinner than a cell of the mesh (a lantern, a fence post) stands wherever the scenery put
// it: between four cell centres, on one, or anywhere else.
class ThinPost : public NavigationAgents, public ::testing::WithParamInterface<glm::vec2> {};

// The shortest distance from `p` to the segment from `a` to `b`, over the ground.
float FlatDistanceToLeg(const glm::vec2& p, const glm::vec3& a, const glm::vec3& b) {
    // The second component of these flat vectors holds the world's z, here and in the test's
    // parameter.
    const glm::vec2 from(a.x, a.z);
    const glm::vec2 leg = glm::vec2(b.x, b.z) - from;
    // The share of the leg at which the nearest point lies, held to 0 to 1 so that it stays
    // between the ends. For p (0, 0) and a leg from (-5, 0) to (5, 0) it is 50 / 100 = 0.5. The
    // lower bound on the divisor keeps two equal corners from dividing 0 by 0; the distance is
    // then the one to that corner.
    const float along = glm::clamp(glm::dot(p - from, leg) / std::max(glm::dot(leg, leg), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (from + leg * along));
}

TEST_P(ThinPost, IsCutOutOfTheMeshSoThatAPathPastItKeepsItsDistance) {
    FlatGround(e);
    const glm::vec2 at = GetParam();
    GameObject& post = e.CreateObject("Post");
    post.transform().SetPosition({at.x, 0, at.y});
    auto& capsule = post.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.15f;
    capsule.height = 2.2f;
    // Half the height, so that the post's foot rests on the ground.
    capsule.center = {0, 1.1f, 0};
    ASSERT_TRUE(nav.BuildNavMesh());

    // Both ends lie on the post's own z, so a straight path would run through its middle and give
    // a distance of 0.
    const auto corners = nav.PathCorners({-5, 0, at.y}, {5, 0, at.y});
    // With fewer than two corners there is no leg to measure, and `closest` would keep its huge
    // start value and pass.
    ASSERT_GE(corners.size(), 2U);
    float closest = 1e9f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        closest = std::min(closest, FlatDistanceToLeg(at, corners[i - 1], corners[i]));
    // The way goes round the post, far enough off it that a walker brushing it slides past.
    EXPECT_GT(closest, 0.15f + 0.2f) << "the way passes " << closest << " from the post";
}

// Each pair is the post's x and z, and runs as a test of its own with a fresh engine.
INSTANTIATE_TEST_SUITE_P(NavigationAgents, ThinPost,
                         ::testing::Values(glm::vec2(0.0f, 0.0f), glm::vec2(0.25f, 0.25f),
                                           glm::vec2(0.1f, -0.15f), glm::vec2(-0.4f, 0.05f),
                                           glm::vec2(0.45f, 0.1f), glm::vec2(0.15f, 0.45f)));

TEST_F(NavigationAgents, BuildingTheSameGroundAgainReusesItsMeshButAMovedObstacleIsBuiltAnew) {
    FlatGround(e);
    Wall(e);
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_FALSE(nav.lastBuildWasCached());
    const float around = nav.PathLength({-5, 0, 0}, {5, 0, 0}).value_or(0.0f);
    // Nothing has moved since the first build, so this one still succeeds but is answered from the
    // mesh already made.
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_TRUE(nav.lastBuildWasCached());
    EXPECT_FLOAT_EQ(nav.PathLength({-5, 0, 0}, {5, 0, 0}).value_or(0.0f), around);

    // The wall sinks away (an opened bridge block): the way is straight now.
    GameObject* wall = e.FindObjectByName("Wall");
    ASSERT_NE(wall, nullptr);
    // The wall now spans y -11 to -9, wholly below the ground, and no longer stands in the way of
    // a walker.
    wall->transform().SetPosition({0, -10, 0});
    ASSERT_TRUE(nav.BuildNavMesh());
    EXPECT_FALSE(nav.lastBuildWasCached());
    EXPECT_NEAR(nav.PathLength({-5, 0, 0}, {5, 0, 0}).value_or(0.0f), 10.0f, 0.05f);
}

TEST_F(NavigationAgents, LoadingASceneBuildsTheMeshAndPutsItsAgentsOnIt) {
    e.RegisterScene("Area1", [](Engine& eng, engine::Scene&) {
        FlatGround(eng);
        GameObject& monster = eng.CreateObject("Monster");
        monster.transform().SetPosition({3, 0, 3});
        monster.AddComponent<NavMeshAgent>();
    });
    // No mesh before the scene is loaded, and this test never calls BuildNavMesh, so the one found
    // below comes from the load itself.
    EXPECT_FALSE(nav.hasNavMesh());
    e.LoadScene("Area1");
    e.Frame(1.0 / 60);
    ASSERT_TRUE(nav.hasNavMesh());
    GameObject* monster = e.FindObjectByName("Monster");
    ASSERT_NE(monster, nullptr);
    auto* agent = monster->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({-3, 0, -3}));
    // A refused destination is reported by the return value, so a caller can tell it from one that
    // was taken.
    EXPECT_FALSE(agent->SetDestination({300, 0, 300})) << "no mesh out there";
}

}  // namespace
