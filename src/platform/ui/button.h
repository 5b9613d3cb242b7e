// A button. Its click runs the operations bound to it in the scene (through the same registry that
// the headless runner's `call` uses), then the actions added at run time. `RemoveAllListeners`
// removes only the run-time actions: what the scene bound stays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"

namespace engine {

struct BoundCall {
    std::string operation;  // "Class.Operation"
    std::vector<std::string> args;
};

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

class Button final : public ComponentOf<Button> {
public:
    static constexpr const char* kTypeName = "Button";

    bool interactable = true;
    ClickEvent onClick;

    // A player's click: nothing happens on an inactive or non-interactable button.
    bool Click();

    void Reflect(Reflector& r) override;
};

}  // namespace engine
