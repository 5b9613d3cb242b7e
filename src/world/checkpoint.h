// A checkpoint of an area: where the player re-enters the area, and the place that heals the team
// when touched. Its child 1 is the marker shown while it is the area's active checkpoint.
#pragma once

#include "platform/component.h"

namespace game {

class Checkpoint final : public engine::BehaviourOf<Checkpoint> {
public:
    static constexpr const char* kTypeName = "Checkpoint";

    int id = 0;  // 0..3 within the area, numbered from its place when play starts

    // The player touching it makes it the area's only active checkpoint and heals the team.
    void OnTriggerEnter(engine::GameObject& other) override;
    void Reflect(engine::Reflector& r) override { r.Field("id", id); }
};

}  // namespace game
