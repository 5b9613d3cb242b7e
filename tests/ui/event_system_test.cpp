// Presses reach the topmost widget under the pointer, a click is a release over the same button, and
// a dimmer blocks what lies behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "ui/widget_scene.h"

namespace {

using testing_support::WidgetScene;

class Clicks : public ::testing::Test, public WidgetScene {};

TEST_F(Clicks, LandOnTheTopmostWidgetOnly) {
    int below = 0, above = 0, child = 0;
    CountingButton("Below", canvas, {300, 500}, {300, 200}, below);
    engine::Button& aboveButton = CountingButton("Above", canvas, {500, 500}, {300, 200}, above);
    CountingButton("Child", aboveButton.gameObject(), {250, 100}, {60, 60}, child);

    Tap({400, 500});  // both overlap here: the later sibling is drawn on top
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    Tap({200, 500});  // only the first one
    EXPECT_EQ(below, 1);
    Tap({600, 500});  // the child, drawn over its parent
    EXPECT_EQ(child, 1);
    EXPECT_EQ(above, 1);
    Tap({900, 900});  // nothing there
    EXPECT_EQ(below + above + child, 3);
}

TEST_F(Clicks, AnOpenPanelsDimmerTakesThePressesMeantForWhatLiesBehindIt) {
    int behind = 0, onPanel = 0;
    CountingButton("Behind", canvas, {540, 400}, {300, 150}, behind);
    engine::GameObject& panel = Rect("Panel", canvas, {540, 960}, {1080, 1920});
    Picture("Dimed", panel, {540, 960}, {1080, 1920});
    CountingButton("Ok", panel, {540, 960}, {300, 150}, onPanel);
    // A label over the dimmer that takes no presses changes nothing.
    Picture("Glow", panel, {540, 400}, {400, 200}, false);

    Tap({540, 400});
    EXPECT_EQ(behind, 0) << "the dimmer is in the way";
    Tap({540, 960});
    EXPECT_EQ(onPanel, 1);

    panel.SetActive(false);
    Tap({540, 400});
    EXPECT_EQ(behind, 1) << "with the panel hidden the button is reachable";
}

TEST_F(Clicks, FireOnTheReleaseOverTheSameButton) {
    int a = 0, b = 0;
    CountingButton("A", canvas, {300, 500}, {200, 200}, a);
    CountingButton("B", canvas, {700, 500}, {200, 200}, b);

    Press({300, 500});
    EXPECT_EQ(a, 0) << "not on the press";
    EXPECT_EQ(events.PressedObject(0)->name(), "A");
    Move({700, 500});
    Release({700, 500});
    EXPECT_EQ(a + b, 0) << "released over another button";

    Press({300, 500});
    Move({900, 900});
    Move({320, 480});
    Release({320, 480});
    EXPECT_EQ(a, 1) << "back over the pressed button";

    // Pressed and released between two frames (a quick tap) still clicks.
    engine.input().PointerDown(0, Pixels({700, 500}));
    engine.input().PointerUp(0, Pixels({700, 500}));
    Frame();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(events.PressedObject(0), nullptr);
}

TEST_F(Clicks, AButtonHeldDownRunsItsPressOnTheDownAndItsReleaseOnTheUpWhereverThePointerWent) {
    int clicks = 0;
    std::vector<std::string> held;
    engine::Button& pad = CountingButton("Pad", canvas, {300, 500}, {200, 200}, clicks);
    pad.onPointerDown.AddListener([&] { held.push_back("down"); });
    pad.onPointerUp.AddListener([&] { held.push_back("up"); });

    Press({300, 500});
    EXPECT_EQ(held, (std::vector<std::string>{"down"}));
    Frame();
    EXPECT_EQ(held.size(), 1u) << "holding is not pressing again";
    // Slid off the button before letting go: no click, but the hold still ends.
    Move({900, 900});
    Release({900, 900});
    EXPECT_EQ(held, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 0);

    // A button that is not interactable takes no press; code presses obey the same rule.
    pad.interactable = false;
    Tap({300, 500});
    EXPECT_FALSE(pad.Press());
    EXPECT_EQ(held.size(), 3u) << "only the releases ran: " << held.back();
    EXPECT_EQ(held.back(), "up");
    pad.gameObject().SetActive(false);
    EXPECT_FALSE(pad.Release()) << "a hidden button lets nothing go";
}

TEST_F(Clicks, ANonInteractableButtonTakesThePressAndDoesNothingAHiddenOneLetsItThrough) {
    int below = 0, above = 0;
    CountingButton("Below", canvas, {540, 500}, {400, 400}, below);
    engine::Button& top = CountingButton("Above", canvas, {540, 500}, {200, 200}, above);

    top.interactable = false;
    Tap({540, 500});
    EXPECT_EQ(above + below, 0);
    EXPECT_FALSE(top.Click());

    top.interactable = true;
    top.gameObject().SetActive(false);
    Tap({540, 500});
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 1);
}

TEST_F(Clicks, CanvasesStackBySortingOrderThenByCreation) {
    engine::GameObject& high = MakeCanvas("High", 5);
    engine::GameObject& later = MakeCanvas("Later", 0);
    int onFirst = 0, onHigh = 0, onLater = 0;
    CountingButton("First", canvas, {540, 500}, {200, 200}, onFirst);
    CountingButton("OnHigh", high, {540, 500}, {200, 200}, onHigh);
    CountingButton("OnLater", later, {540, 500}, {200, 200}, onLater);
    CountingButton("OnLaterElsewhere", later, {540, 900}, {200, 200}, onLater);
    CountingButton("FirstElsewhere", canvas, {540, 900}, {200, 200}, onFirst);

    Tap({540, 500});
    EXPECT_EQ(onHigh, 1);
    EXPECT_EQ(onFirst + onLater, 0);
    Tap({540, 900});  // same order: the canvas made later is on top, whatever the sibling order inside
    EXPECT_EQ(onLater, 1);
    EXPECT_EQ(onFirst, 0);

    high.SetActive(false);
    Tap({540, 500});
    EXPECT_EQ(onLater, 2);
}

TEST_F(Clicks, ScreenPixelsAreScaledToCanvasUnits) {
    engine.screen() = {540, 960};  // half the reference size: one canvas unit is half a pixel
    int clicks = 0;
    CountingButton("B", canvas, {200, 300}, {100, 100}, clicks);
    EXPECT_NE(engine::PressTargetAt(engine, {100, 150}), nullptr);
    EXPECT_EQ(engine::PressTargetAt(engine, {200, 300}), nullptr);
    Tap({200, 300});  // the helpers speak canvas units
    EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, HitTestingNamesTheTopmostTargetAndClickObjectActsLikeAPlayer) {
    int clicks = 0;
    engine::Button& button = CountingButton("B", canvas, {540, 500}, {200, 200}, clicks);
    Picture("Label", button.gameObject(), {100, 100}, {100, 50}, false);
    EXPECT_EQ(engine::HitTest(engine, Pixels({540, 500})).target, &button.gameObject());
    EXPECT_EQ(engine::HitTest(engine, Pixels({100, 100})).target, nullptr);
    EXPECT_TRUE(engine::ClickObject(button.gameObject()));
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    EXPECT_FALSE(engine::ClickObject(button.gameObject()));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
