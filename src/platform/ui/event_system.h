// The event system: each frame it routes the pointers' presses, drags and releases to the
// interface widgets under them.
//
// What lies on top: screen canvases draw in order of sortingOrder, then of creation (as the renderer
// draws them), and inside a canvas later siblings and children draw over earlier ones. The topmost
// raycast target under the pointer decides: an active Image with raycastTarget, or a widget whose own
// rectangle is a zone (the joystick). An open panel's dimmer is such an Image, so it takes the
// presses meant for what lies behind it. The press then goes to the nearest handler up from that
// target (see pointer_events.h); a button's click fires on the release, and only when the release is
// over the same button and no drag began in between.
//
// Pixels become canvas units with CanvasScale, the same factor the renderer uses.
//
// The event system reads the pointers in its BeginFrame, so it must run after the service that feeds
// input from the window: it keeps itself last among the services (a service added after it is
// overtaken from the next frame on). The headless runner feeds input between frames, so there the
// order does not matter.
#pragma once

#include <map>

#include <glm/glm.hpp>

#include "platform/engine.h"
#include "platform/handle.h"

namespace engine {

class PointerHandler;

struct UiHit {
    GameObject* target = nullptr;  // the topmost raycast target, or null when the point is on no widget
    glm::vec2 canvasPoint{0};
    glm::vec2 canvasSize{0};
};

// The topmost raycast target of the screen canvases at a screen point (pixels, origin bottom left).
UiHit HitTest(Engine& engine, glm::vec2 screenPixels);

// The component that a press at that point would reach (a button, a slider, a joystick ...), or null.
// A press that lands on a dimmer or a plain picture reaches nothing.
Component* PressTargetAt(Engine& engine, glm::vec2 screenPixels);

// Clicks an object as a player would: a button clicks, a drop-down list opens; nothing happens on an
// inactive or non-interactable one. Returns whether something took the click.
bool ClickObject(GameObject& object);

class EventSystem final : public EngineService {
public:
    // How far (pixels) a pointer moves before a press becomes a drag, for widgets that tell taps
    // from drags.
    static constexpr float kDragThresholdPixels = 10.0f;

    void BeginFrame(Engine& engine) override;

    // The object whose widget a pointer pressed and still holds, or null.
    GameObject* PressedObject(int pointerId) const;
    bool IsPointerOverWidget(Engine& engine, glm::vec2 screenPixels) const;

private:
    struct Press {
        AnyRef press;  // takes the release and the click
        AnyRef drag;   // takes the drag
        glm::vec2 pressCanvas{0};
        glm::vec2 pressScreen{0};
        glm::vec2 lastCanvas{0};
        bool dragging = false;
        bool eligibleForClick = true;
    };

    void Began(Engine& engine, int id, glm::vec2 screen);
    void Moved(Engine& engine, int id, glm::vec2 screen);
    void Ended(Engine& engine, int id, glm::vec2 screen);

    std::map<int, Press> presses_;
};

// Adds the event system to the engine (once) and returns it.
EventSystem& InstallEventSystem(Engine& engine);

}  // namespace engine
