// The on-screen movement joystick. Its own rectangle is the touch zone: a press anywhere in it moves
// the background (its first child) to the press point and shows it; dragging moves the handle (the
// background's first child) and gives Horizontal() and Vertical() in [-1, 1]: the drag offset over
// the background's radius, at most 1 in length, and 0 inside the dead zone. Releasing hides the
// background and the values go back to 0. The background is shown exactly while the joystick is
// held, which is how the game tells a held joystick.
//
// SetOverride holds it with given values (the headless runner's `joystick H V`), ReleaseOverride
// lets go (`joystick release`).
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class DynamicJoystick final : public ComponentOf<DynamicJoystick, Behaviour>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "DynamicJoystick";

    float handleRange = 1.0f;  // how far the handle travels, in background radii
    float deadZone = 0.1f;     // offsets shorter than this (in radii) read as 0
    ObjectRef background;      // the first child unless set
    ObjectRef handle;          // the background's first child unless set

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    bool isHeld() const { return pointerId_ != kNone || overridden_; }

    // Held with these values (each clamped to [-1, 1], the pair to length 1), until ReleaseOverride.
    void SetOverride(float horizontal, float vertical);
    void ReleaseOverride();

    void Awake() override;
    void OnDisable() override { Release(); }
    void Reflect(Reflector& r) override;

    bool TakesPress() const override { return true; }
    bool TakesDrag() const override { return true; }
    bool DragsAtOnce() const override { return true; }
    bool IsZone() const override { return true; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    static constexpr int kNone = -1;
    void Release();
    void ShowHandle(float radiusLocal);
    float BackgroundRadiusLocal() const;
    glm::vec2 input_{0};
    int pointerId_ = kNone;
    bool overridden_ = false;
};

}  // namespace engine
