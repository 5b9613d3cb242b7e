// The area panel, from which the player picks an unlocked area and travels to it. Two panels carry
// it: the one the boat opens and the one on the map view.
//
// Layout: the panel's child 1, its child 0, its child 0 is the body. Children 4 to 9 of the body are
// the six area buttons (area id = child index - 4), child 10 the travel button. In an area button the
// button's own image shows the selected or normal background, child 1 is the lock icon and child 0's
// child 0 the area's picture.
#pragma once

#include "platform/component.h"

namespace engine {
class GameObject;
class Operations;
}  // namespace engine

namespace game {

class PopupArea final : public engine::BehaviourOf<PopupArea> {
public:
    static constexpr const char* kTypeName = "PopupArea";
    // Binds this class's operations by their names ("PopupArea.Operation"), for the runner.
    static void BindOperations(engine::Operations& ops);

    int currentIDArea = 0;  // the area chosen in the panel

    void ButtonClickArea(int idArea);

    // Each time the panel shows, it starts from the current area.
    void OnEnable() override;
    void Reflect(engine::Reflector& r) override { r.Field("currentIDArea", currentIDArea); }

private:
    engine::GameObject* Body() const;
    void UpdateBackgrounds();
    void BindTravelButton();
};

}  // namespace game
