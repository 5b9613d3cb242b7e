/*
 * Runs a button's scene-bound calls and then its run-time listeners on a click, press or release,
 * once the button's state allows it.
 */
#include "platform/ui/button.h"

#include "platform/engine.h"

namespace engine {

void ClickEvent::Invoke(Engine& engine) const {
    RunBoundCalls(engine, bound);
    // A copy: an action may replace the listeners while they run.
    const auto actions = listeners_;
    // Listeners added or removed during this loop count from the next Invoke.
    for (const auto& action : actions) action();
}

// True means the click was accepted, even with nothing attached to it.
bool Button::Click() {
    if (!interactable || !gameObject().activeInHierarchy()) return false;
    onClick.Invoke(engine());
    return true;
}

bool Button::Press() {
    if (!interactable || !gameObject().activeInHierarchy()) return false;
    onPointerDown.Invoke(engine());
    return true;
}

bool Button::Release() {
    if (!gameObject().activeInHierarchy()) return false;
    onPointerUp.Invoke(engine());
    return true;
}

void Button::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    r.BoundCalls("onClick", onClick.bound);
    r.BoundCalls("onPointerDown", onPointerDown.bound);
    r.BoundCalls("onPointerUp", onPointerUp.bound);
}

}  // namespace engine
