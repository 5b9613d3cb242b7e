// A button. Its click runs the operations bound to it in the scene (through the same registry that
// the headless runner's `call` uses), then the actions added at run time. `RemoveAllListeners`
// removes only the run-time actions: what the scene bound stays.
//
// A player's click is a press and a release over the same button (see event_system.h); `Click` is
// the same thing in one call, for the headless runner and for code.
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

    // A player's click: nothing happens on an inactive or non-interactable button.
    bool Click();

    void Reflect(Reflector& r) override;

    bool TakesPress() const override { return true; }
    void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
