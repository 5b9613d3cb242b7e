/*
 * Turns key and gamepad presses into clicks on the buttons of the topmost open panel. Update
 * handles closing first, then focus moves, then the press; LateUpdate then notes whether an ad
 * card is up for the next frame and lays the mark over the focused button. The top panel and its
 * button list are looked up afresh at each use, so the stored focus is only a wish that
 * FocusedButton checks against what is on the screen now.
 */
#include "ui/top_panel_control.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/ads/offline_ad_network.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_ui.h"

namespace game {

namespace {

// A panel's buttons in their order on it (depth first), those a player can press now.
void CollectButtons(const engine::GameObject& object, std::vector<engine::Button*>& out) {
    // A hidden object drops its whole subtree. Checking activeSelf is enough here, because the
    // walk starts at a panel that is active in the hierarchy.
    if (!object.activeSelf()) return;
    if (auto* button = object.GetComponent<engine::Button>()) {
        // A button that can't be pressed is left out, but the walk still goes on into its
        // children.
        if (button->interactable) out.push_back(button);
    }
    for (int i = 0; i < object.childCount(); ++i) CollectButtons(*object.GetChild(i), out);
}

// The first shown button below `object` named as a close control ("ButtonClose", "ButtonCloseMap").
engine::Button* FindCloseButton(const engine::GameObject& object) {
    if (!object.activeSelf()) return nullptr;
    if (auto* button = object.GetComponent<engine::Button>()) {
        if (std::string_view(object.name()).starts_with("ButtonClose")) return button;
    }
    for (int i = 0; i < object.childCount(); ++i) {
        if (engine::Button* found = FindCloseButton(*object.GetChild(i))) return found;
    }
    return nullptr;
}

}  // namespace

PopupUI* TopPanelControl::TopPanel() const {
    PopupUI* top = nullptr;
    for (PopupUI* panel : engine().FindObjectsOfType<PopupUI>()) {
        // No early exit: the last active panel in the engine's order has to win.
        if (panel->gameObject().activeInHierarchy()) top = panel;
    }
    return top;
}

std::vector<engine::Button*> TopPanelControl::PanelButtons() const {
    std::vector<engine::Button*> buttons;
    if (PopupUI* top = TopPanel()) CollectButtons(top->gameObject(), buttons);
    return buttons;
}

engine::Button* TopPanelControl::FocusedButton() const {
    PopupUI* top = TopPanel();
    // The focus counts only on the panel it was set on. While another panel is on top this gives
    // null, and the old focus holds again once its own panel is back on top.
    if (top == nullptr || focusedPanel_.get() != &top->gameObject() || !focused_) return nullptr;
    const std::vector<engine::Button*> buttons = PanelButtons();
    // Looking the button up in the current list drops a focus whose button has since been hidden
    // or made unusable.
    const auto it = std::find(buttons.begin(), buttons.end(), focused_.get());
    return it != buttons.end() ? *it : nullptr;
}

bool TopPanelControl::CloseTopPanel() {
    PopupUI* top = TopPanel();
    if (top == nullptr) return false;
    // The panel's own close control, so that whatever the scene binds to it runs as well.
    for (const auto& button : top->listButtonClose) {
        // A listed button that is hidden is passed over; the search by name comes next, and
        // ClosePopup is the last resort.
        if (button && button->gameObject().activeInHierarchy()) {
            button->Click();
            return true;
        }
    }
    if (engine::Button* close = FindCloseButton(top->gameObject())) {
        close->Click();
        return true;
    }
    top->ClosePopup();
    return true;
}

bool TopPanelControl::AdCardUp() const {
    // The cast gives null when there is no ad service or it is another kind of network, and both
    // count as no card.
    const auto* network =
        dynamic_cast<const engine::OfflineAdNetwork*>(engine().GetService<engine::AdNetwork>());
    return network != nullptr && network->card() != nullptr;
}

void TopPanelControl::MoveFocus(int step) {
    const std::vector<engine::Button*> buttons = PanelButtons();
    if (buttons.empty()) return;
    const int count = static_cast<int>(buttons.size());
    int at = -1;
    if (engine::Button* current = FocusedButton()) {
        at = static_cast<int>(std::find(buttons.begin(), buttons.end(), current) - buttons.begin());
    }
    // From nothing, right goes to the first and left to the last.
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    focused_ = engine::Ref<engine::Button>(buttons[static_cast<std::size_t>(next)]);
    // TopPanel can't be null here, since a non-empty button list came from an open panel.
    focusedPanel_ = engine::ObjectRef(&TopPanel()->gameObject());
}

void TopPanelControl::Update() {
    const engine::Input& input = engine().input();
    // The Escape that closed an ad card this frame was the card's (it closes in the frame's input).
    const bool adCard = adCardWasUp_ || AdCardUp();
    const bool back =
        input.GetKeyDown(engine::Key::Escape) || input.GetGamepadButtonDown(engine::GamepadButton::B);
    if (back && !adCard) {
        bool listClosed = false;
        // Open lists use up the press, and the panel stays until the next one.
        for (engine::Dropdown* list : engine().FindObjectsOfType<engine::Dropdown>()) {
            if (list->isExpanded()) {
                list->Hide();
                listClosed = true;
            }
        }
        if (!listClosed) CloseTopPanel();
    }
    const bool right = input.GetGamepadButtonDown(engine::GamepadButton::RightShoulder);
    const bool left = input.GetGamepadButtonDown(engine::GamepadButton::LeftShoulder);
    const bool press = input.GetGamepadButtonDown(engine::GamepadButton::A);
    // Finding the top panel searches every behaviour: only when a pad button asks for it.
    if (adCard || !(right || left || press) || TopPanel() == nullptr) return;
    if (right) MoveFocus(1);
    if (left) MoveFocus(-1);
    // The press comes after the moves, so a shoulder button and A in the same frame click the
    // newly focused button.
    if (press) {
        engine::Button* button = FocusedButton();
        if (button == nullptr) {
            const std::vector<engine::Button*> buttons = PanelButtons();
            // This clicks the first button without storing it as the focus.
            if (!buttons.empty()) button = buttons.front();
        }
        if (button != nullptr) button->Click();
    }
}

void TopPanelControl::LateUpdate() {
    adCardWasUp_ = AdCardUp();
    PlaceFocusMark();
}

void TopPanelControl::PlaceFocusMark() {
    if (!focusMark) return;
    // With no pad connected the mark is hidden, but the stored focus is kept for when one returns.
    engine::Button* button = engine().input().gamepadCount() > 0 ? FocusedButton() : nullptr;
    auto* mark = focusMark->GetComponent<engine::RectTransform>();
    if (button == nullptr || mark == nullptr) {
        if (focusMark->activeSelf()) focusMark->SetActive(false);
        return;
    }
    // The button's corners on the canvas (a growing panel scales them), and a frame around them.
    const glm::vec2 canvas = engine::CanvasSize(glm::vec2(engine().screen().width, engine().screen().height));
    const engine::UiLayout layout = engine::ComputeLayout(button->gameObject(), canvas);
    // The extremes start reversed so that the first corner replaces both.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner :
         {layout.localMin, layout.localMax, glm::vec2(layout.localMin.x, layout.localMax.y),
          glm::vec2(layout.localMax.x, layout.localMin.y)}) {
        const glm::vec2 p = layout.CanvasPoint(corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Anchors at zero and a centred pivot let the position be the box's midpoint in canvas units.
    // A 200 by 80 button with padding 12 gets a 224 by 104 frame.
    mark->anchorMin = glm::vec2(0.0f);
    mark->anchorMax = glm::vec2(0.0f);
    mark->pivot = glm::vec2(0.5f);
    mark->anchoredPosition = (low + high) * 0.5f;
    mark->sizeDelta = high - low + glm::vec2(2.0f * focusPadding);
    if (!focusMark->activeSelf()) focusMark->SetActive(true);
}

// The current focus is left out, so only the mark and its padding are exposed as fields.
void TopPanelControl::Reflect(engine::Reflector& r) {
    r.Field("focusMark", focusMark);
    r.Field("focusPadding", focusPadding);
}

}  // namespace game
