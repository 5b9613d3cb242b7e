// An interface rectangle showing a render texture: what a camera with that `targetTexture` drew this
// frame (a monster preview in a panel), tinted by `color`. Until the texture has been drawn, or
// without a renderer, it shows nothing.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class RawImage final : public ComponentOf<RawImage> {
public:
    static constexpr const char* kTypeName = "RawImage";

    std::string texture;  // the render texture's name, as a camera's targetTexture names it
    glm::vec4 color{1.0f};

    void Reflect(Reflector& r) override {
        r.Field("texture", texture);
        r.Field("color", color);
    }
};

}  // namespace engine
