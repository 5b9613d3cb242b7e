// The stadium's turns: the per-frame loop that starts each turn and sees its fight end, the turn
// start with its "TURN n", "READY!" and "FIGHT!" signs, the placing of both sides' monsters, the
// turn end, and the sign's slides.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "profile/database.h"
#include "stadium/stadium_screen.h"
#include "world/game_manager.h"

namespace game {

using stadium_screen::Child;
using stadium_screen::SetShown;
using stadium_screen::SetText;

namespace {

// The turn sign's places, relative to its anchor: out of sight above, and shown.
constexpr glm::vec2 kSignHidden{0, 500};
constexpr glm::vec2 kSignShown{0, 30};
constexpr float kProgressWidth = 212;
constexpr float kProgressHeight = 14;
constexpr int kPlacesPerSide = 7;

// A random order of 0 to count - 1: draws in [0, count), each number kept the first time it comes.
std::vector<int> RandomOrder(engine::Random& random, int count) {
    std::vector<int> order;
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    while (static_cast<int>(order.size()) < count) {
        const int n = random.Range(0, count);
        if (taken[static_cast<std::size_t>(n)]) continue;
        taken[static_cast<std::size_t>(n)] = true;
        order.push_back(n);
    }
    return order;
}

// A side is beaten when every monster it sent is down (or already gone).
bool AllDown(const std::vector<engine::Ref<Animal>>& team) {
    return std::all_of(team.begin(), team.end(),
                       [](const engine::Ref<Animal>& a) { return !a || a->isDeath; });
}

engine::RectTransform* SignRect(engine::GameObject* canvas) {
    engine::GameObject* sign = Child(canvas, stadium_screen::kTurnSign);
    return sign != nullptr ? sign->GetComponent<engine::RectTransform>() : nullptr;
}

// Shows the match's slots of both panels again, with no knocked-out marker.
void ShowAllSlots(engine::GameObject* canvas, int maxAnimal) {
    for (int team = 1; team <= 2; ++team) {
        engine::GameObject* panel = stadium_screen::SlotPanel(canvas, team);
        for (int k = 0; k < maxAnimal; ++k) {
            engine::GameObject* slot = Child(panel, k);
            SetShown(slot, true);
            SetShown(Child(slot, stadium_screen::kSlotKnockedOut), false);
        }
    }
}

}  // namespace

void GameManager::UpdateStadium() {
    // 1. The first turn waits for the camera's opening move.
    if (cameraFollow && cameraFollow->isDoneFirstMoveCamera && onceTime1) {
        StartRoutine(HandleStartTurnInStadium());
        onceTime1 = false;
    }
    // 2. Once a second, whether one side on the field is wiped out.
    if (isFighting) {
        timeStadium += engine().time().deltaTime();
        if (timeStadium > 1.0f) {
            if (AllDown(listAnimalTeam1) || AllDown(listAnimalTeam2)) {
                onceTimeEndTurn = true;
                isFighting = false;
            }
            timeStadium = 0;
        }
    }
    // 3. and 4.
    if (onceTimeEndTurn) {
        StartRoutine(HandleEndTurnInStadium());
        onceTimeEndTurn = false;
    }
    if (onceTimeStartTurn) {
        StartRoutine(HandleStartTurnInStadium());
        onceTimeStartTurn = false;
    }
}

engine::Routine GameManager::HandleStartTurnInStadium() {
    // 1. After the last turn, the result; its monsters stay on the field.
    if (countTurn == maxTurn) {
        ShowStadiumResult();
        co_return;
    }
    // 2. The field is cleared.
    for (const auto* team : {&listAnimalTeam1, &listAnimalTeam2}) {
        for (const engine::Ref<Animal>& animal : *team) {
            if (animal) StartRoutine(AnimationDestroy(&animal->gameObject()));
        }
    }
    co_await engine::Seconds{1};

    // 3. and 4.
    engine::GameObject* canvas = mainCanvas.get();
    ShowAllSlots(canvas, maxAnimalInStadium);
    if (engine::RectTransform* sign = SignRect(canvas)) sign->anchoredPosition = kSignHidden;
    ++countTurn;
    const std::string turn = "TURN " + std::to_string(countTurn);
    engine::GameObject* signObject = Child(canvas, stadium_screen::kTurnSign);
    SetText(Child(signObject, 0), turn);
    SetText(Child(Child(canvas, stadium_screen::kTurnBox), 0), turn);
    SetText(Child(Child(canvas, stadium_screen::kVersus), 0),
            std::to_string(countTurn) + " VS " + std::to_string(countTurn));
    if (engine::GameObject* bar = Child(Child(canvas, stadium_screen::kProgress), 1)) {
        if (auto* rect = bar->GetComponent<engine::RectTransform>()) {
            const float width =
                maxTurn > 0 ? kProgressWidth * static_cast<float>(countTurn) / static_cast<float>(maxTurn)
                            : 0.0f;
            rect->sizeDelta = {width, kProgressHeight};
        }
    }

    // 5. The turn's number.
    SlideTurnSign(kSignShown);
    co_await engine::Seconds{0.5f};
    SlideTurnSign(kSignHidden);

    // 6. The monsters come out.
    SetText(Child(signObject, 0), "READY!");
    CreateAnimalForBothTeamOffline(countTurn, maxAnimalInStadium);
    SlideTurnSign(kSignShown);
    co_await engine::Seconds{1};
    SlideTurnSign(kSignHidden);

    // 7. They fight.
    SetText(Child(signObject, 0), "FIGHT!");
    isFighting = true;
    for (const auto* team : {&listAnimalTeam1, &listAnimalTeam2}) {
        for (const engine::Ref<Animal>& animal : *team) {
            if (animal) animal->status = Animal::Status::Battle;
        }
    }
    SlideTurnSign(kSignShown);
    co_await engine::Seconds{0.5f};
    SlideTurnSign(kSignHidden);
    co_await engine::Seconds{0.5f};
}

void GameManager::CreateAnimalForBothTeamOffline(int number, int maxAnimal) {
    listAnimalTeam1.clear();
    listAnimalTeam2.clear();
    // A side never fields more monsters than it has places on the field.
    number = std::clamp(number, 0, kPlacesPerSide);
    maxAnimal = std::clamp(maxAnimal, 0, stadium_screen::kSlotsPerTeam);
    const Database& db = *Database::Instance;
    engine::GameObject* canvas = mainCanvas.get();
    for (int team = 1; team <= 2; ++team) {
        const std::vector<int> places = RandomOrder(engine().random(), kPlacesPerSide);
        std::vector<int> slots = RandomOrder(engine().random(), stadium_screen::kSlotsPerTeam);
        engine::GameObject* panel = stadium_screen::SlotPanel(canvas, team);
        for (int k = 0; k < maxAnimal; ++k) SetShown(Child(panel, k), false);
        engine::GameObject* placesObject =
            team == 1 ? listPositonStadiumTeam1.get() : listPositonStadiumTeam2.get();
        for (int i = 0; i < number; ++i) {
            // The first slot of the order that belongs to the match's team, drawn once per turn.
            const auto pick = std::find_if(slots.begin(), slots.end(), [&](int s) { return s < maxAnimal; });
            if (pick == slots.end()) break;
            const int slot = *pick;
            slots.erase(pick);
            const int idAnimal =
                team == 1 ? db.ReturnIDAnimalInTeamOnline(slot) : db.ReturnIDAnimalInTeamNPC(slot);
            engine::GameObject* place = Child(placesObject, places[static_cast<std::size_t>(i)]);
            const glm::vec3 at = place != nullptr ? place->transform().position() : glm::vec3(0);
            CreateAnimal(idAnimal, at, team - 1, slot);
            SetShown(Child(panel, slot), true);
        }
    }
}

engine::Routine GameManager::HandleEndTurnInStadium() {
    engine::GameObject* canvas = mainCanvas.get();
    if (engine::RectTransform* sign = SignRect(canvas)) sign->anchoredPosition = kSignHidden;
    SetText(Child(Child(canvas, stadium_screen::kTurnSign), 0), "END TURN");
    SlideTurnSign(kSignShown);
    co_await engine::Seconds{1};
    SlideTurnSign(kSignHidden);
    onceTimeStartTurn = true;
}

void GameManager::SlideTurnSign(glm::vec2 goal) {
    StopRoutine(turnSignSlide);
    turnSignSlide = StartRoutine(HandleSlideTurnSign(goal));
}

engine::Routine GameManager::HandleSlideTurnSign(glm::vec2 goal) {
    constexpr float kDuration = 1;
    float clock = 0;
    while (clock <= kDuration) {
        engine::RectTransform* sign = SignRect(mainCanvas.get());
        if (sign == nullptr) co_return;
        sign->anchoredPosition += (goal - sign->anchoredPosition) * std::min(clock / kDuration, 1.0f);
        clock += engine().time().fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
}

void GameManager::BindStadiumOperations(engine::Operations& ops) {
    ops.Bind("GameManager.CreateAnimalForBothTeamOffline", &GameManager::CreateAnimalForBothTeamOffline);
}

}  // namespace game
