// One primitive model part standing in a render test's scene.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/mesh_renderer.h"

namespace testing_support {

// A new object `name` at `position` drawn as `shape` of `size`, in the renderer's default colour.
inline engine::MeshRenderer& AddMesh(engine::Engine& e, const std::string& name, engine::MeshShape shape,
                                     glm::vec3 position, glm::vec3 size) {
    engine::GameObject& o = e.CreateObject(name);
    o.transform().localPosition = position;
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.shape = shape;
    mr.size = size;
    return mr;
}

}  // namespace testing_support
