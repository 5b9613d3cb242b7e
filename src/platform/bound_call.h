// A call bound in scene data: what a button's click or a widget's change runs. It names an operation
// ("Class.Operation") with its arguments and, when the scene says so, the object whose instance of
// the class it runs on; without a target it reaches the live instance, as the runner's `call` does.
//
// In a scene file a call reads either as one text, "Class.Operation arg1 arg2", or as an object
// {"call": "Class.Operation", "args": ["arg1"], "target": "../.."} whose target is a reference like any
// other (see scene_file.h).
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"

namespace engine {

class Engine;

struct BoundCall {
    std::string operation;  // "Class.Operation"
    std::vector<std::string> args;
    bool targeted = false;  // a target was named, so a target that is gone is an error, not the live one
    ObjectRef target;
};

// Runs bound operations in order; a failing one is logged and the others still run.
void RunBoundCalls(Engine& engine, const std::vector<BoundCall>& calls);

}  // namespace engine
