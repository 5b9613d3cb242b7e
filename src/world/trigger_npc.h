// A trainer station's volume (the station's child 2). The station's children from index 3 on are
// trainer models; the one at idNPC + 3 is the trainer shown.
#pragma once

#include "platform/component.h"

namespace game {

class TriggerNPC final : public engine::BehaviourOf<TriggerNPC> {
public:
    static constexpr const char* kTypeName = "TriggerNPC";

    int idNPC = 0;    // unique over the world: 4 × area + station
    int idBlock = 0;  // the scenery block the station stands on

    void Reflect(engine::Reflector& r) override {
        r.Field("idNPC", idNPC);
        r.Field("idBlock", idBlock);
    }
};

}  // namespace game
