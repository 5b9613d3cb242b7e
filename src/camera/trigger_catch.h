// The catch volume of a spawn point (its child "TriggerCatch"), shown while the point offers a
// catchable monster. When the player walks in, the player stops and turns to the monster, the team
// goes out of sight, the camera closes up, and the volume hides itself so that it fires once.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace game {

class PointSpawnAnimal;

class TriggerCatch final : public engine::BehaviourOf<TriggerCatch> {
public:
    static constexpr const char* kTypeName = "TriggerCatch";

    engine::Ref<PointSpawnAnimal> pointSpawnAnimal;  // the parent's, taken before the first frame

    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
