// A billboard: keeps a world-space label turned toward the main camera, upright (no tilt about x).
// It does nothing while the camera's object is hidden (the map view uses another camera).
#pragma once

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
};

}  // namespace game
