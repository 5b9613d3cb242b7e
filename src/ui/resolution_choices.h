// The sizes the settings panel's resolution list offers: portrait windows of the game's 9:16 shape,
// from a small one to a phone's full 1080 x 1920, each only where it fits the display, and last the
// display's full screen. Headless the display is a phone's (see RenderSettings::display), so the
// list is the same on every run.
#pragma once

#include <string>
#include <vector>

#include "platform/render_settings.h"

namespace game {

struct ResolutionChoice {
    int width = 0;
    int height = 0;
    bool fullscreen = false;  // the display's full screen (its size in width and height)
};

// The game's window when nothing (or nothing usable) is stored.
inline constexpr engine::Resolution kDefaultWindow{540, 960};

// The window to open when nothing usable is stored: kDefaultWindow, or on a display too small for
// it the largest of the list's windows that fits (kDefaultWindow again when none does).
engine::Resolution DefaultWindow(engine::Resolution display);
// The windows that fit `display`, smallest first, then the full screen.
std::vector<ResolutionChoice> ResolutionChoices(engine::Resolution display);
// What the list shows for a choice: "540 x 960", or "FULL SCREEN".
std::string ResolutionLabel(const ResolutionChoice& choice);
// Whether a window of `size` can be opened on `display`: both sides positive and within it.
bool WindowFits(engine::Resolution size, engine::Resolution display);

}  // namespace game
