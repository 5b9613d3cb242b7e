// The stadium screen's parts by child number, as the match code reaches them: the slot panels, the
// total, turn, score and versus labels, the turn sign and the result panel of `mainCanvas`.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/ui/text.h"

namespace game::stadium_screen {

// Child `index` of `parent`, or nothing when either is missing, so that one missing part of the
// screen leaves the rest of the match running.
inline engine::GameObject* Child(engine::GameObject* parent, int index) {
    return parent != nullptr ? parent->GetChild(index) : nullptr;
}

inline void SetShown(engine::GameObject* o, bool shown) {
    if (o != nullptr) o->SetActive(shown);
}

inline void SetText(engine::GameObject* o, const std::string& text) {
    if (o == nullptr) return;
    if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

// The screen's children.
constexpr int kSlotPanels = 0;
constexpr int kTotalTeam1 = 1;
constexpr int kTotalTeam2 = 2;
constexpr int kTurnBox = 3;
constexpr int kProgress = 4;
constexpr int kVersus = 5;
constexpr int kTurnSign = 6;
constexpr int kResultPanel = 8;

// A slot's parts: the card and its knocked-out marker.
constexpr int kSlotCard = 1;
constexpr int kSlotKnockedOut = 4;
constexpr int kSlotsPerTeam = 8;

// The slot panel of team 1 (the player's, `team` 1) or team 2 (the trainer's, `team` 2).
inline engine::GameObject* SlotPanel(engine::GameObject* canvas, int team) {
    return Child(Child(canvas, kSlotPanels), team - 1);
}

}  // namespace game::stadium_screen
