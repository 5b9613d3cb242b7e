// The player's input as the game reads it: keys held, pressed and released this frame, and the
// pointers (mouse or fingers) on the screen. It is kept from events — the window's, or the headless
// runner's commands — and never read back from the platform, so synthetic input behaves exactly
// like a real one.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key { W, A, S, D, Up, Down, Left, Right, Space, Escape, Enter, Tab, M, F11, F12, Count };

// Key name as the script protocol writes it ("W", "Space", "Escape" ...), and back.
const char* KeyName(Key key);
bool KeyFromName(const char* name, Key* key);

// A gamepad's buttons by where they sit, whatever the pad prints on them: A is the lower face
// button, B the right one, X the left, Y the upper.
enum class GamepadButton { A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, Count };

enum class PointerPhase { Began, Moved, Stationary, Ended };

struct Pointer {
    int id = 0;             // 0 is the mouse; fingers from 1 up
    glm::vec2 position{0};  // screen pixels, origin at the bottom left
    PointerPhase phase = PointerPhase::Began;
};

class Input {
public:
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }

    void SetKey(Key k, bool held);

    // Pointers: press, move and release by id; positions in screen pixels, origin bottom left.
    void PointerDown(int id, glm::vec2 position);
    void PointerMove(int id, glm::vec2 position);
    void PointerUp(int id, glm::vec2 position);
    const std::vector<Pointer>& pointers() const { return pointers_; }

    // Gamepads (any connected one): buttons held, pressed and released this frame, like keys, and
    // the left stick, each axis in [-1, 1] with x to the right and y UP, exactly as the pad gives it
    // (no dead zone: what counts as rest is the game's choice).
    bool GetGamepadButton(GamepadButton b) const { return padHeld_[PadIndex(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return padDown_[PadIndex(b)]; }
    bool GetGamepadButtonUp(GamepadButton b) const { return padUp_[PadIndex(b)]; }
    void SetGamepadButton(GamepadButton b, bool held);
    glm::vec2 gamepadStick() const { return padStick_; }
    void SetGamepadStick(glm::vec2 stick) { padStick_ = stick; }
    int gamepadCount() const { return padCount_; }
    void SetGamepadCount(int count) { padCount_ = count; }

    // Called by the engine at the end of every frame: pressed and released edges end, pointers that
    // ended are dropped and the others become stationary. Events that arrive between frames are
    // therefore seen by exactly the next frame.
    void EndFrame();

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::vector<Pointer> pointers_;

    static std::size_t PadIndex(GamepadButton b) { return static_cast<std::size_t>(b); }
    static constexpr std::size_t kPadButtons = static_cast<std::size_t>(GamepadButton::Count);
    std::array<bool, kPadButtons> padHeld_{};
    std::array<bool, kPadButtons> padDown_{};
    std::array<bool, kPadButtons> padUp_{};
    glm::vec2 padStick_{0.0f};
    int padCount_ = 0;
};

}  // namespace engine
