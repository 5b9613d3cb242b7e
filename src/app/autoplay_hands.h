// The autoplay player's hands: the same input a person or a test script has, sent through the
// runner's own commands — the on-screen joystick, a click on a button by its path, and the close
// button of an ad card. Nothing here writes to the profile or calls what a player cannot.
#pragma once

#include <string>

#include "platform/json.h"

namespace app {

class ScriptProtocol;

class AutoplayHands {
public:
    explicit AutoplayHands(ScriptProtocol& protocol) : protocol_(protocol) {}

    // True when the button took the click (shown and interactable).
    bool Click(const std::string& path);
    // Holds the joystick toward world direction (x, z); the joystick's axes are the world's.
    void Steer(float x, float z);
    void LetGo();
    // A key of the keyboard pressed or let go ("Escape", ...).
    void Key(const std::string& name, bool down);
    bool holding() const { return holding_; }
    // The ad card on screen, if any (its path), and closing it as its close button does.
    std::string AdCard();
    void CloseAdCard();

private:
    engine::Json Send(const std::string& line);

    ScriptProtocol& protocol_;
    bool holding_ = false;
};

}  // namespace app
