/*
 * Writes a title and a message into two labels, skipping one whose reference is unset; both
 * setters are also bound by name.
 */
#include "ui/notification_text.h"

#include "platform/engine.h"
#include "platform/ui/text.h"

namespace game {

void NotificationText::SetTitleText(const std::string& value) {
    if (titleText) titleText->text = value;
}

void NotificationText::SetContentText(const std::string& value) {
    // The quotation marks are added here, so callers pass the bare message.
    if (contentText) contentText->text = "\"" + value + "\"";
}

void NotificationText::Reflect(engine::Reflector& r) {
    r.Field("titleText", titleText);
    r.Field("contentText", contentText);
}

void NotificationText::BindOperations(engine::Operations& ops) {
    ops.Bind("NotificationText.SetTitleText", &NotificationText::SetTitleText);
    ops.Bind("NotificationText.SetContentText", &NotificationText::SetContentText);
}

}  // namespace game
