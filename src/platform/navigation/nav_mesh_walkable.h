// Marks an object's solid colliders as ground the navigation mesh is built on (heightfields, meshes,
// boxes such as bridge decks). Every other solid collider without a body is an obstacle: the ground
// under and around it is cut out of the mesh. Bodies, triggers and agents' own colliders are ignored.
#pragma once

#include "platform/component.h"

namespace engine {

class NavMeshWalkable final : public ComponentOf<NavMeshWalkable> {
public:
    static constexpr const char* kTypeName = "NavMeshWalkable";
};

}  // namespace engine
