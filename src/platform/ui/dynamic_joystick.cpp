/*
 * Turns one finger's drag, or values set by code, into a direction vector of length at most 1. A
 * press claims the joystick by storing its pointer id, moves the background under the finger and
 * runs the drag code once; later drags measure the finger's offset from the background's centre.
 * An override blocks drag input while it lasts. Release is the common way out and resets the id,
 * the override, the vector and the visuals together.
 */
#include "platform/ui/dynamic_joystick.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
glm::vec2 LimitToCircle(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}
}  // namespace

void DynamicJoystick::Awake() {
    // The background has to be settled first, since the handle is looked up among its children.
    if (!background && gameObject().childCount() > 0) background = ObjectRef(gameObject().GetChild(0));
    if (!handle && background && background->childCount() > 0) handle = ObjectRef(background->GetChild(0));
}

float DynamicJoystick::BackgroundRadiusLocal() const {
    // Half of sizeDelta.x is the true radius only when the background's anchors coincide, because
    // the layout adds the anchor span to sizeDelta.
    const auto* rt = background ? background->GetComponent<RectTransform>() : nullptr;
    return rt != nullptr ? 0.5f * rt->sizeDelta.x : 0.0f;
}

void DynamicJoystick::ShowHandle(float radiusLocal) {
    if (!handle) return;
    if (auto* rt = handle->GetComponent<RectTransform>())
        rt->anchoredPosition = input_ * radiusLocal * handleRange;
}

void DynamicJoystick::OnPointerDown(const PointerEventData& data) {
    if (pointerId_ != kNone || !background) return;  // one finger steers at a time
    pointerId_ = data.pointerId;
    // The background's centre goes to the press point, in the zone's own units.
    if (auto* rt = background->GetComponent<RectTransform>()) {
        const UiLayout zone = ComputeLayout(gameObject(), data.canvasSize);
        const glm::vec2 press = LocalPoint(zone, data.position);
        const glm::vec2 anchor = zone.localMin + (zone.localMax - zone.localMin) * rt->anchorMin;
        // The last term corrects for a pivot that is off centre: with size 200 and pivot (0, 0) it
        // shifts by -100 on each axis, so the centre and not the corner lands on the press point.
        rt->anchoredPosition = press - anchor + (rt->pivot - glm::vec2(0.5f)) * rt->sizeDelta;
    }
    background->SetActive(true);
    // Runs after the move because OnDrag measures from the background's new centre.
    OnDrag(data);
}

void DynamicJoystick::OnDrag(const PointerEventData& data) {
    if (data.pointerId != pointerId_ || !background || overridden_) return;
    const UiLayout back = ComputeLayout(*background, data.canvasSize);
    const float radiusLocal = BackgroundRadiusLocal();
    // The first column's length is the horizontal scale to canvas units: a local radius of 100 at
    // scale 2 gives 200, so a 50 unit offset reads as 0.25.
    const float radiusCanvas = radiusLocal * glm::length(glm::vec2(back.toCanvas[0]));
    if (radiusCanvas <= 0) return;
    glm::vec2 v = (data.position - back.CanvasCenter()) / radiusCanvas;
    // Values past the dead zone are not rescaled, so with 0.1 the output jumps from 0 to just over
    // 0.1.
    v = glm::length(v) > deadZone ? LimitToCircle(v) : glm::vec2(0.0f);
    input_ = v;
    ShowHandle(radiusLocal);
}

void DynamicJoystick::OnPointerUp(const PointerEventData& data) {
    if (data.pointerId != pointerId_) return;
    Release();
}

void DynamicJoystick::SetOverride(float horizontal, float vertical) {
    overridden_ = true;
    // Each axis is clamped first, then the pair: (1, 1) becomes about (0.71, 0.71). The dead zone
    // does not apply here.
    input_ = LimitToCircle({std::clamp(horizontal, -1.0f, 1.0f), std::clamp(vertical, -1.0f, 1.0f)});
    if (background) background->SetActive(true);
    ShowHandle(BackgroundRadiusLocal());
}

void DynamicJoystick::ReleaseOverride() {
    // Without this check, a call with no override active would drop a finger's hold.
    if (!overridden_) return;
    overridden_ = false;
    pointerId_ = kNone;
    Release();
}

void DynamicJoystick::Release() {
    pointerId_ = kNone;
    overridden_ = false;
    // Zeroed before ShowHandle, which reads input_ to centre the handle.
    input_ = glm::vec2(0.0f);
    ShowHandle(BackgroundRadiusLocal());
    if (background) background->SetActive(false);
}

void DynamicJoystick::Reflect(Reflector& r) {
    r.Field("handleRange", handleRange);
    r.Field("deadZone", deadZone);
    r.Field("background", background);
    r.Field("handle", handle);
}

}  // namespace engine
