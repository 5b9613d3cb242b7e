#include "ui/world_label_clearance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"
#include "ui/face_camera.h"

namespace game {

namespace {

constexpr float kRefreshSeconds = 0.5f;

// How far a box sticks out of the screen, added up over its four sides.
float Overflow(const ScreenBox& box, const ScreenBox& screen) {
    const glm::vec2 low = glm::max(screen.min - box.min, glm::vec2(0.0f));
    const glm::vec2 high = glm::max(box.max - screen.max, glm::vec2(0.0f));
    return low.x + low.y + high.x + high.y;
}

}  // namespace

glm::vec2 WorldLabelClearance::ClearShift(const ScreenBox& label, const std::vector<ScreenBox>& huds,
                                          const ScreenBox& screen, float margin) {
    const auto clearOfAll = [&](const ScreenBox& box) {
        return std::none_of(huds.begin(), huds.end(),
                            [&](const ScreenBox& hud) { return box.Overlaps(hud, margin); });
    };
    if (clearOfAll(label)) return glm::vec2(0.0f);
    // The four ways out of an element, from a box that overlaps it.
    const auto waysOut = [margin](const ScreenBox& at, const ScreenBox& hud) {
        return std::array<glm::vec2, 4>{
            glm::vec2(hud.min.x - margin - at.max.x, 0.0f), glm::vec2(hud.max.x + margin - at.min.x, 0.0f),
            glm::vec2(0.0f, hud.min.y - margin - at.max.y), glm::vec2(0.0f, hud.max.y + margin - at.min.y)};
    };
    // The shortest move that clears every element and takes the label no further off the screen;
    // failing that, the shortest one that clears them; failing that, the label stays. Each move is
    // weighed as it is found, in the order below.
    const float overflow = Overflow(label, screen);
    glm::vec2 best(0.0f);
    float bestLength = -1.0f;
    bool bestOnScreen = false;
    const auto weigh = [&](const glm::vec2& c) {
        const float length = glm::length(c);
        // No longer than a best move that keeps to the screen: it loses wherever it takes the label.
        if (bestOnScreen && length >= bestLength) return;
        const ScreenBox moved = label.Moved(c);
        // A move may not take the label further off the screen than it already is.
        const bool onScreen = Overflow(moved, screen) <= overflow + 0.5f;
        const bool better = bestLength < 0.0f || (onScreen && !bestOnScreen) ||
                            (onScreen == bestOnScreen && length < bestLength);
        // Only a move that would win is tested against the whole HUD: most lose on length alone, and
        // a crowd's panels weigh dozens of moves each, every round of their spreading.
        if (!better || !clearOfAll(moved)) return;
        best = c;
        bestLength = length;
        bestOnScreen = onScreen;
    };
    // Every way out of an element the label overlaps, and, where that lands on a second element, every
    // way out of that one too (a corner between the top bar and the panel below it).
    for (const ScreenBox& hud : huds) {
        if (!label.Overlaps(hud, margin)) continue;
        for (const glm::vec2& first : waysOut(label, hud)) {
            weigh(first);
            const ScreenBox moved = label.Moved(first);
            for (const ScreenBox& next : huds) {
                if (!moved.Overlaps(next, margin)) continue;
                for (const glm::vec2& second : waysOut(moved, next)) weigh(first + second);
            }
        }
    }
    return best;
}

void WorldLabelClearance::LateUpdate() {
    LabelNudges::Of(engine()).StartFrame(engine().time().frameCount());
    timeRefresh += engine().time().deltaTime();
    if (labels_.empty() || timeRefresh >= kRefreshSeconds) {
        timeRefresh = 0;
        labels_.clear();
        for (FaceCamera* f : engine().FindObjectsOfType<FaceCamera>()) labels_.emplace_back(&f->gameObject());
    }
    const std::optional<ScreenView> view = MainScreenView(engine());
    if (!view) return;
    std::vector<ScreenBox> huds;
    for (const engine::ObjectRef& panel : listHudPanel) {
        if (panel && panel->activeInHierarchy()) huds.push_back(HudBox(*panel, view->canvasSize));
    }
    if (huds.empty()) return;
    const ScreenBox screen{glm::vec2(0.0f), view->canvasSize};
    for (const engine::ObjectRef& label : labels_) {
        if (!label || !label->activeInHierarchy()) continue;
        const std::optional<WorldLabelBox> at = WorldCanvasBox(*label, *view);
        // Off the screen altogether, nothing can hide it.
        if (!at || !at->box.Overlaps(screen)) continue;
        const bool underHud = std::any_of(
            huds.begin(), huds.end(), [&](const ScreenBox& hud) { return at->box.Overlaps(hud, margin); });
        if (!underHud) continue;
        // The whole canvas touches the HUD; what it draws may not.
        const std::optional<WorldLabelBox> drawn = WorldCanvasContentBox(*label, *view);
        if (!drawn) continue;
        const glm::vec2 shift = ClearShift(drawn->box, huds, screen, margin);
        if (shift.x == 0.0f && shift.y == 0.0f) continue;
        LabelNudges::Of(engine()).Nudge(*label, view->ShiftToWorld(shift, at->depth));
    }
}

void WorldLabelClearance::OnDisable() {
    LabelNudges::Of(engine()).Undo();
}

void WorldLabelClearance::Reflect(engine::Reflector& r) {
    r.Field("listHudPanel", listHudPanel);
    r.Field("margin", margin);
    r.Field("timeRefresh", timeRefresh);
}

}  // namespace game
