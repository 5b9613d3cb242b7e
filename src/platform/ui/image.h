// A coloured rectangle, optionally showing a picture, optionally filled only in part (bars).
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class Image final : public ComponentOf<Image> {
public:
    static constexpr const char* kTypeName = "Image";

    glm::vec4 color{1.0f};
    std::string sprite;         // name of a picture; empty draws the plain colour
    bool raycastTarget = true;  // takes clicks (an open panel's dimmer blocks what lies behind it)
    float fillAmount = 1.0f;    // 0..1 of the width drawn

    void Reflect(Reflector& r) override {
        r.Field("color", color);
        r.Field("sprite", sprite);
        r.Field("raycastTarget", raycastTarget);
        r.Field("fillAmount", fillAmount);
    }
};

}  // namespace engine
