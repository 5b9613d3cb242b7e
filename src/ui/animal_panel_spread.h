// Keeps the floating panels of a fight readable: when the panels of the monsters on the field (the
// team and the wild monsters it fights, or both stadium teams) overlap on the screen, they are
// pushed apart, each by half of the overlap, along the shorter way out, for a few rounds. The
// panels ease toward their pushed places so that they do not jump as the monsters run about. The
// HUD elements that the WorldLabelClearance beside it keeps labels out of are obstacles here too, so
// that moving a panel out from under the HUD does not move it onto another panel.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "ui/screen_boxes.h"

namespace game {

class AnimalPanelSpread final : public engine::BehaviourOf<AnimalPanelSpread> {
public:
    static constexpr const char* kTypeName = "AnimalPanelSpread";

    float margin = 6;         // canvas units kept between two panels
    float smoothing = 0.35f;  // fraction of the way to its pushed place a panel moves each frame

    void LateUpdate() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

    // The screen shifts that leave no two of `boxes` overlapping (with `margin` between them), found
    // by pushing each overlapping pair apart: the upper one up and the lower one down, or the left
    // one left and the right one right when that is the shorter way. A box over one of `fixed` (the
    // HUD, which does not move) is pushed off it the whole way, the shortest way that takes it no
    // further out of `screen`.
    static std::vector<glm::vec2> SpreadApart(const std::vector<ScreenBox>& boxes, float margin,
                                              const std::vector<ScreenBox>& fixed = {},
                                              const ScreenBox& screen = {glm::vec2(-1e9f), glm::vec2(1e9f)});

private:
    struct Spread {
        engine::ObjectRef panel;
        glm::vec2 shift{0.0f};
    };
    std::vector<Spread> last_;  // each panel's shift of the last frame, eased from
};

}  // namespace game
