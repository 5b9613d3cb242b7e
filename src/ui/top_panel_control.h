// The keyboard's and the gamepad's way through the panels. The top panel is the open panel drawn
// over all the others (the last open one in the engine's order, which is the order the interface
// draws in). Escape, or the gamepad's B, closes it as its own close button would: the button is
// clicked, so everything bound to it runs (a panel without one closes with PopupUI.ClosePopup).
// An opened drop-down list closes first, and while an ad card is up its own Escape is left to it.
// With no panel open these keys do nothing.
//
// The gamepad's shoulder buttons move a focus through the top panel's usable buttons (right: the
// next, left: the one before, round at the ends), its A clicks the focused one (the first when
// nothing was focused yet). While a pad is connected the focus mark frames the focused button.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Button;
}

namespace game {

class PopupUI;

class TopPanelControl final : public engine::BehaviourOf<TopPanelControl> {
public:
    static constexpr const char* kTypeName = "TopPanelControl";

    engine::ObjectRef focusMark;  // a frame under the screen's canvas, laid over the focused button
    float focusPadding = 12.0f;   // canvas units the frame stands out around the button

    // The panel on top now, or null when none is open.
    PopupUI* TopPanel() const;
    // The top panel's usable buttons in their order on the panel, and the focused one (or null).
    std::vector<engine::Button*> PanelButtons() const;
    engine::Button* FocusedButton() const;
    // Closes the top panel as its close button would; false when no panel is open.
    bool CloseTopPanel();

    void Update() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    bool AdCardUp() const;
    void MoveFocus(int step);
    void PlaceFocusMark();
    engine::ObjectRef focusedPanel_;
    engine::Ref<engine::Button> focused_;
    bool adCardWasUp_ = false;
};

}  // namespace game
