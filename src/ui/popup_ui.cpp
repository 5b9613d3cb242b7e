#include "ui/popup_ui.h"

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "world/sound_manager.h"

namespace game {

namespace {

constexpr glm::vec2 kOpenFrom{0.0f, -500.0f};
constexpr glm::vec2 kCloseTo{0.0f, -700.0f};
// Two scales count as equal when the squared length of their difference is below this.
constexpr float kSameScale = 1e-10f;

}  // namespace

void PopupUI::Awake() {
    engine::Ref<PopupUI> self(this);
    for (auto& button : listButtonClose) {
        if (button)
            button->onClick.AddListener([self] {
                if (self) self->ClosePopup();
            });
    }
}

engine::GameObject* PopupUI::Dimed() const {
    return gameObject().Find("Dimed");
}

bool PopupUI::isAnimating() const {
    return c && engine().routines().IsRunning(c);
}

void PopupUI::OnEnable() {
    if (isDisableAnimation) return;
    if (c) StopRoutine(c);
    c = StartRoutine(OpenSequence());
}

engine::Routine PopupUI::OpenSequence() {
    if (engine::GameObject* dimed = Dimed()) dimed->SetActive(true);
    if (!popup) co_return;
    popup->anchoredPosition = kOpenFrom;
    popup->transform().localScale = glm::vec3(0.0f, 0.0f, 1.0f);
    while (true) {
        co_await engine::NextFixedStep{};
        if (!popup) co_return;
        // Each physics step the body covers a quarter of the remaining scale and half of the
        // remaining rise.
        glm::vec3& scale = popup->transform().localScale;
        scale += (glm::vec3(1.0f) - scale) * 0.25f;
        popup->anchoredPosition += (glm::vec2(0.0f) - popup->anchoredPosition) * 0.5f;
        const glm::vec3 left = scale - glm::vec3(1.0f);
        if (glm::dot(left, left) < kSameScale) {
            co_await engine::NextFixedStep{};
            co_return;
        }
    }
}

void PopupUI::ClosePopup() {
    if (!gameObject().activeInHierarchy()) return;  // already hidden: no sound either
    if (isDisableAnimation) {
        gameObject().SetActive(false);
    } else {
        if (c) StopRoutine(c);
        c = StartRoutine(CloseSequence());
    }
    SoundManager::ClickRight();
}

engine::Routine PopupUI::CloseSequence() {
    if (engine::GameObject* dimed = Dimed()) dimed->SetActive(false);
    if (popup) {
        // The body vanishes at once and only starts to sink.
        popup->transform().localScale = glm::vec3(0.0f, 0.0f, 1.0f);
        popup->anchoredPosition += (kCloseTo - popup->anchoredPosition) * 0.25f;
    }
    co_await engine::NextFixedStep{};
    gameObject().SetActive(false);
}

void PopupUI::Reflect(engine::Reflector& r) {
    r.Field("popup", popup);
    r.Field("isDisableAnimation", isDisableAnimation);
    r.Field("listButtonClose", listButtonClose);
}

// A panel's own close controls reach their panel through listButtonClose; the bound operation
// closes the first open panel, for scripts.
void PopupUI::BindOperations(engine::Operations& ops) {
    ops.Bind("PopupUI.ClosePopup", &PopupUI::ClosePopup);
}

}  // namespace game
