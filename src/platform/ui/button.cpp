#include "platform/ui/button.h"

#include "platform/engine.h"

namespace engine {

void ClickEvent::Invoke(Engine& engine) const {
    for (const BoundCall& call : bound) {
        if (auto error = engine.operations().Call(engine, call.operation, call.args)) {
            engine.log().Error("button action " + call.operation + " failed: " + *error);
        }
    }
    // A copy: an action may replace the listeners while they run.
    const auto actions = listeners_;
    for (const auto& action : actions) action();
}

bool Button::Click() {
    if (!interactable || !gameObject().activeInHierarchy()) return false;
    onClick.Invoke(engine());
    return true;
}

void Button::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
    // Each bound call reads as one text, "Class.Operation arg1 arg2", in scene files and `inspect`.
    std::vector<std::string> calls;
    for (const auto& c : onClick.bound) {
        std::string text = c.operation;
        for (const auto& a : c.args) text += " " + a;
        calls.push_back(text);
    }
    r.Field("onClick", calls);
    onClick.bound.clear();
    for (const auto& text : calls) {
        BoundCall call;
        std::size_t start = 0;
        bool first = true;
        while (start <= text.size()) {
            const auto space = text.find(' ', start);
            const std::string part = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
            if (!part.empty()) {
                if (first) {
                    call.operation = part;
                    first = false;
                } else {
                    call.args.push_back(part);
                }
            }
            if (space == std::string::npos) break;
            start = space + 1;
        }
        if (!call.operation.empty()) onClick.bound.push_back(std::move(call));
    }
}

}  // namespace engine
