// Layout rectangle of an interface element, in the units of the reference resolution (1080x1920
// portrait); the renderer scales it to the real screen.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace engine {

class RectTransform final : public ComponentOf<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void Reflect(Reflector& r) override {
        r.Field("anchorMin", anchorMin);
        r.Field("anchorMax", anchorMax);
        r.Field("pivot", pivot);
        r.Field("anchoredPosition", anchoredPosition);
        r.Field("sizeDelta", sizeDelta);
    }
};

// The root of an interface: on the screen, or hanging in the world over a 3D object.
class Canvas final : public ComponentOf<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };

    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;

    void Reflect(Reflector& r) override {
        r.Field("renderMode", renderMode);
        r.Field("sortingOrder", sortingOrder);
    }
};

}  // namespace engine
