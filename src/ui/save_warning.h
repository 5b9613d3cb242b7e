// The lasting banner that tells the player their progress is not being saved (a full disk, say).
// It keeps asking the store to try again and stays up until the store reports every value saved.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Text;
}

namespace game {

class SaveWarning final : public engine::BehaviourOf<SaveWarning> {
public:
    static constexpr const char* kTypeName = "SaveWarning";

    engine::ObjectRef banner;  // shown only while saving fails
    engine::Ref<engine::Text> label;

    void Update() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
