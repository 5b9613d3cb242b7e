/*
 * Sends each bound call to the engine's operations, with its target or without one, and logs the
 * error text that comes back.
 */
#include "platform/bound_call.h"

#include "platform/engine.h"

namespace engine {

void RunBoundCalls(Engine& engine, const std::vector<BoundCall>& calls) {
    for (const BoundCall& call : calls) {
        std::optional<std::string> error;
        if (!call.targeted) {
            error = engine.operations().Call(engine, call.operation, call.args);
        } else if (call.target) {
            error = engine.operations().CallOn(engine, call.operation, *call.target, call.args);
        } else {
            // Reported rather than passed on without a target, which could reach another object.
            error = "its target is gone";
        }
        if (error) engine.log().Error("interface action " + call.operation + " failed: " + *error);
    }
}

}  // namespace engine
