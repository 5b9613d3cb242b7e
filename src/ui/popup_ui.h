// The motion every panel shares. When the panel object becomes visible its body (`popup`) grows from
// nothing while rising into place over the dimmer (the panel's child "Dimed"); ClosePopup makes the
// body vanish at once and hides the panel one physics step later, with a click. A panel with
// isDisableAnimation opens and closes without motion.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace engine {
class Operations;
class Button;
class RectTransform;
}  // namespace engine

namespace game {

class PopupUI final : public engine::BehaviourOf<PopupUI> {
public:
    static constexpr const char* kTypeName = "PopupUI";
    // Binds this class's operations by their names ("PopupUI.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    engine::Ref<engine::RectTransform> popup;  // the body that moves and scales
    bool isDisableAnimation = false;
    engine::RoutineHandle c;  // the open or close sequence that runs now
    // The panel's own close controls; each closes this panel (scene data).
    std::vector<engine::Ref<engine::Button>> listButtonClose;

    void ClosePopup();
    // Whether an open or close sequence is running.
    bool isAnimating() const;

    void Awake() override;
    void OnEnable() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine OpenSequence();
    engine::Routine CloseSequence();
    engine::GameObject* Dimed() const;
};

}  // namespace game
