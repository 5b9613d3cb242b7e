// A volume that decides which scenery blocks of the area are shown while the player is inside it:
// walking into it applies its list and makes it the volume the map view comes back to.
#pragma once

#include <vector>

#include "platform/component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class TriggerBlock final : public engine::BehaviourOf<TriggerBlock> {
public:
    static constexpr const char* kTypeName = "TriggerBlock";

    std::vector<int> listIDBlockOpen;  // child indices of the area root

    // Shows this volume's blocks, the trainer stations standing on them and the bridges near the
    // player, and hides the rest (also after the map view, which showed everything).
    void ShowBlocksOpen();
    void OnTriggerEnter(engine::GameObject& other) override;
    void Reflect(engine::Reflector& r) override { r.Field("listIDBlockOpen", listIDBlockOpen); }
};

}  // namespace game
