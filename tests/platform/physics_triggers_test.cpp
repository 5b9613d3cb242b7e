// Trigger volumes: when the enter event fires, on whom, and what switching colliders off or changing
// objects from inside a callback does to it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace {

using engine::BoxCollider;
using engine::Engine;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::SphereCollider;

struct Enter {
    std::int64_t step;
    std::string other;
};

// Notes every trigger enter its object receives, with the physics step it came in.
class TriggerLog : public engine::BehaviourOf<TriggerLog> {
public:
    static constexpr const char* kTypeName = "TriggerLog";
    std::vector<Enter> enters;
    std::function<void(GameObject&)> onEnter;

    void OnTriggerEnter(GameObject& other) override {
        enters.push_back({engine().time().fixedStepCount(), other.name()});
        if (onEnter) onEnter(other);
    }
};

class PhysicsTriggers : public ::testing::Test {
protected:
    PhysicsTriggers() : world(PhysicsWorld::Install(e)) {}

    // A box trigger of the given size centred at `at`.
    GameObject& Trigger(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
        GameObject& o = e.CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        o.AddComponent<TriggerLog>();
        return o;
    }

    // A weightless ball of radius 0.5 flying at `velocity`.
    GameObject& Ball(const std::string& name, const glm::vec3& at, const glm::vec3& velocity) {
        GameObject& o = e.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>().radius = kRadius;
        auto& body = o.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.SetVelocity(velocity);
        o.AddComponent<TriggerLog>();
        return o;
    }

    template <class T>
    static T& Get(GameObject& o) {
        T* c = o.GetComponent<T>();
        if (c == nullptr) throw std::logic_error("missing component on " + o.name());
        return *c;
    }
    static TriggerLog& Log(GameObject& o) { return Get<TriggerLog>(o); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(0.02);  // one physics step per frame
    }

    static constexpr float kRadius = 0.5f;
    static constexpr float kStep = 0.02f;
    Engine e;
    PhysicsWorld& world;
};

TEST_F(PhysicsTriggers, ABodyAtASetVelocityEntersOnceOnTheStepItsSurfaceCrossesTheFaceAndBothObjectsHearIt) {
    // The ball's surface reaches the trigger's face x = 4 after (4 - 0.5 - 0.01) / (2 × 0.02) = 87.25
    // steps: the first step with an overlap is 88. At step 87 the gap is 0.01, inside the bounding
    // box margin, which must not count.
    const float start = 0.01f;
    const float speed = 2.0f;
    GameObject& trigger = Trigger("Gate", {5, 0, 0}, {2, 2, 2});
    GameObject& ball = Ball("Ball", {start, 0, 0}, {speed, 0, 0});
    const auto expected =
        static_cast<std::int64_t>(std::floor((4.0f - kRadius - start) / (speed * kStep))) + 1;
    ASSERT_EQ(expected, 88);

    Steps(static_cast<int>(expected) - 1);
    EXPECT_TRUE(Log(trigger).enters.empty()) << "no enter while only the bounding boxes overlap";
    Steps(1);
    ASSERT_EQ(Log(trigger).enters.size(), 1u);
    EXPECT_EQ(Log(trigger).enters[0].step, expected);
    EXPECT_EQ(Log(trigger).enters[0].other, "Ball");
    ASSERT_EQ(Log(ball).enters.size(), 1u);
    EXPECT_EQ(Log(ball).enters[0].step, expected);
    EXPECT_EQ(Log(ball).enters[0].other, "Gate");
    EXPECT_NEAR(ball.transform().position().x, start + speed * kStep * static_cast<float>(expected), 1e-3f);

    // Flying through the whole volume and out again adds nothing.
    Steps(100);
    EXPECT_EQ(Log(trigger).enters.size(), 1u);
    EXPECT_EQ(Log(ball).enters.size(), 1u);
    EXPECT_GT(ball.transform().position().x, 6.0f + kRadius);

    // Coming back is a new enter.
    Get<Rigidbody>(ball).SetVelocity({-speed, 0, 0});
    Steps(60);
    EXPECT_EQ(Log(trigger).enters.size(), 2u);
    EXPECT_EQ(Log(ball).enters.size(), 2u);
}

TEST_F(PhysicsTriggers, ABallRestingByATurnedBoxEntersWhereItsSurfaceReachesTheTurnedFacesOrCorners) {
    // A 2 x 2 x 2 box turned 45 degrees about y: its faces face the diagonals, its corners lie on the
    // axes at the square root of two from its centre. Each ball is put down at rest and stepped once.
    const float corner = std::sqrt(2.0f);
    const float diagonal = 1.0f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        glm::vec3 at;
        bool enters;
    };
    const Case cases[] = {
        {"at the centre", {0, 0, 0}, true},
        {"inside, near a corner", {corner - 0.3f, 0, 0}, true},
        {"0.4 off a turned face", {(1.4f) * diagonal, 0, (1.4f) * diagonal}, true},
        {"0.6 off a turned face", {(1.6f) * diagonal, 0, (1.6f) * diagonal}, false},
        // The unturned box would hold this point's ball; the turned one is 0.7 away.
        {"where an unturned box's corner would be", {1.2f, 0, 1.2f}, false},
        {"0.45 past a corner", {corner + 0.45f, 0, 0}, true},
        {"0.6 past a corner", {0, 0, -(corner + 0.6f)}, false},
        {"0.4 over the top", {0.3f, 1.4f, 0}, true},
        {"0.6 under the bottom", {0, -1.6f, 0.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine fresh;
        PhysicsWorld::Install(fresh);
        GameObject& box = fresh.CreateObject("Turned");
        box.transform().SetRotation(engine::EulerToQuat({0, 45, 0}));
        auto& collider = box.AddComponent<BoxCollider>();
        collider.isTrigger = true;
        collider.size = {2, 2, 2};
        auto& log = box.AddComponent<TriggerLog>();
        GameObject& ball = fresh.CreateObject("Ball");
        ball.transform().SetPosition(c.at);
        ball.AddComponent<SphereCollider>().radius = kRadius;
        ball.AddComponent<Rigidbody>().useGravity = false;
        fresh.Frame(0.02);
        EXPECT_EQ(log.enters.size(), c.enters ? 1u : 0u);
    }
}

TEST_F(PhysicsTriggers, ASwitchedOffOrHiddenTriggerReportsNothingAndSwitchedOnAgainReportsTheBodyInside) {
    GameObject& off = Trigger("Off", {3, 0, 0}, {2, 2, 2});
    GameObject& hidden = Trigger("Hidden", {3, 0, 6}, {2, 2, 2});
    GameObject& ballA = Ball("A", {0, 0, 0}, {2, 0, 0});
    GameObject& ballB = Ball("B", {0, 0, 6}, {2, 0, 0});
    Get<BoxCollider>(off).SetEnabled(false);
    hidden.SetActive(false);
    Steps(75);  // both balls now sit inside their volumes (x = 3)
    EXPECT_FALSE(Get<BoxCollider>(off).inWorld());
    EXPECT_TRUE(Log(off).enters.empty());
    EXPECT_TRUE(Log(ballA).enters.empty());
    EXPECT_TRUE(Log(ballB).enters.empty());

    Get<Rigidbody>(ballA).SetVelocity({0, 0, 0});
    Get<BoxCollider>(off).SetEnabled(true);
    Steps(1);
    ASSERT_EQ(Log(off).enters.size(), 1u);
    EXPECT_EQ(Log(ballA).enters.size(), 1u);
    Steps(5);
    EXPECT_EQ(Log(off).enters.size(), 1u) << "staying inside is no new enter";
}

TEST_F(PhysicsTriggers, StaticCollidersNeverPairWithTriggersButAKinematicBodyMovedByHandEnters) {
    GameObject& trigger = Trigger("Gate", {0, 0, 0}, {4, 4, 4});
    GameObject& rock = e.CreateObject("Rock");
    rock.AddComponent<BoxCollider>().size = {1, 1, 1};
    rock.AddComponent<TriggerLog>();
    GameObject& cart = e.CreateObject("Cart");
    cart.transform().SetPosition({10, 0, 0});
    cart.AddComponent<BoxCollider>().size = {1, 1, 1};
    cart.AddComponent<Rigidbody>().isKinematic = true;
    cart.AddComponent<TriggerLog>();
    Steps(3);
    EXPECT_TRUE(Log(trigger).enters.empty()) << "a static rock inside a trigger is no event";
    EXPECT_TRUE(Log(rock).enters.empty());

    cart.transform().SetPosition({1, 0, 0});
    Steps(1);
    ASSERT_EQ(Log(trigger).enters.size(), 1u);
    EXPECT_EQ(Log(trigger).enters[0].other, "Cart");
    EXPECT_EQ(Log(cart).enters.size(), 1u);
}

TEST_F(PhysicsTriggers, ACallbackThatHidesTheTriggerOrDestroysTheEntrantStopsTheRemainingDeliveries) {
    // Two balls reach the catch volume on the same step; the volume hides itself at its first enter,
    // as a catch trigger does, so only the first ball (in creation order) is seen; that ball still
    // hears its own side of the enter.
    GameObject& catchVolume = Trigger("Catch", {3, 0, 0}, {2, 2, 6});
    GameObject& first = Ball("First", {0, 0, -1.5f}, {2, 0, 0});
    GameObject& second = Ball("Second", {0, 0, 1.5f}, {2, 0, 0});
    Log(catchVolume).onEnter = [&](GameObject&) { catchVolume.SetActive(false); };

    // A pit destroys whatever falls in; the destroyed ball hears nothing.
    GameObject& pit = Trigger("Pit", {3, 0, 10}, {2, 2, 2});
    GameObject& doomed = Ball("Doomed", {0, 0, 10}, {2, 0, 0});
    Log(pit).onEnter = [&](GameObject& other) { e.Destroy(other); };
    int doomedHeard = 0;
    Log(doomed).onEnter = [&](GameObject&) { ++doomedHeard; };
    const engine::ObjectRef doomedRef(doomed);

    Steps(45);
    ASSERT_EQ(Log(catchVolume).enters.size(), 1u);
    EXPECT_EQ(Log(catchVolume).enters[0].other, "First");
    EXPECT_EQ(Log(first).enters.size(), 1u);
    EXPECT_EQ(Log(second).enters.size(), 0u) << "the volume had left the world before the second enter";
    ASSERT_EQ(Log(pit).enters.size(), 1u);
    EXPECT_EQ(doomedHeard, 0) << "marked for destruction before its side of the enter";
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(world.triggerCount(), 1u) << "the hidden volume left the world";
    Steps(10);  // the world goes on without the destroyed ball
}

TEST_F(PhysicsTriggers, AVolumeScaledAfterItWasPlacedCatchesAtItsScaledSize) {
    GameObject& volume = Trigger("Skill", {0, 0, 0}, {1, 1, 1});
    volume.transform().localScale = glm::vec3(4.0f);           // a 4 × 4 × 4 volume
    GameObject& ball = Ball("Ball", {2.6f, 0, 0}, {0, 0, 0});  // 0.1 outside the scaled face
    Steps(2);
    EXPECT_TRUE(Log(volume).enters.empty());
    Get<Rigidbody>(ball).SetVelocity({-10.0f, 0, 0});  // 0.2 per step
    Steps(1);
    EXPECT_EQ(Log(volume).enters.size(), 1u);
}

}  // namespace
