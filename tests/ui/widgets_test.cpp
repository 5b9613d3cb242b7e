// The slider, the scrolling list, the drop-down list and the joystick, driven by pointer events.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/dropdown.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/widget_scene.h"

namespace {

using testing_support::WidgetScene;

// ---------------------------------------------------------------- slider

class SliderDrag : public ::testing::Test, public WidgetScene {
protected:
    void SetUp() override {
        engine::GameObject& o = Picture("Slider", canvas, {540, 500}, {800, 60});  // x from 140 to 940
        slider = &o.AddComponent<engine::Slider>();
        // Children are placed from the slider's bottom left, so (400, 30) is the centre of its 800
        // by 60 area. The fill covers all of it but is no raycast target, which leaves the presses
        // to the slider's own picture.
        fill = &Picture("Fill", o, {400, 30}, {800, 60}, false);
        handle = &Rect("Handle", o, {0, 30}, {80, 80});
        slider->fillRect = fill;
        slider->handleRect = handle;
        // Every notification is kept in order, so a test can catch a surplus event as well as a
        // wrong value.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    engine::Slider* slider = nullptr;
    engine::GameObject* fill = nullptr;
    engine::GameObject* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderDrag, FollowsThePointerAlongItsWidthAndStaysInItsRange) {
    // The value is the pointer's distance from the left end over the width: (340 - 140) / 800 =
    // 0.25, and x 740 gives 600 / 800 = 0.75.
    Press({340, 500});  // a quarter of the way
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Move({740, 520});  // three quarters; the height of the pointer does not matter
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    Move({1060, 900});  // past the end, and off the slider: the drag holds on
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Release({1060, 900});
    // Three entries for four pointer events: the release happens where the last move ended and
    // changes nothing.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    // The fill's amount and the handle's anchor both carry the value as a fraction of the range,
    // so both stand at 1 here.
    EXPECT_FLOAT_EQ(fill->GetComponent<engine::Image>()->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(handle->GetComponent<engine::RectTransform>()->anchorMin.x, 1.0f);

    Press({40, 500});  // outside the slider: nothing
    Release({40, 500});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(SliderDrag, RaisesItsEventOnlyForARealChange) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValue(3.2f);  // still 3
    // The silent step to 8 leaves no entry, but it does change the value. The -5 after it is
    // clamped to 0, which differs from 8 and therefore is recorded.
    slider->SetValueWithoutNotify(8);
    slider->SetValue(-5);
    EXPECT_EQ(changes, (std::vector<float>{3, 0}));
    EXPECT_FLOAT_EQ(fill->GetComponent<engine::Image>()->fillAmount, 0.0f);

    slider->interactable = false;
    // This is the slider's right end, where a working slider would jump to 10.
    Press({940, 500});
    Release({940, 500});
    EXPECT_EQ(slider->value(), 0);
}

// ---------------------------------------------------------------- scrolling list

class Scrolling : public ::testing::Test, public WidgetScene {
protected:
    void SetUp() override {
        // A 400-high viewport from y 300 to 700 and a 1000-high content whose top meets its top.
        engine::GameObject& view = Picture("View", canvas, {540, 500}, {600, 400});
        scroll = &view.AddComponent<engine::ScrollRect>();
        content = &Rect("Content", view, {0, 0}, {0, 1000});
        auto* rt = content->GetComponent<engine::RectTransform>();
        // The content spans the viewport's width and hangs from its top edge by its own top. Its
        // anchored y is therefore the scroll offset: 0 at the top, and 1000 - 400 = 600 at the far
        // end.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        scroll->content = content;
        // Rows 100 high, from the content's top: row k spans y 700 - 100k down to 600 - 100k at rest.
        for (int k = 0; k < 10; ++k) {
            // Rows are placed from the content's bottom left, so row 0 is centred at 950 and row 9
            // at 50. On the canvas, at rest, row 0 is centred at y 650. The height of 90 leaves a
            // gap of 10 between neighbours.
            CountingButton("Row" + std::to_string(k), *content, {300, 1000 - 50.0f - 100.0f * k}, {600, 90},
                           rows[k]);
        }
    }
    float Offset() const { return content->GetComponent<engine::RectTransform>()->anchoredPosition.y; }
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
    // The row buttons hold references to these counters, so they belong to the fixture and not to
    // SetUp.
    int rows[10] = {};
};

TEST_F(Scrolling, DragsTheContentAndKeepsItWithinItsEnds) {
    // The press lands on row 3, centred at y 350, so the click check at the end covers a drag that
    // began on a button. Moving up to 650 carries the content 650 - 350 = 300 along.
    Press({540, 350});
    Move({540, 650});
    EXPECT_FLOAT_EQ(Offset(), 300.0f);
    Move({540, 1650});  // far past the end: the content's bottom stops at the viewport's
    EXPECT_FLOAT_EQ(Offset(), 600.0f);
    Move({540, 100});  // far back: the top stops at the top
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    Release({540, 100});
    for (int k = 0; k < 10; ++k) EXPECT_EQ(rows[k], 0) << "a drag clicks nothing";
}

TEST_F(Scrolling, ATapClicksARowButADragFromItScrollsInstead) {
    Tap({540, 650});
    EXPECT_EQ(rows[0], 1);
    Press({540, 650});
    // The content moves up 30 with the pointer, so the pointer is still over row 0 on release. The
    // click is dropped because this was a drag, not because the pointer left the button.
    Move({540, 680});  // beyond the few pixels a tap may wander
    Release({540, 680});
    EXPECT_EQ(rows[0], 1);
    EXPECT_FLOAT_EQ(Offset(), 30.0f);
}

TEST_F(Scrolling, RowsScrolledOutOfTheViewportTakeNoPresses) {
    // Row 5 lies at y 150 to 250 at rest, below the viewport.
    Tap({540, 200});
    EXPECT_EQ(rows[5], 0);
    // Scrolling by 300 lifts the centre of row 5 from y 150 to 450, the point tapped next.
    scroll->ScrollBy(300, engine::CanvasSize(ScreenSize()));
    Tap({540, 450});  // now row 5 is at y 450 to 550
    EXPECT_EQ(rows[5], 1);
}

// ---------------------------------------------------------------- drop-down list

class DropdownList : public ::testing::Test, public WidgetScene {
protected:
    void SetUp() override {
        engine::GameObject& o = Picture("Dropdown", canvas, {540, 1000}, {500, 100});
        // The caption is not handed to the dropdown here; this pointer only lets the tests read
        // what it shows.
        caption = &Rect("Label", o, {250, 50}, {500, 100}).AddComponent<engine::Text>();
        dropdown = &o.AddComponent<engine::Dropdown>();
        dropdown->options = {"Small", "Medium", "Large"};
        // The dropdown's lower edge is at 1000 - 50 = 950, so option k is centred at y 900 - 100k,
        // which puts the last one at 700.
        dropdown->itemHeight = 100;
        // The options are assigned directly, so this comes after them to put the first one into
        // the caption before any tap.
        dropdown->RefreshShownValue();
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }
    engine::Dropdown* dropdown = nullptr;
    engine::Text* caption = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownList, OpensItsOptionsBelowAndChoosingOneSetsTheValue) {
    EXPECT_EQ(caption->text, "Small");
    Tap({540, 1000});
    ASSERT_TRUE(dropdown->isExpanded());
    ASSERT_NE(dropdown->item(2), nullptr);
    EXPECT_EQ(dropdown->item(2)->Find("Item Label")->GetComponent<engine::Text>()->text, "Large");
    // The options hang under the dropdown: the third spans y 650 to 750.
    Tap({540, 700});
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Large");
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(engine.FindObjectByName("Dropdown Blocker"), nullptr) << "the list is gone";

    Tap({540, 1000});
    Tap({540, 700});  // the same option again: no change event
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(DropdownList, ATapBesideTheOpenListClosesItAndReachesNothingBehind) {
    int behind = 0;
    CountingButton("Behind", canvas, {540, 300}, {300, 100}, behind);
    Tap({540, 1000});
    ASSERT_TRUE(dropdown->isExpanded());
    // The point lies well below the list, which ends at y 650, and right on the button.
    Tap({540, 300});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(changes.empty());
    // The same tap now counts, which proves that the button was within reach and that only the
    // open list had kept the first tap from it.
    Tap({540, 300});
    EXPECT_EQ(behind, 1);
}

TEST_F(DropdownList, HidingItClosesTheListAndANonInteractableOneStaysShut) {
    Tap({540, 1000});
    dropdown->gameObject().SetActive(false);
    EXPECT_FALSE(dropdown->isExpanded());
    // It is shown again before the next check, so that the tap fails because of the interactable
    // flag and not because the object is hidden.
    dropdown->gameObject().SetActive(true);
    dropdown->interactable = false;
    Tap({540, 1000});
    EXPECT_FALSE(dropdown->isExpanded());
    // A click sent straight to the object, with no pointer involved, is refused as well and
    // reports false.
    EXPECT_FALSE(engine::ClickObject(dropdown->gameObject()));
}

// ---------------------------------------------------------------- joystick

class Joystick : public ::testing::Test, public WidgetScene {
protected:
    void SetUp() override {
        engine::GameObject& zone = Rect("Joystick", canvas, {540, 750}, {1080, 900});  // y 300 to 1200
        background = &Picture("Background", zone, {540, 450}, {360, 360}, false);      // radius 180
        handle = &Picture("Handle", *background, {180, 180}, {150, 150}, false);
        for (engine::GameObject* o : {background, handle}) {
            // With both anchors at the parent's centre, an anchored position is the offset from
            // that centre. The handle's position can then be compared directly with the stick's
            // values times the radius.
            o->GetComponent<engine::RectTransform>()->anchorMin = {0.5f, 0.5f};
            o->GetComponent<engine::RectTransform>()->anchorMax = {0.5f, 0.5f};
            o->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
        }
        // The background is hidden before the joystick is added, so each test starts with nothing
        // shown and any later appearance comes from the joystick.
        background->SetActive(false);
        stick = &zone.AddComponent<engine::DynamicJoystick>();
    }
    glm::vec2 Values() const { return {stick->Horizontal(), stick->Vertical()}; }
    glm::vec2 HandleAt() const { return handle->GetComponent<engine::RectTransform>()->anchoredPosition; }
    engine::DynamicJoystick* stick = nullptr;
    engine::GameObject* background = nullptr;
    engine::GameObject* handle = nullptr;
};

TEST_F(Joystick, APressShowsTheBackgroundAtThePressPointAndDraggingGivesTheValues) {
    EXPECT_FALSE(background->activeSelf());
    Press({300, 500});
    ASSERT_TRUE(background->activeSelf());
    EXPECT_TRUE(stick->isHeld());
    EXPECT_EQ(CenterOf(*background), glm::vec2(300, 500));
    EXPECT_EQ(Values(), glm::vec2(0, 0));

    struct Case {
        glm::vec2 pointer;
        glm::vec2 values;
    };
    // All cases run within one press, and each is measured from the press point (300, 500), not
    // from the previous pointer. The offset is divided by the radius of 180: y 410 gives -90 / 180
    // = -0.5. The last case gives (4, 3), whose length of 5 is cut to 1, leaving (0.8, 0.6).
    const Case cases[] = {
        {{480, 500}, {1, 0}},                    // one radius to the right
        {{300, 410}, {0, -0.5f}},                // half a radius down
        {{390, 590}, {0.5f, 0.5f}},              // diagonal
        {{310, 505}, {0, 0}},                    // inside the dead zone
        {{300 + 720, 500 + 540}, {0.8f, 0.6f}},  // far away: length 1 in the same direction
    };
    for (const Case& c : cases) {
        Move(c.pointer);
        EXPECT_NEAR(stick->Horizontal(), c.values.x, 1e-5) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(stick->Vertical(), c.values.y, 1e-5) << c.pointer.x << "," << c.pointer.y;
        // The handle follows the limited values and not the pointer, so it never leaves the
        // circle: the far case puts it at (144, 108).
        EXPECT_NEAR(HandleAt().x, c.values.x * 180, 1e-3);
        EXPECT_NEAR(HandleAt().y, c.values.y * 180, 1e-3);
    }

    // Letting go far from the centre has to clear everything, or the last direction would go on
    // steering.
    Release({1020, 1040});
    EXPECT_FALSE(background->activeSelf());
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(Values(), glm::vec2(0, 0));
    EXPECT_EQ(HandleAt(), glm::vec2(0, 0));
}

TEST_F(Joystick, OnlyItsZoneAndItsFirstFingerSteer) {
    Press({540, 1500});  // above the zone
    EXPECT_FALSE(background->activeSelf());
    Release({540, 1500});

    // Pointer 1 takes hold first and owns the stick from here on, whatever pointer 2 does in the
    // zone.
    Press({300, 500}, 1);
    Press({800, 800}, 2);  // a second finger in the zone does not move it
    EXPECT_EQ(CenterOf(*background), glm::vec2(300, 500));
    Move({900, 800}, 2);
    EXPECT_EQ(Values(), glm::vec2(0, 0));
    // Lifting the other finger must not end the first one's hold.
    Release({900, 800}, 2);
    EXPECT_TRUE(stick->isHeld());
    // Still measured from the first finger's press: (480 - 300) / 180 = 1.
    Move({480, 500}, 1);
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-5);
    Release({480, 500}, 1);
    EXPECT_FALSE(stick->isHeld());
}

TEST_F(Joystick, AButtonOverTheZoneKeepsItsPresses) {
    int clicks = 0;
    CountingButton("Side", canvas, {1000, 500}, {120, 120}, clicks);
    // The point is inside the zone, which spans x 0 to 1080 and y 300 to 1200, so without the
    // button this press would bring up the joystick.
    Tap({1000, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(background->activeSelf());
}

TEST_F(Joystick, AnOverrideHoldsItWithTheGivenValuesUntilReleased) {
    // No pointer is involved. The pair has length 0.5, within the circle, so it comes back
    // unchanged.
    stick->SetOverride(0.3f, -0.4f);
    EXPECT_TRUE(background->activeSelf());
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.4f);
    Frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.3f) << "frames do not wear it off";
    // Each axis is first limited to 1, and (1, 1) is then scaled to length 1, which gives 1 /
    // sqrt(2), about 0.7071, on both.
    stick->SetOverride(5, 5);  // clamped, then kept within the circle
    EXPECT_NEAR(stick->Horizontal(), 0.70710678f, 1e-6);
    EXPECT_NEAR(stick->Vertical(), 0.70710678f, 1e-6);
    stick->ReleaseOverride();
    EXPECT_FALSE(background->activeSelf());
    EXPECT_EQ(Values(), glm::vec2(0, 0));
}

TEST_F(Joystick, HidingItWhileHeldLetsGo) {
    Press({300, 500});
    Move({480, 500});
    // The pointer is never released in this test, so hiding alone has to end the hold.
    stick->gameObject().SetActive(false);
    // Showing the zone again must not bring the old hold back. The background's own flag is
    // checked, which a hidden parent would not change, so the joystick itself must have switched
    // it off.
    stick->gameObject().SetActive(true);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_FALSE(background->activeSelf());
    EXPECT_EQ(Values(), glm::vec2(0, 0));
}

}  // namespace
