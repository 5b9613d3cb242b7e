#include "ui/animal_panel_spread.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <unordered_set>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "ui/world_label_clearance.h"
#include "world/game_manager.h"

namespace game {

namespace {

// Enough rounds for eight panels in one heap to come apart (a pile settles slowly, a pair at a
// time); the rounds stop as soon as nothing overlaps, which for a fight of a few panels is at once.
constexpr int kRounds = 200;
// A crowd of a hundred panels cannot all be read however they are pushed, and every round tests
// every pair: past this many tests in a frame the rounds are cut short (a stadium's sixteen panels
// in two heaps need more than 160 rounds and still get them), down to a few.
constexpr long kTestsPerFrame = 40000;
constexpr int kFewestRounds = 4;
// Up to this many panels (both sides of a stadium match and then some) are pushed by what they draw;
// a bigger crowd by their whole panels, as laying out every picture and text of every panel of a
// crowd each frame costs more than the rest of the fight.
constexpr std::size_t kPanelsByDrawing = 24;

struct Panel {
    engine::GameObject* canvas = nullptr;
    WorldLabelBox at;
};

// The floating panels of the monsters on the field, each once.
std::vector<engine::GameObject*> FieldPanels(const GameManager& gm) {
    std::vector<engine::GameObject*> out;
    std::unordered_set<const engine::GameObject*> seen;
    for (const auto* list :
         {&gm.myAnimals, &gm.listAnimalInBattle, &gm.listAnimalTeam1, &gm.listAnimalTeam2}) {
        for (const engine::Ref<Animal>& a : *list) {
            if (!a || a->isDeath) continue;
            engine::GameObject* canvas = a->gameObject().Find("Canvas");
            if (canvas == nullptr || !canvas->activeInHierarchy()) continue;
            if (seen.insert(canvas).second) out.push_back(canvas);
        }
    }
    return out;
}

// The boxes being pushed, as rows of their sides.
class MovedBoxes {
public:
    explicit MovedBoxes(const std::vector<ScreenBox>& boxes)
        : minX_(boxes.size()), minY_(boxes.size()), maxX_(boxes.size()), maxY_(boxes.size()) {
        for (std::size_t i = 0; i < boxes.size(); ++i) Place(i, boxes[i]);
    }

    void Place(std::size_t i, const ScreenBox& box) {
        minX_[i] = box.min.x;
        minY_[i] = box.min.y;
        maxX_[i] = box.max.x;
        maxY_[i] = box.max.y;
    }

    // The first box from `from` on that box `i` overlaps with `margin` around it, as
    // ScreenBox::Overlaps tells; past the last box when none does.
    std::size_t NextOverlap(std::size_t i, std::size_t from, float margin) const {
        const float loX = minX_[i] - margin;
        const float hiX = maxX_[i] + margin;
        const float loY = minY_[i] - margin;
        const float hiY = maxY_[i] + margin;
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

private:
    std::vector<float> minX_, minY_, maxX_, maxY_;
};

}  // namespace

std::vector<glm::vec2> AnimalPanelSpread::SpreadApart(const std::vector<ScreenBox>& boxes, float margin,
                                                      const std::vector<ScreenBox>& fixed,
                                                      const ScreenBox& screen) {
    std::vector<glm::vec2> shift(boxes.size(), glm::vec2(0.0f));
    const long n = static_cast<long>(boxes.size());
    const long testsPerRound = std::max(1L, n * (n - 1) / 2 + n * static_cast<long>(fixed.size()));
    const int rounds = static_cast<int>(std::clamp(
        kTestsPerFrame / testsPerRound, static_cast<long>(kFewestRounds), static_cast<long>(kRounds)));
    // Each box where its shift has it now, side by side by coordinate: a crowd's pairs are mostly
    // apart, and scanning four plain rows for the next overlap costs a fraction of building both
    // moved boxes for every pair.
    MovedBoxes at(boxes);
    // Whether a box was found clear of the HUD where it stands now: it stays so until it is pushed.
    std::vector<char> clear(boxes.size(), 0);
    for (int round = 0; round < rounds; ++round) {
        bool moved = false;
        // Off the HUD first, clear of all of it at once (a corner between two elements has one way out).
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (clear[i] != 0) continue;
            const glm::vec2 out =
                WorldLabelClearance::ClearShift(boxes[i].Moved(shift[i]), fixed, screen, margin + 0.01f);
            if (out.x == 0.0f && out.y == 0.0f) {
                clear[i] = 1;
                continue;
            }
            shift[i] += out;
            at.Place(i, boxes[i].Moved(shift[i]));
            moved = true;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = at.NextOverlap(i, i + 1, margin); j < boxes.size();
                 j = at.NextOverlap(i, j + 1, margin)) {
                const ScreenBox a = boxes[i].Moved(shift[i]);
                const ScreenBox b = boxes[j].Moved(shift[j]);
                const float overlapX = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) + margin;
                const float overlapY = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) + margin;
                // A tiny extra keeps rounding from leaving the two touching.
                if (overlapY <= overlapX) {
                    const float half = overlapY * 0.5f + 0.01f;
                    const bool aAbove =
                        a.Center().y > b.Center().y || (a.Center().y == b.Center().y && i < j);
                    shift[i].y += aAbove ? half : -half;
                    shift[j].y += aAbove ? -half : half;
                } else {
                    const float half = overlapX * 0.5f + 0.01f;
                    const bool aLeft = a.Center().x < b.Center().x || (a.Center().x == b.Center().x && i < j);
                    shift[i].x += aLeft ? -half : half;
                    shift[j].x += aLeft ? half : -half;
                }
                at.Place(i, boxes[i].Moved(shift[i]));
                at.Place(j, boxes[j].Moved(shift[j]));
                clear[i] = clear[j] = 0;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return shift;
}

void AnimalPanelSpread::LateUpdate() {
    LabelNudges::Of(engine()).StartFrame(engine().time().frameCount());
    const std::optional<ScreenView> view = MainScreenView(engine());
    if (!view || GameManager::Instance == nullptr) {
        last_.clear();
        return;
    }
    std::vector<Panel> panels;
    std::vector<ScreenBox> boxes;
    const ScreenBox screen{glm::vec2(0.0f), view->canvasSize};
    const std::vector<engine::GameObject*> field = FieldPanels(*GameManager::Instance);
    const bool byDrawing = field.size() <= kPanelsByDrawing;
    for (engine::GameObject* canvas : field) {
        const std::optional<WorldLabelBox> at =
            byDrawing ? WorldCanvasContentBox(*canvas, *view) : WorldCanvasBox(*canvas, *view);
        // A panel off the screen hides nothing and is hidden by nothing.
        if (at && at->box.Overlaps(screen)) {
            panels.push_back({canvas, *at});
            boxes.push_back(at->box);
        }
    }
    std::vector<ScreenBox> huds;
    if (const auto* clearance = gameObject().GetComponent<WorldLabelClearance>()) {
        for (const engine::ObjectRef& hud : clearance->listHudPanel) {
            if (hud && hud->activeInHierarchy()) huds.push_back(HudBox(*hud, view->canvasSize));
        }
    }
    const std::vector<glm::vec2> goal = SpreadApart(boxes, margin, huds, screen);
    // Last frame's shifts by panel, of the panels still there.
    std::unordered_map<const engine::GameObject*, glm::vec2> before;
    for (const Spread& s : last_) {
        if (const engine::GameObject* panel = s.panel.get()) before[panel] = s.shift;
    }
    std::vector<Spread> now;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const auto last = before.find(panels[i].canvas);
        const glm::vec2 from = last != before.end() ? last->second : glm::vec2(0.0f);
        const glm::vec2 shift = from + (goal[i] - from) * std::clamp(smoothing, 0.0f, 1.0f);
        now.push_back({engine::ObjectRef(panels[i].canvas), shift});
        if (shift.x != 0.0f || shift.y != 0.0f)
            LabelNudges::Of(engine()).Nudge(*panels[i].canvas, view->ShiftToWorld(shift, panels[i].at.depth));
    }
    last_ = std::move(now);
}

void AnimalPanelSpread::OnDisable() {
    LabelNudges::Of(engine()).Undo();
    last_.clear();
}

void AnimalPanelSpread::Reflect(engine::Reflector& r) {
    r.Field("margin", margin);
    r.Field("smoothing", smoothing);
}

}  // namespace game
