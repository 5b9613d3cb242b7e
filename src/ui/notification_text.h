// The notice panel's texts: a title shown as given and a message shown in double quotation marks.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Operations;
class Text;
}  // namespace engine

namespace game {

class NotificationText final : public engine::BehaviourOf<NotificationText> {
public:
    static constexpr const char* kTypeName = "NotificationText";
    // Binds this class's operations by their names ("NotificationText.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> contentText;

    void SetTitleText(const std::string& value);
    void SetContentText(const std::string& value);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
