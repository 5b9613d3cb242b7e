// Keeps the labels that hang in the world (monsters' floating panels with their "CATCH ME!" tags,
// the trainers' and the boat's boards) out from under the HUD: each frame, a label whose box on the
// screen overlaps one of the listed HUD elements is moved, for that frame, just past the element's
// nearest side that keeps it on the screen. The labels are looked up again twice a second, so the
// per-frame work is a handful of projections.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "ui/screen_boxes.h"

namespace game {

class WorldLabelClearance final : public engine::BehaviourOf<WorldLabelClearance> {
public:
    static constexpr const char* kTypeName = "WorldLabelClearance";

    std::vector<engine::ObjectRef>
        listHudPanel;       // the HUD elements labels keep clear of (hidden ones don't count)
    float margin = 12;      // canvas units kept between a label and an element
    float timeRefresh = 0;  // seconds since the labels were last looked up

    void LateUpdate() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

    // The shift that takes `label` clear of every box in `huds`: the shortest of the moves past a side
    // of an overlapped box (and from there past a side of the next one) that clears them all,
    // preferring those that take the label no further out of `screen`. Zero when it is clear
    // already or when no such move exists.
    static glm::vec2 ClearShift(const ScreenBox& label, const std::vector<ScreenBox>& huds,
                                const ScreenBox& screen, float margin);

private:
    std::vector<engine::ObjectRef> labels_;
};

}  // namespace game
