// A trigger volume that counts the enter events it receives, for the physics tests that ask when and
// how often a body is reported.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/physics/box_collider.h"

namespace testing_support {

class CountEnters : public engine::BehaviourOf<CountEnters> {
public:
    static constexpr const char* kTypeName = "CountEnters";
    int enters = 0;
    void OnTriggerEnter(engine::GameObject&) override { ++enters; }
};

// Makes `gate` a trigger box of `size` around its origin that counts what enters it.
inline CountEnters& MakeCountingTrigger(engine::GameObject& gate, glm::vec3 size) {
    auto& box = gate.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return gate.AddComponent<CountEnters>();
}

}  // namespace testing_support
