// A flat 40 x 40 walkable ground centred on the origin, for the engine's navigation tests.
#pragma once

#include <cstddef>

#include "platform/engine.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/heightfield_collider.h"

namespace testing_support {

inline engine::GameObject& FlatGround(engine::Engine& e) {
    engine::GameObject& ground = e.CreateObject("Ground");
    ground.transform().SetPosition({-20, 0, -20});
    auto& field = ground.AddComponent<engine::HeightfieldCollider>();
    field.resolutionX = 41;
    field.resolutionZ = 41;
    field.size = {40, 1, 40};
    field.heights.assign(std::size_t{41} * 41, 0.0f);
    ground.AddComponent<engine::NavMeshWalkable>();
    return ground;
}

}  // namespace testing_support
