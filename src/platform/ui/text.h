// A text label.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

// Where text sits in its rectangle: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public ComponentOf<Text> {
public:
    static constexpr const char* kTypeName = "Text";

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    glm::vec4 color{1.0f};
    bool bold = false;

    void Reflect(Reflector& r) override {
        r.Field("text", text);
        r.Field("fontSize", fontSize);
        r.Field("alignment", alignment);
        r.Field("color", color);
        r.Field("bold", bold);
    }
};

}  // namespace engine
