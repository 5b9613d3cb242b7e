// The box that a world label's drawing covers follows the label as it changes, frame after frame:
// elements shown and hidden, cleared and filled, resized, added, destroyed, and canvases of their own
// inside it.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/screen_boxes.h"

namespace {

using game::ScreenBox;

// A camera looking down +z and, 20 ahead of it, a world label of 400 by 200 at a hundredth of a unit
// to the unit, with a picture at its left end and one at its right end.
class DrawnBox : public ::testing::Test {
protected:
    void SetUp() override {
        e.CreateObject("Main Camera").AddComponent<engine::Camera>().focalLength = 50;
        label = &e.CreateObject("Board");
        label->transform().localPosition = {0, 0, 20};
        label->transform().localScale = glm::vec3(0.01f);
        label->AddComponent<engine::RectTransform>().sizeDelta = {400, 200};
        label->AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
        left = &Picture(*label, {-150, 0}, {100, 100});
        right = &Picture(*label, {150, 0}, {100, 100});
        view = game::MainScreenView(e);
        ASSERT_TRUE(view);
    }

    engine::GameObject& Picture(engine::GameObject& parent, glm::vec2 at, glm::vec2 size) {
        engine::GameObject& o = e.CreateObject("Picture", &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        o.AddComponent<engine::Image>();
        return o;
    }

    // Where the label's own units from `min` to `max` show on the screen.
    ScreenBox Expected(glm::vec2 min, glm::vec2 max) const {
        const glm::vec3 a = view->ToCanvas(label->transform().TransformPoint({min, 0}));
        const glm::vec3 b = view->ToCanvas(label->transform().TransformPoint({max, 0}));
        return {glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b))};
    }

    void ExpectDrawn(const ScreenBox& expected) {
        e.Frame(1.0 / 60);
        const std::optional<game::WorldLabelBox> drawn = game::WorldCanvasContentBox(*label, *view);
        ASSERT_TRUE(drawn);
        EXPECT_NEAR(drawn->box.min.x, expected.min.x, 0.01f);
        EXPECT_NEAR(drawn->box.min.y, expected.min.y, 0.01f);
        EXPECT_NEAR(drawn->box.max.x, expected.max.x, 0.01f);
        EXPECT_NEAR(drawn->box.max.y, expected.max.y, 0.01f);
    }

    engine::Engine e;
    engine::GameObject* label = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    std::optional<game::ScreenView> view;
};

TEST_F(DrawnBox, CoversWhatIsShownAsElementsAreHiddenClearedResizedAndShownAgain) {
    ExpectDrawn(Expected({-200, -50}, {200, 50}));

    right->SetActive(false);
    ExpectDrawn(Expected({-200, -50}, {-100, 50}));

    right->SetActive(true);
    ExpectDrawn(Expected({-200, -50}, {200, 50}));

    // Values change without the tree changing: a picture made clear, a rectangle grown.
    right->GetComponent<engine::Image>()->color.a = 0;
    ExpectDrawn(Expected({-200, -50}, {-100, 50}));
    left->GetComponent<engine::RectTransform>()->sizeDelta = {100, 160};
    ExpectDrawn(Expected({-200, -80}, {-100, 80}));
}

TEST_F(DrawnBox, TakesInWhatIsAddedAndLeavesOutWhatGoesHiddenParentsAndCanvasesInside) {
    right->SetActive(false);
    // A caption added under the left picture, reaching above the label: an empty text draws nothing.
    engine::GameObject& caption = e.CreateObject("Caption", left);
    auto& rt = caption.AddComponent<engine::RectTransform>();
    rt.anchoredPosition = {0, 120};
    rt.sizeDelta = {40, 40};
    auto& text = caption.AddComponent<engine::Text>();
    ExpectDrawn(Expected({-200, -50}, {-100, 50}));
    text.text = "Lv";
    ExpectDrawn(Expected({-200, -50}, {-100, 140}));

    // Under a hidden parent it is hidden too, shown as it is.
    engine::GameObject& holder = e.CreateObject("Holder", label);
    holder.AddComponent<engine::RectTransform>();
    engine::GameObject& tag = Picture(holder, {0, -150}, {60, 60});
    ExpectDrawn(Expected({-200, -180}, {30, 140}));
    holder.SetActive(false);
    ExpectDrawn(Expected({-200, -50}, {-100, 140}));

    // A canvas of its own is a label of its own, with all it holds.
    holder.SetActive(true);
    tag.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    ExpectDrawn(Expected({-200, -50}, {-100, 140}));

    e.Destroy(caption);
    ExpectDrawn(Expected({-200, -50}, {-100, 50}));
}

TEST_F(DrawnBox, AnElementOnItsParentsVeryRectangleCountsWhenItShowsWhetherTheParentShowsOrNot) {
    // A bar's fill on the right picture's own rectangle, and a label on the fill's.
    engine::GameObject& fill = Picture(*right, {0, 0}, {100, 100});
    engine::GameObject& caption = e.CreateObject("Caption", &fill);
    caption.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
    auto& text = caption.AddComponent<engine::Text>();
    auto& picture = *right->GetComponent<engine::Image>();
    auto& fillPicture = *fill.GetComponent<engine::Image>();
    struct Case {
        const char* what;
        float picture, fill;
        const char* caption;
        float rightEnd;
    };
    const Case cases[] = {
        {"the picture, its fill and the label all show", 1, 1, "42", 200},
        {"the picture clear, its fill shown", 0, 1, "", 200},
        {"the picture and its fill clear, the label on the fill shown", 0, 0, "42", 200},
        {"the picture shown, the fill clear, the label empty", 1, 0, "", 200},
        {"nothing on the right shows", 0, 0, "", -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picture.color.a = c.picture;
        fillPicture.color.a = c.fill;
        text.text = c.caption;
        ExpectDrawn(Expected({-200, -50}, {c.rightEnd, 50}));
    }
}

}  // namespace
