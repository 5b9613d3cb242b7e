// A constant spinner: turns its object about the world z or y axis at `speed` degrees per second.
#pragma once

#include "platform/component.h"

namespace game {

class RotateUI final : public engine::BehaviourOf<RotateUI> {
public:
    static constexpr const char* kTypeName = "RotateUI";
    enum class Type { x = 0, y = 1, z = 2 };

    Type type = Type::z;  // x never turns
    float speed = 1.0f;

    void Update() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
