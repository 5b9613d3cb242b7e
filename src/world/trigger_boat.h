// The boat to the next area: its volume, named "TriggerBoat", stands in front of the boat (its
// parent). It answers only once all four medals of the area are won and all ten wild kinds caught:
// then the next area is unlocked, the player stops facing the boat and the area panel opens.
#pragma once

#include "platform/component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class TriggerBoat final : public engine::BehaviourOf<TriggerBoat> {
public:
    static constexpr const char* kTypeName = "TriggerBoat";

    void OnTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
