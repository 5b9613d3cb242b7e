// A frame-rate label: "FPS: " and the rate of the smoothed frame time, rounded up.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Text;
}

namespace game {

class ShowFPS final : public engine::BehaviourOf<ShowFPS> {
public:
    static constexpr const char* kTypeName = "ShowFPS";

    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0.0f;  // the smoothed frame time

    void Update() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
