// The area panel: the six areas with their lock and picture, the chosen one highlighted, and the
// travel button that goes to the chosen one.
#include "world/popup_area.h"

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/operations.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/database.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

namespace {
constexpr int kFirstAreaButton = 4;
constexpr int kTravelButton = 10;
// An unlocked area's picture in its own colours; a locked one's greyed.
constexpr glm::vec4 kUnlockedTint{1, 1, 1, 1};
constexpr glm::vec4 kLockedTint{0.5f, 0.5f, 0.5f, 1};
}  // namespace

engine::GameObject* PopupArea::Body() const {
    engine::GameObject* body = gameObject().GetChild(1);
    if (body != nullptr) body = body->GetChild(0);
    return body != nullptr ? body->GetChild(0) : nullptr;
}

void PopupArea::OnEnable() {
    engine::GameObject* body = Body();
    Database* db = Database::Instance;
    if (body == nullptr || db == nullptr) return;
    // 1.
    currentIDArea = db->ReturnCurrentIDArea();
    // 2. Each area button: its background, its click, and whether it is open to the player.
    UpdateBackgrounds();
    for (int i = 0; i < Database::kAreaCount; ++i) {
        engine::GameObject* areaButton = body->GetChild(i + kFirstAreaButton);
        auto* button = areaButton->GetComponent<engine::Button>();
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, i] { ButtonClickArea(i); });
        const bool unlocked = db->ReturnUnlockArea(i) == "OK";
        button->interactable = unlocked;
        areaButton->GetChild(1)->SetActive(!unlocked);
        if (auto* picture = areaButton->GetChild(0)->GetChild(0)->GetComponent<engine::Image>())
            picture->color = unlocked ? kUnlockedTint : kLockedTint;
    }
    // 3.
    BindTravelButton();
}

void PopupArea::ButtonClickArea(int idArea) {
    currentIDArea = idArea;
    UpdateBackgrounds();
    BindTravelButton();
    SoundManager::ClickRight();
}

void PopupArea::UpdateBackgrounds() {
    engine::GameObject* body = Body();
    GameManager* gm = GameManager::Instance;
    if (body == nullptr || gm == nullptr) return;
    for (int i = 0; i < Database::kAreaCount; ++i) {
        if (auto* background = body->GetChild(i + kFirstAreaButton)->GetComponent<engine::Image>())
            background->sprite = i == currentIDArea ? gm->bgSelectedArea : gm->bgNormalArea;
    }
}

void PopupArea::BindTravelButton() {
    engine::GameObject* body = Body();
    if (body == nullptr) return;
    auto* travel = body->GetChild(kTravelButton)->GetComponent<engine::Button>();
    travel->onClick.RemoveAllListeners();
    // The chosen area is read when the button is clicked.
    travel->onClick.AddListener([this] {
        if (GameManager::Instance != nullptr) GameManager::Instance->MoveToArea(currentIDArea);
    });
}

void PopupArea::BindOperations(engine::Operations& ops) {
    ops.Bind("PopupArea.ButtonClickArea", &PopupArea::ButtonClickArea).Range(0, 0, Database::kAreaCount - 1);
}

}  // namespace game
