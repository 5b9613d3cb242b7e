// The bridge panel: the price of the bridge for which it was opened, a gold button that pays it, an
// ad button that opens the bridge for a rewarded ad, and a close button after which the bridge end
// returns. It sets its buttons each time it becomes visible.
//
// Layout: the panel's child 1, its child 0 is the body; body child 2 is the close button, body
// child 6 the gold button (its child 1 the price label), body child 7 the ad button.
#pragma once

#include "platform/component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class PopupUnlockBridge final : public engine::BehaviourOf<PopupUnlockBridge> {
public:
    static constexpr const char* kTypeName = "PopupUnlockBridge";

    static constexpr int kCloseButton = 2;
    static constexpr int kGoldButton = 6;
    static constexpr int kAdButton = 7;

    // Gold for a bridge of the current area: 100 in the first area up to 600 in the last.
    static int ReturnPrice(int idCurrentArea) { return 100 * (idCurrentArea + 1); }

    void OnEnable() override;

private:
    engine::GameObject* Body() const;
};

}  // namespace game
