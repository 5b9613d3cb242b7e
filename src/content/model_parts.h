// What every builder of the game's own models needs: colours given as 0-255 values, and a child
// object drawn as one shaped mesh.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"

namespace game {

inline glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

// A tone of `color` made lighter (factor > 1) or darker (factor < 1) that stays as opaque as it:
// multiplying the whole colour would scale its alpha too and draw the part see-through.
inline glm::vec4 Shade(glm::vec4 color, float factor) {
    return {glm::min(glm::vec3(color) * factor, glm::vec3(1)), color.a};
}

// A child of `parent` at `at`, drawn as `shape` of `size` in `color`; the caller sets the finer
// settings of its mesh (segments, flat shading, shadows) and its turn.
inline engine::MeshRenderer& MeshPart(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                      engine::MeshShape shape, glm::vec3 at, glm::vec3 size,
                                      glm::vec4 color) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.shape = shape;
    mr.size = size;
    mr.color = color;
    return mr;
}

}  // namespace game
