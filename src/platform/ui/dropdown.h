// A drop-down list: a caption showing the chosen option; a click opens the list of options as
// buttons over everything else in its canvas, with a see-through blocker behind them that closes the
// list when the player taps beside it. Choosing an option sets the value (raising onValueChanged
// when it changed) and closes the list.
//
// The opened list is made of objects under the root canvas: "Dropdown Blocker" (full screen), its
// child "Dropdown List" (a ScrollRect when the options do not all fit), whose "Content" holds
// "Item 0", "Item 1" ..., each a Button with an "Item Label" text.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/value_changed_event.h"

namespace engine {

class Text;

class Dropdown final : public ComponentOf<Dropdown, Behaviour>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Dropdown";

    std::vector<std::string> options;
    bool interactable = true;
    Ref<Text> captionText;     // shows the chosen option; the first Text below the object when not set
    float itemHeight = 90.0f;  // canvas units per option in the opened list
    ValueChangedEvent<int> onValueChanged;

    int value() const { return value_; }
    // Clamps to the options; raises onValueChanged when the value changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(blocker_); }
    // The opened list ("Dropdown List"), or null while closed.
    GameObject* list() const;
    // The button of one option in the opened list, or null.
    GameObject* item(int index) const;

    void Awake() override;
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }
    void Reflect(Reflector& r) override;

    bool TakesPress() const override { return true; }
    bool Interactable() const override { return interactable; }
    void OnPointerClick(const PointerEventData&) override;

private:
    int Clamped(int v) const;
    ObjectRef blocker_;
    int value_ = 0;
};

}  // namespace engine
