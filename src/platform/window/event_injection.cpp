/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where they are handled like real
 * ones. Each function starts from a zeroed event, fills in the fields for its type and returns
 * whether SDL queued it. Pushing does not change SDL's own record of held keys or buttons, so code
 * that polls SDL for these sees no difference. A press stays down for the reader of the events
 * until the matching release is sent.
 */
#include "platform/window/event_injection.h"

#include <SDL.h>  // Required for: the event queue

namespace engine::injected {

namespace {

// A key without a case here ends up as SDL_SCANCODE_UNKNOWN, and Key still pushes an event for it.
SDL_Scancode ScancodeOf(engine::Key key) {
    switch (key) {
        case engine::Key::W:
            return SDL_SCANCODE_W;
        case engine::Key::A:
            return SDL_SCANCODE_A;
        case engine::Key::S:
            return SDL_SCANCODE_S;
        case engine::Key::D:
            return SDL_SCANCODE_D;
        case engine::Key::Up:
            return SDL_SCANCODE_UP;
        case engine::Key::Down:
            return SDL_SCANCODE_DOWN;
        case engine::Key::Left:
            return SDL_SCANCODE_LEFT;
        case engine::Key::Right:
            return SDL_SCANCODE_RIGHT;
        case engine::Key::Space:
            return SDL_SCANCODE_SPACE;
        case engine::Key::Escape:
            return SDL_SCANCODE_ESCAPE;
        case engine::Key::Enter:
            return SDL_SCANCODE_RETURN;
        case engine::Key::Tab:
            return SDL_SCANCODE_TAB;
        case engine::Key::M:
            return SDL_SCANCODE_M;
        case engine::Key::F11:
            return SDL_SCANCODE_F11;
        case engine::Key::F12:
            return SDL_SCANCODE_F12;
        case engine::Key::Count:
            break;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Falls back to the window under the mouse when none has the keyboard, and to 0, which is no
// window's id, when neither exists.
Uint32 WindowId() {
    SDL_Window* w = SDL_GetKeyboardFocus();
    if (w == nullptr) w = SDL_GetMouseFocus();
    return w != nullptr ? SDL_GetWindowID(w) : 0;
}

bool Push(SDL_Event& e) {
    // SDL returns 0 when an event filter drops the event and a negative number on failure, so only
    // 1 counts as queued.
    return SDL_PushEvent(&e) == 1;
}

}  // namespace

bool Key(engine::Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = ScancodeOf(key);
    // The key code follows from the scancode through the current keyboard layout, so the two agree
    // as they would for a real key.
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    return Push(e);
}

bool MouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    // The left button is reported as held in every motion, so this describes a drag, not a hover.
    // The relative movement stays 0.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool Finger(long long finger, float x, float y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    // The touch id must be the same here and in FingerMotion, so that a finger's press, moves and
    // release belong to one device.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    return Push(e);
}

bool FingerMotion(long long finger, float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    return Push(e);
}

bool CloseWindow() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

}  // namespace engine::injected
