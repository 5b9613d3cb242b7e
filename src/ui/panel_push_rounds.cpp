#include "ui/panel_push_rounds.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "ui/world_label_clearance.h"

namespace game {

PanelPushRounds::PanelPushRounds(const std::vector<ScreenBox>& boxes, float margin,
                                 const std::vector<ScreenBox>& fixed, const ScreenBox& screen)
    : boxes_(boxes),
      fixed_(fixed),
      screen_(screen),
      margin_(margin),
      shift_(boxes.size(), glm::vec2(0.0f)),
      clear_(boxes.size(), 0),
      minX_(boxes.size()),
      minY_(boxes.size()),
      maxX_(boxes.size()),
      maxY_(boxes.size()) {
    for (std::size_t i = 0; i < boxes.size(); ++i) Place(i);
}

[[gnu::always_inline]] inline void PanelPushRounds::Place(std::size_t i) {
    const ScreenBox at = boxes_[i].Moved(shift_[i]);
    minX_[i] = at.min.x;
    minY_[i] = at.min.y;
    maxX_[i] = at.max.x;
    maxY_[i] = at.max.y;
}

// Asked for every box a round pushes or looks past: written into Round, it keeps the rows in registers.
// The first box from `from` on that box `i` overlaps with the margin around it, as
// ScreenBox::Overlaps tells; past the last box when none does.
[[gnu::always_inline]] inline std::size_t PanelPushRounds::NextOverlap(std::size_t i,
                                                                       std::size_t from) const {
    const float loX = minX_[i] - margin_;
    const float hiX = maxX_[i] + margin_;
    const float loY = minY_[i] - margin_;
    const float hiY = maxY_[i] + margin_;
    const std::size_t n = minX_.size();
    std::size_t j = from;
    // Eight at a time without a branch between them.
    constexpr std::size_t kBlock = 8;
    for (; j + kBlock <= n; j += kBlock) {
        unsigned hits = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            const std::size_t b = j + k;
            const bool hit = (loX < maxX_[b]) & (minX_[b] < hiX) & (loY < maxY_[b]) & (minY_[b] < hiY);
            hits |= static_cast<unsigned>(hit) << k;
        }
        if (hits != 0) return j + static_cast<std::size_t>(std::countr_zero(hits));
    }
    for (; j < n; ++j) {
        if (loX < maxX_[j] && minX_[j] < hiX && loY < maxY_[j] && minY_[j] < hiY) return j;
    }
    return n;
}

bool PanelPushRounds::Round() {
    bool moved = false;
    const std::size_t n = boxes_.size();
    // Off the HUD first, clear of all of it at once (a corner between two elements has one way out).
    for (std::size_t i = 0; i < n; ++i) {
        if (clear_[i] != 0) continue;
        const glm::vec2 out =
            WorldLabelClearance::ClearShift(boxes_[i].Moved(shift_[i]), fixed_, screen_, margin_ + 0.01f);
        if (out.x == 0.0f && out.y == 0.0f) {
            clear_[i] = 1;
            continue;
        }
        shift_[i] += out;
        Place(i);
        moved = true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = NextOverlap(i, i + 1); j < n; j = NextOverlap(i, j + 1)) {
            const ScreenBox a = boxes_[i].Moved(shift_[i]);
            const ScreenBox b = boxes_[j].Moved(shift_[j]);
            const float overlapX = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) + margin_;
            const float overlapY = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) + margin_;
            // A tiny extra keeps rounding from leaving the two touching.
            if (overlapY <= overlapX) {
                const float half = overlapY * 0.5f + 0.01f;
                const bool aAbove = a.Center().y > b.Center().y || (a.Center().y == b.Center().y && i < j);
                shift_[i].y += aAbove ? half : -half;
                shift_[j].y += aAbove ? -half : half;
            } else {
                const float half = overlapX * 0.5f + 0.01f;
                const bool aLeft = a.Center().x < b.Center().x || (a.Center().x == b.Center().x && i < j);
                shift_[i].x += aLeft ? -half : half;
                shift_[j].x += aLeft ? half : -half;
            }
            Place(i);
            Place(j);
            clear_[i] = clear_[j] = 0;
            moved = true;
        }
    }
    return moved;
}

bool PanelPushRounds::Matches(const State& state) const {
    // Bits, not values: a shift of -0 against one of +0 only delays finding the repeat.
    if (state.clear != clear_) return false;
    return shift_.empty() ||
           std::memcmp(state.shift.data(), shift_.data(), shift_.size() * sizeof(glm::vec2)) == 0;
}

}  // namespace game
