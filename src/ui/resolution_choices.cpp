/*
 * Filters one fixed table of portrait sizes by what the display can hold, and draws both the
 * offered list and the fallback window from the result.
 */
#include "ui/resolution_choices.h"

namespace game {

namespace {

// Every window keeps the 9:16 of the phone screen the interface is laid out for.
constexpr engine::Resolution kWindowSizes[] = {{360, 640},  {450, 800},  {540, 960},
                                               {720, 1280}, {900, 1600}, {1080, 1920}};

}  // namespace

bool WindowFits(engine::Resolution size, engine::Resolution display) {
    return size.width > 0 && size.height > 0 && size.width <= display.width && size.height <= display.height;
}

std::vector<ResolutionChoice> ResolutionChoices(engine::Resolution display) {
    std::vector<ResolutionChoice> choices;
    for (const engine::Resolution& size : kWindowSizes) {
        if (WindowFits(size, display)) choices.push_back({size.width, size.height, false});
    }
    // Added without a fit test, so the list is never empty.
    choices.push_back({display.width, display.height, true});
    return choices;
}

engine::Resolution DefaultWindow(engine::Resolution display) {
    if (WindowFits(kDefaultWindow, display)) return kDefaultWindow;
    engine::Resolution best = kDefaultWindow;
    // Relies on the table's ascending order: the last window kept is the largest that fits. A 500
    // x 900 display passes 360 x 640, then 450 x 800, and ends on the latter.
    for (const ResolutionChoice& choice : ResolutionChoices(display)) {
        if (!choice.fullscreen) best = {choice.width, choice.height};
    }
    return best;
}

std::string ResolutionLabel(const ResolutionChoice& choice) {
    if (choice.fullscreen) return "FULL SCREEN";
    return std::to_string(choice.width) + " x " + std::to_string(choice.height);
}

}  // namespace game
