/*
 * Turns input events into state that holds for one frame. Setters record each event as it arrives,
 * and the pressed and released flags and the pointer phases build up until EndFrame, which ends
 * them but leaves the held flags alone. Key names are matched to Key values by position in one
 * table, so its order must follow the enum; the assertion checks only the length.
 */
#include "platform/input.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr const char* kNames[] = {"W",     "A",      "S",     "D",   "Up", "Down", "Left", "Right",
                                  "Space", "Escape", "Enter", "Tab", "M",  "F11",  "F12"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Key::Count));
}  // namespace

const char* KeyName(Key key) {
    return kNames[static_cast<std::size_t>(key)];
}

bool KeyFromName(const char* name, Key* key) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        if (std::strcmp(kNames[i], name) == 0) {
            *key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

void Input::SetKey(Key k, bool held) {
    const std::size_t i = Index(k);
    // A repeated event for a key already in that state makes no new edge. A press and release
    // within one frame leave both down_ and up_ set while held_ is false.
    if (held_[i] == held) return;
    held_[i] = held;
    if (held) {
        down_[i] = true;
    } else {
        up_[i] = true;
    }
}

void Input::SetGamepadButton(GamepadButton b, bool held) {
    const std::size_t i = PadIndex(b);
    if (i >= kPadButtons || padHeld_[i] == held) return;
    padHeld_[i] = held;
    if (held) {
        padDown_[i] = true;
    } else {
        padUp_[i] = true;
    }
}

void Input::PointerDown(int id, glm::vec2 position) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
    // Keeps one entry per id: a new press replaces whatever the id left behind, even an ended
    // pointer not yet dropped.
    if (it != pointers_.end()) pointers_.erase(it);
    pointers_.push_back({id, position, PointerPhase::Began});
}

void Input::PointerMove(int id, glm::vec2 position) {
    for (Pointer& p : pointers_) {
        if (p.id == id && p.phase != PointerPhase::Ended) {
            p.position = position;
            // A pointer that moves in the frame it was pressed stays Began, so the press is still
            // seen.
            if (p.phase != PointerPhase::Began) p.phase = PointerPhase::Moved;
        }
    }
}

void Input::PointerUp(int id, glm::vec2 position) {
    for (Pointer& p : pointers_) {
        if (p.id == id) {
            p.position = position;
            p.phase = PointerPhase::Ended;
        }
    }
}

void Input::EndFrame() {
    down_.fill(false);
    up_.fill(false);
    padDown_.fill(false);
    padUp_.fill(false);
    // Ended pointers must go before the loop below, which would turn them Stationary and keep them
    // in the list.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return p.phase == PointerPhase::Ended; }),
                    pointers_.end());
    for (Pointer& p : pointers_) p.phase = PointerPhase::Stationary;
}

}  // namespace engine
