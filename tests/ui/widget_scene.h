// A tiny interface for widget tests: an engine with the event system, one screen canvas, and helpers
// that place rectangles by their centre in canvas units and press, move and release pointers with a
// frame after each, as a window would deliver them.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace testing_support {

class WidgetScene {
public:
    WidgetScene() : events(engine::InstallEventSystem(engine)), canvas(MakeCanvas("Canvas", 0)) {}

    engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
        engine::GameObject& o = engine.CreateObject(name);
        o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        return o;
    }

    // A rectangle anchored at its parent's bottom left, centred at `center` (parent units).
    engine::GameObject& Rect(const std::string& name, engine::GameObject& parent, glm::vec2 center,
                             glm::vec2 size) {
        engine::GameObject& o = engine.CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = center;
        rt.sizeDelta = size;
        return o;
    }

    engine::GameObject& Picture(const std::string& name, engine::GameObject& parent, glm::vec2 center,
                                glm::vec2 size, bool raycastTarget = true) {
        engine::GameObject& o = Rect(name, parent, center, size);
        o.AddComponent<engine::Image>().raycastTarget = raycastTarget;
        return o;
    }

    // A button that counts its clicks.
    engine::Button& CountingButton(const std::string& name, engine::GameObject& parent, glm::vec2 center,
                                   glm::vec2 size, int& clicks) {
        engine::GameObject& o = Picture(name, parent, center, size);
        auto& button = o.AddComponent<engine::Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Canvas units to screen pixels for the engine's screen.
    glm::vec2 Pixels(glm::vec2 canvasPoint) { return canvasPoint * engine::CanvasScale(ScreenSize()); }
    glm::vec2 ScreenSize() {
        return {static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)};
    }
    glm::vec2 CenterOf(const engine::GameObject& o) {
        return engine::ComputeLayout(o, engine::CanvasSize(ScreenSize())).CanvasCenter();
    }

    void Frame() { engine.Frame(1.0 / 60); }
    void Press(glm::vec2 canvasPoint, int id = 0) {
        engine.input().PointerDown(id, Pixels(canvasPoint));
        Frame();
    }
    void Move(glm::vec2 canvasPoint, int id = 0) {
        engine.input().PointerMove(id, Pixels(canvasPoint));
        Frame();
    }
    void Release(glm::vec2 canvasPoint, int id = 0) {
        engine.input().PointerUp(id, Pixels(canvasPoint));
        Frame();
    }
    void Tap(glm::vec2 canvasPoint, int id = 0) {
        Press(canvasPoint, id);
        Release(canvasPoint, id);
    }

    engine::Engine engine;
    engine::EventSystem& events;
    engine::GameObject& canvas;
};

}  // namespace testing_support
