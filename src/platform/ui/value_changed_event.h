// The change event of a slider or a drop-down list: operations bound in the scene (run without the
// value; they read it from the widget) and actions added at run time, which get the new value.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/button.h"

namespace engine {

template <class T>
class ValueChangedEvent {
public:
    std::vector<BoundCall> bound;

    void AddListener(std::function<void(T)> action) { listeners_.push_back(std::move(action)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Engine& engine, T value) const {
        RunBoundCalls(engine, bound);
        // A copy: an action may change the listeners while they run.
        const auto actions = listeners_;
        for (const auto& action : actions) action(value);
    }

private:
    std::vector<std::function<void(T)>> listeners_;
};

}  // namespace engine
