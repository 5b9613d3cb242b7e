// The rounds of pushing floating panels apart, one at a time: each round first moves every panel
// that lies over the HUD off it, then pushes every overlapping pair apart. A round is worked out from
// the panels' shifts and which of them were found clear of the HUD, and from nothing else, so two
// rounds that start alike end alike: a heap that keeps swapping places comes back to a state it was
// in, and from there on the rounds repeat.
#pragma once

#include <vector>

#include "ui/screen_boxes.h"

namespace game {

class PanelPushRounds {
public:
    PanelPushRounds(const std::vector<ScreenBox>& boxes, float margin, const std::vector<ScreenBox>& fixed,
                    const ScreenBox& screen);

    // One round; false when it moved nothing (the panels have settled).
    bool Round();

    const std::vector<glm::vec2>& shifts() const { return shift_; }

    // The state the next round starts from, to be compared with a later one.
    struct State {
        std::vector<glm::vec2> shift;
        std::vector<char> clear;
    };
    State Save() const { return {shift_, clear_}; }
    // The same into `state`, reusing its room.
    void SaveTo(State& state) const {
        state.shift.assign(shift_.begin(), shift_.end());
        state.clear.assign(clear_.begin(), clear_.end());
    }
    // Whether the rounds stand where they stood in `state`, bit for bit.
    bool Matches(const State& state) const;

private:
    void Place(std::size_t i);
    std::size_t NextOverlap(std::size_t i, std::size_t from) const;

    const std::vector<ScreenBox>& boxes_;
    const std::vector<ScreenBox>& fixed_;
    ScreenBox screen_;
    float margin_;
    std::vector<glm::vec2> shift_;
    // Whether a box was found clear of the HUD where it stands now: it stays so until it is pushed.
    std::vector<char> clear_;
    // Each box where its shift has it now, side by side by coordinate: a crowd's pairs are mostly
    // apart, and scanning four plain rows for the next overlap costs a fraction of building both
    // moved boxes for every pair.
    std::vector<float> minX_, minY_, maxX_, maxY_;
};

}  // namespace game
