// A slider: a value between minValue and maxValue, set by pressing or dragging along its width.
// Setting a value that differs from the current one raises onValueChanged (also when code sets it);
// SetValueWithoutNotify does not.
//
// Optional parts: `fillRect`, an Image filled up to the value, and `handleRect`, a rectangle whose
// horizontal anchors follow the value.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/value_changed_event.h"

namespace engine {

class Slider final : public ComponentOf<Slider, Behaviour>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Slider";

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    ObjectRef fillRect;
    ObjectRef handleRect;
    ValueChangedEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to the range (and rounds with wholeNumbers); raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void Awake() override { UpdateVisuals(); }
    void Reflect(Reflector& r) override;

    bool TakesPress() const override { return true; }
    bool TakesDrag() const override { return true; }
    bool DragsAtOnce() const override { return true; }
    bool Interactable() const override { return interactable; }
    void OnPointerDown(const PointerEventData& data) override { SetFromPointer(data); }
    void OnDrag(const PointerEventData& data) override { SetFromPointer(data); }

private:
    float Clamped(float v) const;
    void SetFromPointer(const PointerEventData& data);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace engine
