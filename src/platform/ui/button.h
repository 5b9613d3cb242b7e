// A button. Its click runs the operations bound to it in the scene (through the same registry that
// the headless runner's `call` uses), then the actions added at run time. `RemoveAllListeners`
// removes only the run-time actions: what the scene bound stays.
//
// A player's click is a press and a release over the same button (see event_system.h); `Click` is
// the same thing in one call, for the headless runner and for code. The press and the release run
// their own bound calls as well (`onPointerDown`, `onPointerUp`), for controls that act while held,
// such as the map's panning buttons; `Press` and `Release` do the same from code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/bound_call.h"
#include "platform/component.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class ClickEvent {
public:
    std::vector<BoundCall> bound;

    void AddListener(std::function<void()> action) { listeners_.push_back(std::move(action)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Engine& engine) const;

private:
    std::vector<std::function<void()>> listeners_;
};

class Button final : public ComponentOf<Button>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Button";

    bool interactable = true;
    ClickEvent onClick;
    ClickEvent onPointerDown;
    ClickEvent onPointerUp;

    // A player's click: nothing happens on an inactive or non-interactable button.
    bool Click();
    // A player's press and release, under the same rule. A release always runs while the button is
    // shown, so that a control held when it became non-interactable is let go.
    bool Press();
    bool Release();

    void Reflect(Reflector& r) override;

    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { Press(); }
    void OnPointerUp(const PointerEventData&) override { Release(); }
    void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
