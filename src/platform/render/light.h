// The sun: a directional light shining along its object's forward axis. The renderer lights the
// scene with the first active one and casts its shadows.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class Light final : public ComponentOf<Light> {
public:
    static constexpr const char* kTypeName = "Light";

    glm::vec3 color{1.0f, 0.95f, 0.84f};
    float intensity = 1.0f;
    // How dark shadows are, 0 (none) to 1 (only the ambient light remains).
    float shadowStrength = 0.75f;

    void Reflect(Reflector& r) override {
        r.Field("color", color);
        r.Field("intensity", intensity);
        r.Field("shadowStrength", shadowStrength);
    }
};

}  // namespace engine
