// Physics cost of one 50 Hz step: 100 running bodies and 50 trigger volumes on a 200 × 200 area.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "world_scene.h"

namespace {

class CountEnters : public engine::BehaviourOf<CountEnters> {
public:
    static constexpr const char* kTypeName = "CountEnters";
    int enters = 0;
    // Counts entries by whichever object comes in; the sum shows that the bodies really cross the
    // volumes.
    void OnTriggerEnter(engine::GameObject&) override { ++enters; }
};

// Argument: number of trigger volumes (0 gives the baseline without triggers).
void BM_PhysicsStep100Bodies(benchmark::State& state) {
    engine::Engine e;
    auto& world = engine::PhysicsWorld::Install(e);
    auto& field = bench::BuildArea(e);
    const int triggers = static_cast<int>(state.range(0));
    std::vector<CountEnters*> counters;
    for (int i = 0; i < triggers; ++i) {
        engine::GameObject& o = e.CreateObject("Trigger");
        // Ten to a row.
        const int row = i / 10;
        // Fifty volumes fill five rows, x from -50 to 40 and z from -40 to 24, inside the span
        // where the bodies start.
        const float x = -50.0f + 10.0f * static_cast<float>(i % 10);
        const float z = -40.0f + 16.0f * static_cast<float>(row);
        o.transform().SetPosition({x, field.HeightAt({x, 0, z}).value_or(0.0f) + 1.0f, z});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {3, 3, 3};
        counters.push_back(&o.AddComponent<CountEnters>());
    }
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& o = e.CreateObject(i % 4 == 0 ? "Player" : "Monster");
        const int row = i / 10;
        const float x = -55.0f + 11.0f * static_cast<float>(i % 10);
        const float z = -45.0f + 9.0f * static_cast<float>(row);
        o.transform().SetPosition({x, field.HeightAt({x, 0, z}).value_or(0.0f) + 1.2f, z});
        // Every fourth body is a capsule, which makes 25 capsules and 75 spheres.
        if (i % 4 == 0) {
            auto& capsule = o.AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
        } else {
            o.AddComponent<engine::SphereCollider>().radius = 0.6f;
        }
        auto& body = o.AddComponent<engine::Rigidbody>();
        // Keeps contacts with the ground from tipping or rolling the bodies while their velocity
        // is driven from outside.
        body.freezeRotation = true;
        bodies.push_back(&body);
    }
    int step = 0;
    for (auto _ : state) {
        // The game sets running velocities every frame; they circle so that triggers are crossed.
        const float a = 0.01f * static_cast<float>(step++);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Neighbours are 0.3 rad apart, so the bodies do not all run the same way. The heading
            // turns 0.01 rad per 0.02 s step, or 0.5 rad/s; at speed 6 that is a circle of radius
            // 12 on open ground, covered in about 628 steps.
            const float phase = a + 0.3f * static_cast<float>(i);
            const glm::vec3 v = bodies[i]->velocity();
            // The vertical part is handed back as it was, because overwriting it would cancel the
            // fall gained from gravity at every step.
            bodies[i]->SetVelocity({6.0f * std::cos(phase), v.y, 6.0f * std::sin(phase)});
        }
        world.PhysicsStep(e, 0.02f);
    }
    int enters = 0;
    for (auto* c : counters) enters += c->enters;
    state.counters["enters"] = enters;
}
// The difference between the two cases is what the 50 volumes add to a step.
BENCHMARK(BM_PhysicsStep100Bodies)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_RaycastDownAndUp(benchmark::State& state) {
    engine::Engine e;
    auto& world = engine::PhysicsWorld::Install(e);
    bench::BuildArea(e);
    // No physics step runs in this benchmark, so the placed colliders are brought into the physics
    // world here, before the first ray.
    world.SyncTransforms();
    float x = -80.0f;
    engine::RaycastHit hit;
    for (auto _ : state) {
        // Sweeps the start from -80 in strides of 1.7 up to 81.5, then wraps, so successive rays
        // meet different ground.
        x = x > 80.0f ? -80.0f : x + 1.7f;
        // Each ray goes straight up from y = -5 with no length limit; DoNotOptimize keeps the
        // compiler from discarding the unused result.
        benchmark::DoNotOptimize(
            world.Raycast({x, -5.0f, 0.3f * x}, {0, 1, 0}, std::numeric_limits<float>::infinity(), &hit));
    }
}
BENCHMARK(BM_RaycastDownAndUp)->Unit(benchmark::kMicrosecond);

}  // namespace
