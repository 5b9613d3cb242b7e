// What the island builders share: a fixed sequence for placing things, and children placed, turned
// and scaled under a parent, drawn as one shaped mesh.
#pragma once

#include <cstdint>
#include <string>

#include "content/model_parts.h"

namespace game {

// A fixed sequence for placing scenery, so every island looks the same on every start.
struct Scatter {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

inline engine::GameObject& Node(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                                glm::vec3 at, float yaw = 0, float scale = 1) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    o.transform().localScale = glm::vec3(scale);
    return o;
}

inline engine::MeshRenderer& Part(engine::Engine& e, engine::GameObject& parent, const char* name,
                                  engine::MeshShape shape, glm::vec3 at, glm::vec3 size, glm::vec4 color,
                                  bool flat, int segments = 12) {
    auto& mr = MeshPart(e, parent, name, shape, at, size, color);
    mr.flatShading = flat;
    mr.segments = segments;
    return mr;
}

}  // namespace game
