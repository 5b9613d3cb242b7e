// A trainer station's volume (the station's child 2). The station's children from index 3 on are
// trainer models; the one at idNPC + 3 is the trainer shown. Walking into the volume stops the
// player in front of the trainer; a second later the trainer panel opens.
#pragma once

#include "platform/component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class TriggerNPC final : public engine::BehaviourOf<TriggerNPC> {
public:
    static constexpr const char* kTypeName = "TriggerNPC";

    // The station's first trainer model.
    static constexpr int kFirstModel = 3;

    int idNPC = 0;    // unique over the world: 4 × area + station
    int idBlock = 0;  // the scenery block the station stands on

    void Start() override;
    void OnTriggerEnter(engine::GameObject& other) override;

    void Reflect(engine::Reflector& r) override {
        r.Field("idNPC", idNPC);
        r.Field("idBlock", idBlock);
    }
};

}  // namespace game
