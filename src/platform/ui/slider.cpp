/*
 * Turns pointer positions or values set by code into a bounded number and shows it on the optional
 * parts. Both routes meet in SetValue, which stores the value and refreshes the visuals before
 * raising the event, so listeners see the slider already up to date. Setting the same value again
 * ends there, which also stops a listener that sets it back from looping.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace engine {

float Slider::Clamped(float v) const {
    // NaN compares unequal to everything, so it would count as a change on every assignment.
    if (std::isnan(v)) return value_;
    // The ends may be given in reverse, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamped(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(engine(), value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // A reversed range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(const PointerEventData& data) {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    const UiLayout layout = ComputeLayout(gameObject(), data.canvasSize);
    const float width = layout.localMax.x - layout.localMin.x;
    if (width <= 0) return;
    // Local x counts from the pivot, so the left edge is subtracted: on a width of 200 with a
    // centred pivot, x = 50 gives 150 / 200 = 0.75.
    const float t = std::clamp((LocalPoint(layout, data.position).x - layout.localMin.x) / width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (fillRect) {
        if (auto* image = fillRect->GetComponent<Image>()) image->fillAmount = t;
    }
    if (handleRect) {
        if (auto* rt = handleRect->GetComponent<RectTransform>()) {
            rt->anchorMin.x = t;
            rt->anchorMax.x = t;
        }
    }
}

void Slider::Reflect(Reflector& r) {
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("wholeNumbers", wholeNumbers);
    r.Field("value", value_);
    r.Field("interactable", interactable);
    r.Field("fillRect", fillRect);
    r.Field("handleRect", handleRect);
    r.BoundCalls("onValueChanged", onValueChanged.bound);
}

}  // namespace engine
