#include "ui/animal_panel_spread.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "ui/panel_push_rounds.h"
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

}  // namespace

std::vector<glm::vec2> AnimalPanelSpread::SpreadApart(const std::vector<ScreenBox>& boxes, float margin,
                                                      const std::vector<ScreenBox>& fixed,
                                                      const ScreenBox& screen) {
    const long n = static_cast<long>(boxes.size());
    const long testsPerRound = std::max(1L, n * (n - 1) / 2 + n * static_cast<long>(fixed.size()));
    int rounds = static_cast<int>(std::clamp(kTestsPerFrame / testsPerRound, static_cast<long>(kFewestRounds),
                                             static_cast<long>(kRounds)));
    PanelPushRounds push(boxes, margin, fixed, screen);
    // A heap that does not settle swaps places in a cycle; once a state comes back, the rounds left
    // end where that many rounds modulo the cycle's length do, so only those are run. The state is
    // kept at every power of two rounds and compared with each round after it (Brent's way of
    // finding a cycle), which finds any cycle no longer than half the rounds run.
    PanelPushRounds::State kept = push.Save();
    int keptFor = 0;  // rounds since `kept`
    int keepAt = 1;   // rounds since `kept` at which the state is kept anew
    bool cycleFound = false;
    for (int round = 0; round < rounds; ++round) {
        if (!push.Round()) break;
        if (cycleFound) continue;
        ++keptFor;
        if (push.Matches(kept)) {
            cycleFound = true;
            const int done = round + 1;
            rounds = done + (rounds - done) % keptFor;
        } else if (keptFor == keepAt) {
            push.SaveTo(kept);
            keptFor = 0;
            keepAt *= 2;
        }
    }
    return push.shifts();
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
