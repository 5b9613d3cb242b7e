#include "platform/ui/button.h"

#include "platform/engine.h"

namespace engine {

void RunBoundCalls(Engine& engine, const std::vector<BoundCall>& calls) {
    for (const BoundCall& call : calls) {
        if (auto error = engine.operations().Call(engine, call.operation, call.args)) {
            engine.log().Error("interface action " + call.operation + " failed: " + *error);
        }
    }
}

void ReflectBoundCalls(Reflector& r, const char* name, std::vector<BoundCall>& calls) {
    std::vector<std::string> texts;
    for (const auto& c : calls) {
        std::string text = c.operation;
        for (const auto& a : c.args) text += " " + a;
        texts.push_back(text);
    }
    r.Field(name, texts);
    calls.clear();
    for (const auto& text : texts) {
        BoundCall call;
        std::size_t start = 0;
        bool first = true;
        while (start <= text.size()) {
            const auto space = text.find(' ', start);
            const std::string part =
                text.substr(start, space == std::string::npos ? std::string::npos : space - start);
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
        if (!call.operation.empty()) calls.push_back(std::move(call));
    }
}

void ClickEvent::Invoke(Engine& engine) const {
    RunBoundCalls(engine, bound);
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
    ReflectBoundCalls(r, "onClick", onClick.bound);
}

}  // namespace engine
