// What an interface widget receives from the event system when a pointer (the mouse or a finger)
// presses, drags and releases over it.
//
// A widget takes part by deriving from PointerHandler. A press goes to the nearest handler that takes
// presses, starting at the topmost raycast target under the pointer and walking up its parents; a
// drag goes to the nearest one that takes drags (a button inside a scrolling list passes the drag on
// to the list). Handlers decide for themselves whether they are interactable: a non-interactable
// button still takes the press, so nothing below it reacts either.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct UiLayout;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 screenPosition{0};  // pixels, origin at the bottom left
    glm::vec2 position{0};        // canvas units of the screen canvas
    glm::vec2 pressPosition{0};   // canvas units, where the press began
    glm::vec2 delta{0};           // canvas units moved since the previous event of this pointer
    glm::vec2 canvasSize{0};      // the screen canvas, for ComputeLayout
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool TakesPress() const { return false; }
    // Whether a press or a click would do anything now (ClickObject reports it).
    virtual bool Interactable() const { return true; }
    virtual bool TakesDrag() const { return false; }
    // Drags from the first movement, without the few pixels of slack that tell a tap from a drag.
    virtual bool DragsAtOnce() const { return false; }
    // Its own rectangle takes presses even with no picture on it (an invisible touch zone).
    virtual bool IsZone() const { return false; }
    // Presses outside its rectangle do not reach its children (a scrolling list's viewport).
    virtual bool ClipsChildren() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the same handler that took the press, with no drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

// A canvas point in an element's own units (relative to its pivot). A rectangle scaled to nothing
// has no inside; its pivot is returned.
glm::vec2 LocalPoint(const UiLayout& layout, glm::vec2 canvasPoint);

}  // namespace engine
