// Bodies at rest fall asleep: what must still hold for them (a set speed moves them, a body under
// gravity put in the air falls, one moved by hand still enters a trigger), and a lone collider with
// a centre offset keeps its object where the body carries it.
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
using engine::Rigidbody;
using engine::SphereCollider;
using testing_support::MakeCountingTrigger;

class PhysicsSleep : public ::testing::Test {
protected:
    PhysicsSleep() { PhysicsWorld::Install(e); }

    // A ball of radius 0.5 with its sphere `offset` above the object's origin.
    GameObject& Ball(const glm::vec3& at, bool gravity, const glm::vec3& offset = glm::vec3(0.0f)) {
        GameObject& o = e.CreateObject("Ball");
        o.transform().SetPosition(at);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = 0.5f;
        sphere.center = offset;
        auto& body = o.AddComponent<Rigidbody>();
        body.useGravity = gravity;
        body.freezeRotation = true;
        return o;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(0.02);  // one physics step per frame
    }

    Engine e;
};

TEST_F(PhysicsSleep, ABodyLongAtRestMovesAtOnceWhenTheGameSetsItsSpeed) {
    GameObject& ball = Ball({0, 0, 0}, false);
    Steps(250);  // five seconds at rest: well past Bullet's time to fall asleep
    ASSERT_EQ(ball.transform().position(), glm::vec3(0.0f));

    ball.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    Steps(50);
    EXPECT_NEAR(ball.transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsSleep, ASleepingBodyUnderGravityPutInTheAirFalls) {
    GameObject& ground = e.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    GameObject& ball = Ball({0, 0.5f, 0}, true);
    Steps(250);
    const float resting = ball.transform().position().y;
    ASSERT_NEAR(resting, 0.5f, 0.05f);

    ball.transform().SetPosition({0, 5, 0});
    Steps(25);  // half a second: a fall of about 1.2
    EXPECT_LT(ball.transform().position().y, 4.0f);
    Steps(100);
    EXPECT_NEAR(ball.transform().position().y, resting, 0.05f) << "back on the ground";
}

TEST_F(PhysicsSleep, ASleepingBodyMovedByHandEntersATriggerOnTheStepItReachesIt) {
    GameObject& gate = e.CreateObject("Gate");
    gate.transform().SetPosition({5, 0, 0});
    auto& log = MakeCountingTrigger(gate, {2, 2, 2});
    GameObject& ball = Ball({0, 0, 0}, false);
    Steps(250);

    // Walked by hand 0.1 a step, as an agent walks a monster: the surface passes the face x = 4 at
    // step 35 (x = 3.55); at step 34 the gap of 0.05 is only inside the bounding margin.
    int enteredAt = -1;
    for (int step = 1; step <= 40 && enteredAt < 0; ++step) {
        ball.transform().SetPosition({0.05f + 0.1f * static_cast<float>(step), 0, 0});
        Steps(1);
        if (log.enters > 0) enteredAt = step;
    }
    EXPECT_EQ(enteredAt, 35);
    EXPECT_EQ(log.enters, 1);
}

TEST_F(PhysicsSleep, ALoneColliderWithACentreOffsetCarriesItsObjectWithoutShiftingIt) {
    // Table: the offset of the sphere from the object's origin.
    for (const glm::vec3 offset : {glm::vec3(0, 0.8f, 0), glm::vec3(0.3f, -0.2f, 0.5f)}) {
        Engine local;
        PhysicsWorld::Install(local);
        GameObject& o = local.CreateObject("Monster");
        o.transform().SetPosition({1, 2, 3});
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = 0.7f;
        sphere.center = offset;
        auto& body = o.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.freezeRotation = true;
        body.SetVelocity({2, 0, -1});
        for (int i = 0; i < 50; ++i) local.Frame(0.02);
        const glm::vec3 p = o.transform().position();
        EXPECT_NEAR(p.x, 3.0f, 1e-3f) << offset.x << "," << offset.y << "," << offset.z;
        EXPECT_NEAR(p.y, 2.0f, 1e-3f);
        EXPECT_NEAR(p.z, 2.0f, 1e-3f);

        // A ray finds the sphere where its offset puts it.
        engine::RaycastHit hit;
        const glm::vec3 centre = p + offset;
        ASSERT_TRUE(
            local.GetService<PhysicsWorld>()->Raycast(centre + glm::vec3(0, 10, 0), {0, -1, 0}, 20.0f, &hit));
        EXPECT_NEAR(hit.point.y, centre.y + 0.7f, 1e-3f);
    }
}

}  // namespace
