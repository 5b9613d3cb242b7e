// The catch panel: how many catching devices the player owns, a button that buys one for 10 gems,
// one that gets one for watching an ad, the throw and the cancel. It refreshes whenever it becomes
// visible and after each buy.
//
// Layout the panel keeps: its second child is the body, whose first child holds the content; in the
// content, child 5's second child is the device count, child 6 the buy button and child 8 the
// throw button; its child named "Name" shows the monster's name.
#pragma once

#include "platform/component.h"

namespace engine {
class Operations;
}  // namespace engine

namespace game {

class PopupCatchAnimal final : public engine::BehaviourOf<PopupCatchAnimal> {
public:
    static constexpr const char* kTypeName = "PopupCatchAnimal";
    // Binds this class's operations by their names ("PopupCatchAnimal.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    static constexpr int kPrice = 10;  // gems for one device

    void UpdateUI();

    void OnEnable() override;
};

}  // namespace game
