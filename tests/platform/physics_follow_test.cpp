// Colliders follow their objects through the parents: a static collider or a trigger whose parent is
// moved, turned, scaled or changed is where its object is at the next step, and a trigger carried
// off a body asleep inside it and back again reports the body a second time.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/counting_trigger.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::RaycastHit;
using testing_support::MakeCountingTrigger;

// The height of the top of whatever a ray straight down at (x, z) hits first, or -100 for nothing.
float TopAt(PhysicsWorld& world, float x, float z) {
    RaycastHit hit;
    return world.Raycast({x, 50, z}, {0, -1, 0}, 200.0f, &hit) ? hit.point.y : -100.0f;
}

TEST(PhysicsFollow, AStaticColliderIsWhereItsParentsPutItAtTheNextStep) {
    struct Case {
        const char* what;
        void (*change)(GameObject& parent, GameObject& child, GameObject& other);
        glm::vec3 probe;  // where a ray down must now hit the block's top
        float top;
    };
    // The block (1 x 1 x 1) sits 2 above its parent at (10, 0, 0); the other parent is at (0, 0, 20).
    const Case cases[] = {
        {"the parent moved",
         [](GameObject& p, GameObject&, GameObject&) { p.transform().localPosition.x = 14; },
         {14, 0, 0},
         2.5f},
        {"the parent turned on its side",
         [](GameObject& p, GameObject&, GameObject&) {
             p.transform().localRotation = engine::EulerToQuat({0, 0, 90});
         },
         {8, 0, 0},
         0.5f},
        {"the parent scaled up",
         [](GameObject& p, GameObject&, GameObject&) { p.transform().localScale = glm::vec3(2.0f); },
         {10, 0, 0},
         5.0f},
        {"the block moved in its parent",
         [](GameObject&, GameObject& c, GameObject&) {
             c.transform().localPosition = {0, 3, 2};
         },
         {10, 0, 2},
         3.5f},
        {"the block put under the other parent",
         [](GameObject&, GameObject& c, GameObject& o) { c.SetParent(&o, false); },
         {0, 0, 20},
         2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        auto& world = PhysicsWorld::Install(e);
        GameObject& parent = e.CreateObject("Parent");
        parent.transform().SetPosition({10, 0, 0});
        GameObject& other = e.CreateObject("Other");
        other.transform().SetPosition({0, 0, 20});
        GameObject& block = e.CreateObject("Block", &parent);
        block.transform().localPosition = {0, 2, 0};
        block.AddComponent<BoxCollider>().size = {1, 1, 1};
        for (int i = 0; i < 5; ++i) e.Frame(0.02);
        ASSERT_NEAR(TopAt(world, 10, 0), 2.5f, 1e-4f);

        c.change(parent, block, other);
        for (int i = 0; i < 2; ++i) e.Frame(0.02);
        // Within the rounding of a turned box's surface.
        EXPECT_NEAR(TopAt(world, c.probe.x, c.probe.z), c.top, 0.02f);
    }
}

TEST(PhysicsFollow, ATriggerCarriedOffABodyAsleepInsideAndBackReportsItAgain) {
    Engine e;
    PhysicsWorld::Install(e);
    GameObject& ball = e.CreateObject("Ball");
    ball.AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    GameObject& cart = e.CreateObject("Cart");
    auto& log = MakeCountingTrigger(e.CreateObject("Gate", &cart), {3, 3, 3});
    for (int i = 0; i < 250; ++i) e.Frame(0.02);  // the ball is long asleep inside
    ASSERT_EQ(log.enters, 1);

    cart.transform().localPosition = {10, 0, 0};
    for (int i = 0; i < 5; ++i) e.Frame(0.02);
    EXPECT_EQ(log.enters, 1) << "away from the ball";
    cart.transform().localPosition = {0.5f, 0, 0};
    e.Frame(0.02);
    EXPECT_EQ(log.enters, 2) << "back over the ball on the very step";
    for (int i = 0; i < 50; ++i) e.Frame(0.02);
    EXPECT_EQ(log.enters, 2) << "and once only";
}

}  // namespace
