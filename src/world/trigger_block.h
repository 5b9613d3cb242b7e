// A volume that decides which scenery blocks of the area are shown while the player is inside it.
#pragma once

#include <vector>

#include "platform/component.h"

namespace game {

class TriggerBlock final : public engine::BehaviourOf<TriggerBlock> {
public:
    static constexpr const char* kTypeName = "TriggerBlock";

    std::vector<int> listIDBlockOpen;  // child indices of the area root

    void Reflect(engine::Reflector& r) override { r.Field("listIDBlockOpen", listIDBlockOpen); }
};

}  // namespace game
