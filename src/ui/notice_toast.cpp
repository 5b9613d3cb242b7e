/*
 * Keeps a notice up for a set time: ShowNotice reaches the object through Instance, Show writes
 * the texts and starts the countdown, and Update runs it down and hides the banner.
 */
#include "ui/notice_toast.h"

#include "platform/engine.h"
#include "platform/operations.h"
#include "ui/notification_text.h"

namespace game {

NoticeToast* NoticeToast::Instance = nullptr;

void NoticeToast::Awake() {
    Instance = this;
}

void NoticeToast::OnDestroy() {
    // Clears the pointer only if it is still its own, so a later notice object that has taken over
    // stays reachable.
    if (Instance == this) Instance = nullptr;
}

void NoticeToast::Show(const std::string& title, const std::string& content) {
    if (auto* texts = gameObject().GetComponent<NotificationText>()) {
        texts->SetTitleText(title);
        texts->SetContentText(content);
    }
    timeLeft = timeShow;
    if (banner) banner->SetActive(true);
}

// Counted in scaled frame time, so a paused game keeps its notice up.
void NoticeToast::Update() {
    // Zero or less means idle, so the banner is switched off once, in the frame the time runs out.
    if (timeLeft <= 0) return;
    timeLeft -= engine().time().deltaTime();
    if (timeLeft <= 0 && banner) banner->SetActive(false);
}

void NoticeToast::Reflect(engine::Reflector& r) {
    r.Field("banner", banner);
    r.Field("timeShow", timeShow);
}

void NoticeToast::BindOperations(engine::Operations& ops) {
    ops.Bind("NoticeToast.Show", &NoticeToast::Show);
}

void ShowNotice(const std::string& title, const std::string& content) {
    if (NoticeToast::Instance != nullptr) NoticeToast::Instance->Show(title, content);
}

}  // namespace game
