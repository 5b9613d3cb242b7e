// Bodies and rays: gravity, blocking, hand-moved bodies, and rays against a height grid from either side.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::GameObject;
using engine::HeightfieldCollider;
using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;

// A ball of radius 0.5 without gravity at (x, 3, 0), kinematic or not.
GameObject& RestingBall(Engine& in, float x, bool kinematic) {
    // The ball's top is at 3 + 0.5 = 3.5, the height the ray cases below expect, and they look for
    // it by the name "Ball".
    GameObject& o = in.CreateObject("Ball");
    o.transform().SetPosition({x, 3, 0});
    o.AddComponent<SphereCollider>().radius = 0.5f;
    auto& body = o.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.isKinematic = kinematic;
    return o;
}

// GoogleTest builds this fixture anew for each test, so nothing carries over between them. Tests
// that run through a table of cases make a further engine for each case instead.
class PhysicsBodies : public ::testing::Test {
protected:
    PhysicsBodies() : world(PhysicsWorld::Install(e)) {}

    // A 20 × 20 hilly ground from (-10, 0, -10), one sample per unit.
    HeightfieldCollider& Hills() {
        GameObject& ground = e.CreateObject("Ground");
        ground.transform().SetPosition({-10, 0, -10});
        auto& field = ground.AddComponent<HeightfieldCollider>();
        // 21 samples bound 20 cells, which over a size of 20 gives cells one unit wide.
        field.resolutionX = 21;
        field.resolutionZ = 21;
        field.size = {20, 1, 20};
        // Samples are added row by row with x running fastest, 21 × 21 = 441 in all, to match the
        // two resolutions. Their values stay within 1.5 + 0.8 = 2.3 of zero.
        for (int z = 0; z < 21; ++z) {
            for (int x = 0; x < 21; ++x) {
                field.heights.push_back(1.5f * std::sin(0.7f * static_cast<float>(x)) +
                                        0.8f * std::cos(0.45f * static_cast<float>(z)));
            }
        }
        return field;
    }

    // A frame of 0.02 seconds carries one physics step, so n counts steps as well, and 50 of them
    // make a second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(0.02);
    }

    // Must stay declared before the world: members are initialised in this order, and the
    // constructor installs the world into this engine.
    Engine e;
    PhysicsWorld& world;
};

TEST_F(PhysicsBodies, RaysFromAboveAndFromBelowAHeightGridHitItWhereItsTrianglesAre) {
    HeightfieldCollider& field = Hills();
    // Points on both sides of a cell's diagonal, and on sample corners.
    const std::vector<glm::vec2> points{
        {0.2f, 0.3f}, {0.8f, 0.7f}, {-3.4f, 5.9f}, {4.0f, -2.0f}, {7.7f, 7.1f}};
    // The points are pairs on the ground plane, so p.y is a world z.
    for (const glm::vec2& p : points) {
        // The grid's own height query is the reference for both rays, so the ray's geometry and
        // the query must agree on how a cell is split into triangles.
        const auto ground = field.HeightAt({p.x, 0, p.y});
        ASSERT_TRUE(ground.has_value());
        RaycastHit down;
        // No frame has run yet: a ray finds a collider that was just added without waiting for a
        // step.
        ASSERT_TRUE(world.Raycast({p.x, 50, p.y}, {0, -1, 0}, 100.0f, &down)) << p.x << "," << p.y;
        EXPECT_NEAR(down.point.y, *ground, 1e-3f);
        EXPECT_GT(down.normal.y, 0.0f);
        EXPECT_EQ(down.object, &field.gameObject());
        EXPECT_EQ(down.collider, &field);
        EXPECT_NEAR(down.distance, 50.0f - *ground, 1e-3f);

        // As a monster's destination ray does: from below, unlimited length.
        RaycastHit up;
        // Starts two units under the surface and has infinite length, which the cast must accept
        // without spoiling the hit point.
        ASSERT_TRUE(world.Raycast({p.x, *ground - 2.0f, p.y}, {0, 1, 0},
                                  std::numeric_limits<float>::infinity(), &up));
        EXPECT_NEAR(up.point.y, *ground, 1e-3f);
        EXPECT_LT(up.normal.y, 0.0f) << "the normal faces the ray";
    }
    // The grid ends at x = 10, so x = 30 is outside it. Passing null for the hit is allowed when
    // only the answer matters.
    EXPECT_FALSE(world.Raycast({30, 50, 0}, {0, -1, 0}, 100.0f, nullptr)) << "beside the grid";
    // This ray ends at y = 40, far above the highest hill.
    EXPECT_FALSE(world.Raycast({0, 50, 0}, {0, -1, 0}, 10.0f, nullptr)) << "too short";
}

TEST_F(PhysicsBodies, RaysSkipTriggersUnlessAskedAndSeeAColliderSwitchedOff) {
    GameObject& floor = e.CreateObject("Floor");
    auto& floorBox = floor.AddComponent<BoxCollider>();
    floorBox.size = {10, 1, 10};  // top at y = 0.5
    GameObject& volume = e.CreateObject("Volume");
    volume.transform().SetPosition({0, 3, 0});
    auto& trigger = volume.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {2, 2, 2};

    RaycastHit hit;
    // The direction has length 2, yet the hit still lies on the floor's top. The ray passes
    // through the trigger, which spans y = 2 to 4, because triggers are left out by default.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -2, 0}, 100.0f, &hit));
    EXPECT_EQ(hit.object, &floor);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    // The last argument lets triggers count, so the ray now stops at the volume's top, 3 + 1 = 4.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit, true));
    EXPECT_EQ(hit.object, &volume);
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);

    // Takes effect for the next ray with no frame in between, and so does switching it on again.
    floorBox.SetEnabled(false);
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit));
    floorBox.SetEnabled(true);
    EXPECT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit));
}

TEST_F(PhysicsBodies, ARayCastAgainSeesWhatCameAcrossItOrMovedSinceItsLastEnd) {
    // Each case changes the scene between two casts of the same ray and says what the later cast
    // must end on. The change is a plain function pointer, so the lambdas capture nothing and get
    // the engine and floor passed in.
    struct Case {
        const char* what;
        void (*change)(Engine&, GameObject& floor);
        bool hits;
        const char* endsOn;
        float endHeight;
    };
    // The ray runs down the line x = 0, z = 0. A ball put at x = 2 covers only x = 1.5 to 2.5, so
    // that case must still end on the floor.
    const Case cases[] = {
        {"a body put across it", [](Engine& in, GameObject&) { RestingBall(in, 0, false); }, true, "Ball",
         3.5f},
        {"a kinematic body put across it", [](Engine& in, GameObject&) { RestingBall(in, 0, true); }, true,
         "Ball", 3.5f},
        {"a body that fell asleep across it",
         [](Engine& in, GameObject&) {
             // Six seconds without gravity or any push, long enough for the ball to fall asleep
             // where it was put.
             RestingBall(in, 0, false);
             for (int i = 0; i < 300; ++i) in.Frame(0.02);
         },
         true, "Ball", 3.5f},
        {"a body put beside it", [](Engine& in, GameObject&) { RestingBall(in, 2, false); }, true, "Floor",
         0.5f},
        {"the floor raised by hand",
         [](Engine&, GameObject& floor) {
             // Raising the floor by 1 lifts its top from 0.5 to 1.5.
             floor.transform().SetPosition({0, 1, 0});
         },
         true, "Floor", 1.5f},
        {"the floor hidden", [](Engine&, GameObject& floor) { floor.SetActive(false); }, false, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps one case's ball or moved floor out of the next.
        Engine fresh;
        PhysicsWorld& w = PhysicsWorld::Install(fresh);
        GameObject& floor = fresh.CreateObject("Floor");
        floor.AddComponent<BoxCollider>().size = {10, 1, 10};  // top at y = 0.5
        RaycastHit hit;
        // This first cast gives the later ones an earlier end to differ from; without it the cases
        // would only test a fresh ray.
        ASSERT_TRUE(w.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit));
        ASSERT_EQ(hit.object, &floor);
        c.change(fresh, floor);
        fresh.Frame(0.02);
        // The same ray is cast twice with nothing changed in between, so the answer must hold for
        // a repeated cast as well as for the first one after the change.
        for (int again = 0; again < 2; ++again) {
            const bool hits = w.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit);
            ASSERT_EQ(hits, c.hits);
            // After a miss there is no hit to look at, so the checks on it are skipped.
            if (!hits) continue;
            ASSERT_NE(hit.object, nullptr);
            EXPECT_EQ(hit.object->name(), c.endsOn);
            EXPECT_NEAR(hit.point.y, c.endHeight, 1e-3f);
        }
    }
}

TEST_F(PhysicsBodies, ADroppedBallComesToRestOnTheGround) {
    HeightfieldCollider& field = Hills();
    GameObject& ball = e.CreateObject("Ball");
    ball.transform().SetPosition({0.5f, 8, 0.5f});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    auto& body = ball.AddComponent<Rigidbody>();
    body.freezeRotation = true;
    body.drag = 0.5f;
    // A fifth of a second of free fall gives nearly 2 units a second; the bound of 1.5 leaves room
    // for the drag.
    Steps(10);
    EXPECT_LT(body.velocity().y, -1.5f) << "falling under gravity";
    Steps(290);
    const glm::vec3 p = ball.transform().position();
    // Asked at the ball's final place, since it may have moved sideways down a slope before it
    // came to rest.
    const float ground = *field.HeightAt(p);
    EXPECT_GT(p.y, ground) << "not through the ground";
    // The centre of a resting ball is about its radius of 0.5 above the ground, with 0.1 to spare
    // for the slope.
    EXPECT_LT(p.y, ground + 0.6f);
    EXPECT_LT(glm::length(body.velocity()), 0.5f);
}

TEST_F(PhysicsBodies, BallsLetDownOntoAHeightGridStopOnItWhereverItLiesAndHoweverItIsTurned) {
    struct Case {
        const char* what;
        float turn;  // degrees about y
        glm::vec3 shift;
    };
    // Each case moves or turns the ground's object, so a contact shape placed without regard to
    // the object's position and rotation would miss the balls.
    for (const Case c : {Case{"as laid", 0, {0, 0, 0}}, Case{"turned a quarter and moved", 90, {3, -2, 1}},
                         Case{"turned a little", 30, {0, 1, 0}}}) {
        SCOPED_TRACE(c.what);
        Engine fresh;
        PhysicsWorld& w = PhysicsWorld::Install(fresh);
        GameObject& ground = fresh.CreateObject("Ground");
        ground.transform().SetPosition(glm::vec3(-10, 0, -10) + c.shift);
        // The turn is about the object's origin, which is a corner of the grid and not its middle,
        // so the grid swings to a different area of the world.
        ground.transform().SetRotation(engine::EulerToQuat({0, c.turn, 0}));
        auto& field = ground.AddComponent<HeightfieldCollider>();
        field.resolutionX = 21;
        field.resolutionZ = 21;
        field.size = {20, 1, 20};
        for (int z = 0; z < 21; ++z) {
            for (int x = 0; x < 21; ++x) {
                // Hills on a raised plateau, so that the grid's shape is centred well above its object.
                field.heights.push_back(3.0f + 1.5f * std::sin(0.7f * static_cast<float>(x)) +
                                        0.8f * std::cos(0.45f * static_cast<float>(z)));
            }
        }
        fresh.Frame(0.02);
        // Spots all over the grid: crests, slopes and hollows. Each ball starts just above the
        // ground under it and sinks slowly, without gravity, so that only the contact stops it.
        std::vector<Rigidbody*> bodies;
        // The spots are given in the grid's own space, x from 2 to 18 and z from 3 to 16.6, and
        // then turned into world points. They therefore stay inside the 20 × 20 grid in every
        // case.
        for (int i = 0; i < 9; ++i) {
            const glm::vec3 spot = ground.transform().TransformPoint(
                {2.0f + 2.0f * static_cast<float>(i), 0, 3.0f + 1.7f * static_cast<float>(i)});
            RaycastHit below;
            ASSERT_TRUE(w.Raycast(spot + glm::vec3(0, 20, 0), {0, -1, 0}, 40.0f, &below));
            GameObject& ball = fresh.CreateObject("Ball");
            // With a radius of 0.5 this leaves a gap of at most 0.3 under the ball, so it does not
            // start in contact.
            ball.transform().SetPosition(below.point + glm::vec3(0, 0.8f, 0));
            ball.AddComponent<SphereCollider>().radius = 0.5f;
            auto& body = ball.AddComponent<Rigidbody>();
            body.useGravity = false;
            body.freezeRotation = true;
            body.SetVelocity({0, -0.5f, 0});
            bodies.push_back(&body);
        }
        // Two seconds at 0.5 a second is a descent of 1 unit. A ball that met nothing would end
        // with its centre about 0.2 below the surface, which the checks below would catch.
        for (int i = 0; i < 100; ++i) fresh.Frame(0.02);
        for (Rigidbody* body : bodies) {
            const glm::vec3 p = body->transform().position();
            // The ground under the ball's centre, seen from below.
            RaycastHit under;
            // Cast upwards from 20 below, the ray meets the ground before the ball resting on it.
            ASSERT_TRUE(w.Raycast({p.x, p.y - 20, p.z}, {0, 1, 0}, 40.0f, &under)) << "still over the grid";
            ASSERT_EQ(under.object, &ground);
            EXPECT_GT(p.y - under.point.y, 0.3f) << "held up at " << p.x << "," << p.z;
            // The centre started 0.8 above the ground, so less than that shows the ball did move
            // down.
            EXPECT_LT(p.y - under.point.y, 0.8f) << "came down to it at " << p.x << "," << p.z;
        }
    }
}

TEST_F(PhysicsBodies, ABodyDrivenAtAWallStopsInFrontOfIt) {
    GameObject& wall = e.CreateObject("Wall");
    wall.transform().SetPosition({5, 0, 0});
    wall.AddComponent<BoxCollider>().size = {1, 4, 4};  // face at x = 4.5
    GameObject& runner = e.CreateObject("Runner");
    auto& capsule = runner.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    auto& body = runner.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.freezeRotation = true;
    // As the player's run does: the velocity is set again every frame.
    for (int i = 0; i < 150; ++i) {
        // Unblocked, 6 units a second for three seconds would carry the runner 18 units, far past
        // the wall. With its radius of 0.5 and the face at 4.5, its centre should stop near x = 4.
        body.SetVelocity({6, 0, 0});
        e.Frame(0.02);
    }
    const float x = runner.transform().position().x;
    EXPECT_LT(x, 4.5f - 0.5f + 0.05f) << "blocked by the wall";
    EXPECT_GT(x, 3.5f) << "but it did get there";
    EXPECT_NEAR(runner.transform().position().z, 0.0f, 1e-3f);
    // Compared exactly with the identity rotation (w comes first): a locked body must not turn at
    // all, even while pressed against the wall.
    EXPECT_EQ(runner.transform().rotation(), glm::quat(1, 0, 0, 0)) << "rotation locked";
}

TEST_F(PhysicsBodies, MovingABodysObjectByHandTeleportsItAndKeepsItsVelocity) {
    GameObject& ball = e.CreateObject("Ball");
    ball.AddComponent<SphereCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({0, 0, 5});
    // Ten steps are 0.2 seconds, so at 5 units a second each such run adds 1 to z.
    Steps(10);
    EXPECT_NEAR(ball.transform().position().z, 1.0f, 1e-4f);
    // Sets z back to 0 as well, so the z of 1 expected below has to come from the velocity kept
    // after the move.
    ball.transform().SetPosition({20, 0, 0});
    Steps(10);
    EXPECT_NEAR(ball.transform().position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().z, 1.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().z, 5.0f, 1e-4f);

    // Hidden, it stands still and keeps its velocity for when it is back.
    ball.SetActive(false);
    Steps(10);
    // A hidden object's body is taken out of the world, not merely held still.
    EXPECT_EQ(world.bodyCount(), 0u);
    ball.SetActive(true);
    Steps(10);
    // 1 from before it was hidden plus 1 since; the ten hidden steps add nothing.
    EXPECT_NEAR(ball.transform().position().z, 2.0f, 1e-4f);
}

TEST_F(PhysicsBodies, AStaticMeshHoldsABodyUpAndAStaticBlockMovedByHandMovesInTheWorld) {
    GameObject& deck = e.CreateObject("Deck");
    auto& mesh = deck.AddComponent<engine::MeshCollider>();
    mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their normals point up, towards the box, and they share the
    // diagonal from vertex 0 to vertex 2.
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    GameObject& box = e.CreateObject("Box");
    box.transform().SetPosition({0, 2, 0});
    box.AddComponent<BoxCollider>().size = {1, 1, 1};
    auto& body = box.AddComponent<Rigidbody>();
    body.freezeRotation = true;
    Steps(100);
    // Half the box's height above the deck at y = 0. Two seconds are ample for the fall of 1.5
    // units and for settling.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);

    GameObject& block = e.CreateObject("Block");
    block.AddComponent<BoxCollider>().size = {1, 1, 1};
    // At z = 30 the block is well clear of the deck, which ends at z = 5, so the rays below meet
    // nothing else.
    block.transform().SetPosition({0, -10, 30});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 30}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_EQ(hit.object, &block);
    EXPECT_NEAR(hit.point.y, -9.5f, 1e-4f);
    // Sinks further, as an opened bridge block does: the next step follows it, and so does a ray
    // cast after asking the world to follow now.
    block.transform().SetPosition({0, -20, 30});
    Steps(1);
    ASSERT_TRUE(world.Raycast({0, 10, 30}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.y, -19.5f, 1e-4f);
    block.transform().SetPosition({0, -25, 30});
    // No frame runs between this move and the ray, so the world has to be told to take up the new
    // position; the top is then at -25 + 0.5 = -24.5.
    world.SyncTransforms();
    ASSERT_TRUE(world.Raycast({0, 10, 30}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.y, -24.5f, 1e-4f);
}

TEST_F(PhysicsBodies, RaysSeeTheStepsWorldAFrameWithoutAStepAtItsFirstCastAndWhatJoinedSince) {
    GameObject& block = e.CreateObject("Block");
    block.AddComponent<BoxCollider>().size = {1, 1, 1};
    block.transform().SetPosition({0, -10, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.y, -9.5f, 1e-4f);

    // Moved by hand, then a frame too short for a step: its first ray follows the move.
    block.transform().SetPosition({0, -12, 0});
    // A quarter of the 0.02 second step, so no physics step falls due and only the ray itself can
    // bring the block's new place into the world.
    e.Frame(0.005);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_NEAR(hit.point.y, -11.5f, 1e-4f);

    // A collider that joins after the step is there for the next ray, wherever it stands.
    GameObject& roof = e.CreateObject("Roof");
    roof.transform().SetPosition({0, 5, 0});
    roof.AddComponent<BoxCollider>().size = {1, 1, 1};
    // No frame has run since the roof was added. It stands in the ray's path above the block, so
    // the ray must now end on its top at 5 + 0.5 = 5.5 and not repeat the earlier hit.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, &hit));
    EXPECT_EQ(hit.object, &roof);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f);
}

}  // namespace
