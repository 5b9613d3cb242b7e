// A billboard: keeps a world-space label turned toward the main camera, upright (no tilt about x).
// It does nothing while the camera's object is hidden (the map view uses another camera).
#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace game {

class FaceCamera final : public engine::BehaviourOf<FaceCamera> {
public:
    static constexpr const char* kTypeName = "FaceCamera";

    engine::ObjectRef goHandle;  // the camera's object; its transform is the one looked at

    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    // The turn is worked out from these alone: while they stand, the label keeps the turn it was given.
    struct Turned {
        glm::vec3 position{0.0f};
        glm::vec3 camera{0.0f};
        glm::quat parent{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat result{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::optional<Turned> last_;
};

}  // namespace game
