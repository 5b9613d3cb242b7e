// A 200 × 200 area as the benchmarks use it: gentle hills one sample per unit, and ~60 rocks and
// trees standing on them, placed by a fixed seed.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"

namespace bench {

// Fills engine `e` with a rolling heightfield, then scatters obstacles over it, boxes on even
// turns and capsules on odd ones. The ground is finished first because each obstacle asks the
// field for the height at its own x and z. One generator, local to the call, supplies every random
// value, so equal arguments give the same layout, and adding or removing a draw shifts all the
// later ones. The returned field is the component on the Ground object.
inline engine::HeightfieldCollider& BuildArea(engine::Engine& e, int obstacles = 60) {
    engine::GameObject& ground = e.CreateObject("Ground");
    ground.transform().SetPosition({-100, 0, -100});
    auto& field = ground.AddComponent<engine::HeightfieldCollider>();
    field.resolutionX = 201;
    field.resolutionZ = 201;
    field.size = {200, 1, 200};
    for (int z = 0; z < 201; ++z) {
        for (int x = 0; x < 201; ++x) {
            field.heights.push_back(1.2f * std::sin(0.05f * static_cast<float>(x)) *
                                    std::cos(0.04f * static_cast<float>(z)));
        }
    }
    ground.AddComponent<engine::NavMeshWalkable>();
    std::uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and
        // never rounds up to 1. A draw of 0.5 puts an obstacle at 0 on that axis.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < obstacles; ++i) {
        engine::GameObject& o = e.CreateObject(i % 2 == 0 ? "Rock" : "Tree");
        const float x = -90.0f + 180.0f * next();
        const float z = -90.0f + 180.0f * next();
        const float y = field.HeightAt({x, 0, z}).value_or(0.0f);
        o.transform().SetPosition({x, y + 1.0f, z});
        o.transform().SetEulerAngles({0, 360.0f * next(), 0});
        if (i % 2 == 0) {
            o.AddComponent<engine::BoxCollider>().size = {1.0f + 3.0f * next(), 2.5f, 1.0f + 3.0f * next()};
        } else {
            auto& trunk = o.AddComponent<engine::CapsuleCollider>();
            trunk.radius = 0.6f;
            trunk.height = 4.0f;
        }
    }
    return field;
}

}  // namespace bench
