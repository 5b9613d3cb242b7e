// The resolution list's choices for a display: the 9:16 windows that fit it, then its full screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/resolution_choices.h"

namespace {

// Checks which window sizes a display is offered, which sizes count as fitting and which window is
// the default, each from a table of displays and expected results. Labels turns the offered
// choices into strings in their given order, so one comparison covers both content and order. It
// adds the size to the full-screen entry, so that its width and height are compared too.
std::vector<std::string> Labels(engine::Resolution display) {
    std::vector<std::string> labels;
    for (const game::ResolutionChoice& c : game::ResolutionChoices(display)) {
        labels.push_back(
            game::ResolutionLabel(c) +
            (c.fullscreen ? " " + std::to_string(c.width) + "x" + std::to_string(c.height) : ""));
    }
    return labels;
}

TEST(ResolutionChoices, AreTheWindowsThatFitTheDisplayThenItsFullScreen) {
    struct Case {
        engine::Resolution display;
        std::vector<std::string> labels;
    };
    // Height is what limits a landscape display: at 1920x1080 the 540 x 960 window fits, while 720
    // x 1280 is 200 pixels too tall.
    const Case cases[] = {
        {{1080, 1920},
         {"360 x 640", "450 x 800", "540 x 960", "720 x 1280", "900 x 1600", "1080 x 1920",
          "FULL SCREEN 1080x1920"}},
        {{1920, 1080}, {"360 x 640", "450 x 800", "540 x 960", "FULL SCREEN 1920x1080"}},
        {{1280, 720}, {"360 x 640", "FULL SCREEN 1280x720"}},
        {{2560, 1600},
         {"360 x 640", "450 x 800", "540 x 960", "720 x 1280", "900 x 1600", "FULL SCREEN 2560x1600"}},
        // A size one pixel short of a window's leaves that window out.
        {{539, 959}, {"360 x 640", "450 x 800", "FULL SCREEN 539x959"}},
        {{320, 480}, {"FULL SCREEN 320x480"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Labels(c.display), c.labels) << c.display.width << "x" << c.display.height;
    }
}

TEST(ResolutionChoices, AWindowFitsWhenBothSidesArePositiveAndWithinTheDisplay) {
    struct Case {
        engine::Resolution size;
        bool fits;
    };
    const engine::Resolution display{1920, 1080};
    // A side equal to the display's still fits, one pixel more does not, and a zero or negative
    // side fails whatever the other is.
    const Case cases[] = {
        {{540, 960}, true},    {{720, 1280}, false}, {{450, 800}, true}, {{1920, 1080}, true},
        {{1921, 1080}, false}, {{0, 500}, false},    {{500, 0}, false},  {{-450, 800}, false},
        {{450, -800}, false},  {{1, 1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::WindowFits(c.size, display), c.fits) << c.size.width << "x" << c.size.height;
    }
}

TEST(ResolutionChoices, TheDefaultWindowIsTheLargestThatFitsWhenThePhonesHalfDoesNot) {
    struct Case {
        engine::Resolution display;
        engine::Resolution window;
    };
    // 540 x 960 is taken even at 1080x1920, where larger ones fit. At 1366x768 both it and 450 x
    // 800 are too tall, which leaves 360 x 640. At 320x480 nothing fits, and 540 x 960 comes back.
    const Case cases[] = {
        {{1080, 1920}, {540, 960}}, {{1920, 1080}, {540, 960}}, {{1366, 768}, {360, 640}},
        {{1280, 800}, {450, 800}},  {{320, 480}, {540, 960}},
    };
    for (const Case& c : cases) {
        const engine::Resolution w = game::DefaultWindow(c.display);
        EXPECT_EQ(w.width, c.window.width) << c.display.width << "x" << c.display.height;
        EXPECT_EQ(w.height, c.window.height) << c.display.width << "x" << c.display.height;
    }
}

}  // namespace
