// Swings the limbs of a figure while it walks or runs, following its animation controller's state,
// so that movement shows on screen. Limbs are the children named "LegL", "LegR", "ArmL" and "ArmR" of
// the object's shown models.
#pragma once

#include "platform/component.h"

namespace game {

class ModelMotion final : public engine::BehaviourOf<ModelMotion> {
public:
    static constexpr const char* kTypeName = "ModelMotion";

    float walkRate = 9.0f;  // radians of stride per second
    float runRate = 15.0f;
    float swing = 35.0f;  // degrees at full stride
    float phase = 0;

    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override {
        r.Field("walkRate", walkRate);
        r.Field("runRate", runRate);
        r.Field("swing", swing);
        r.Field("phase", phase);
    }
};

}  // namespace game
