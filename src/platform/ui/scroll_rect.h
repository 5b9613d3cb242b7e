// A scrolling list: its own rectangle is the viewport, and `content` (its first child unless set)
// moves up and down as the player drags, kept so that it never leaves a gap at the top or, when it
// is taller than the viewport, at the bottom. Presses outside the viewport do not reach the
// content's hidden parts.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class ScrollRect final : public ComponentOf<ScrollRect, Behaviour>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "ScrollRect";

    ObjectRef content;
    bool vertical = true;
    bool interactable = true;

    // Moves the content by `delta` canvas units (positive moves it up) and keeps it in bounds.
    void ScrollBy(float delta, glm::vec2 canvasSize);
    // Puts the content back within bounds (after its size changed).
    void Clamp(glm::vec2 canvasSize);

    void Awake() override;
    void Reflect(Reflector& r) override;

    bool TakesDrag() const override { return true; }
    bool ClipsChildren() const override { return true; }
    bool Interactable() const override { return interactable; }
    void OnDrag(const PointerEventData& data) override;
};

}  // namespace engine
