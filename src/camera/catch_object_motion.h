// Moves the catching device's model (its child "Model") as its animation controller plays: during
// "Throw" the model flies in an arc from the player's hand to the device's own place, tumbling; during
// "Shake" it wobbles from side to side as the camera sees it, dying down; at rest it sits still. The
// flight starts wherever the player stands when the device appears.
#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace game {

class CatchObjectMotion final : public engine::BehaviourOf<CatchObjectMotion> {
public:
    static constexpr const char* kTypeName = "CatchObjectMotion";

    engine::ObjectRef model;
    glm::vec3 throwFrom{0.0f, 0.5f, -6.0f};  // start of the flight, in the device's own space
    float arcHeight = 0.9f;                  // how far the flight rises above the straight line
    float spin = 540.0f;                     // degrees of tumble over the flight
    float wobble = 28.0f;                    // degrees of the first swing of a shake
    float swings = 2.0f;                     // side-to-side swings per shake

    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
