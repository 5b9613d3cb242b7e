// Puts input events into the window's event queue as the operating system would, so that a windowed
// run can be driven and its input handling tested without a person at the keyboard. Positions are in
// window coordinates as the system gives them: pixels from the TOP left (fingers: 0..1 of the window).
// The window service reads them at its next BeginFrame.
#pragma once

#include "platform/input.h"

namespace engine::injected {

bool Key(engine::Key key, bool down);
bool MouseButton(int x, int y, bool down);
bool MouseMotion(int x, int y);
bool Finger(long long finger, float x, float y, bool down);
bool FingerMotion(long long finger, float x, float y);
// The window's close button.
bool CloseWindow();

}  // namespace engine::injected
