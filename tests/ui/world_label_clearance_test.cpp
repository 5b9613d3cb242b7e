// Labels hanging in the world move out from under the HUD: the choice of the way out, and a label
// in a tiny scene that leaves a HUD panel's rectangle and comes back when the panel is hidden.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "ui/face_camera.h"
#include "ui/screen_boxes.h"
#include "ui/world_label_clearance.h"

namespace {

using game::ScreenBox;
using game::WorldLabelClearance;

const ScreenBox kScreen{{0, 0}, {1080, 1920}};

TEST(WorldLabelClearanceShift, TakesTheShortestWayOutThatClearsEveryElementAndStaysOnTheScreen) {
    const ScreenBox topBar{{0, 1770}, {1080, 1920}};
    const ScreenBox mission{{836, 1632}, {1056, 1744}};
    struct Case {
        const char* what;
        ScreenBox label;
        std::vector<ScreenBox> huds;
        glm::vec2 shift;
    };
    const Case cases[] = {
        {"clear of the HUD: stays", {{100, 900}, {300, 1000}}, {topBar, mission}, {0, 0}},
        {"a little under the panel's bottom: just below it", {{700, 1600}, {900, 1660}}, {mission}, {0, -40}},
        {"under the panel's left edge: out to its left", {{760, 1650}, {860, 1700}}, {mission}, {-36, 0}},
        {"between the top bar and the panel: below the panel, clear of both",
         {{820, 1700}, {1000, 1800}},
         {topBar, mission},
         {0, -180}},
        {"at the top of the screen: down, never up and off it",
         {{400, 1800}, {600, 1900}},
         {topBar},
         {0, -142}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 shift = WorldLabelClearance::ClearShift(c.label, c.huds, kScreen, 12);
        EXPECT_NEAR(shift.x, c.shift.x, 1e-3);
        EXPECT_NEAR(shift.y, c.shift.y, 1e-3);
        for (const ScreenBox& hud : c.huds) EXPECT_FALSE(c.label.Moved(shift).Overlaps(hud, 11.9f));
    }
}

// A camera looking down +z from the origin, a screen canvas with one HUD panel at the top right,
// and a world label (a canvas of 400 by 200 at a hundredth of a unit to the unit) ahead of it.
class LabelUnderHud : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& cam = e.CreateObject("Main Camera");
        cam.AddComponent<engine::Camera>().focalLength = 50;

        engine::GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto& full = canvas.AddComponent<engine::RectTransform>();
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        panel = &e.CreateObject("MissionUI", &canvas);
        auto& rt = panel->AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
        rt.anchoredPosition = {-24, -176};
        rt.sizeDelta = {220, 112};
        panel->AddComponent<engine::Image>();

        label = &e.CreateObject("Board");
        label->transform().localScale = glm::vec3(0.01f);
        label->AddComponent<engine::RectTransform>().sizeDelta = {400, 200};
        label->AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
        label->AddComponent<game::FaceCamera>();
        label->AddComponent<engine::Image>();

        auto& clearance = e.CreateObject("WorldLabels").AddComponent<WorldLabelClearance>();
        clearance.listHudPanel = {panel};
        view = game::MainScreenView(e);
        ASSERT_TRUE(view);
    }

    // Puts the label where its centre shows at `canvasPoint`, `depth` ahead of the camera.
    void PlaceLabelAt(glm::vec2 canvasPoint, float depth) {
        const glm::vec3 world = view->ShiftToWorld(canvasPoint - view->canvasSize * 0.5f, depth);
        label->transform().localPosition = world + glm::vec3(0, 0, depth);
    }
    ScreenBox LabelBox() { return game::WorldCanvasBox(*label, *view)->box; }
    ScreenBox PanelBox() { return game::HudBox(*panel, view->canvasSize); }

    engine::Engine e;
    engine::GameObject* panel = nullptr;
    engine::GameObject* label = nullptr;
    std::optional<game::ScreenView> view;
};

TEST_F(LabelUnderHud, ALabelUnderTheMissionPanelLeavesItsRectangleAndComesBackWhenThePanelHides) {
    PlaceLabelAt({900, 1700}, 20);
    const glm::vec3 home = label->transform().localPosition;
    ASSERT_TRUE(LabelBox().Overlaps(PanelBox()));

    for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
    EXPECT_FALSE(LabelBox().Overlaps(PanelBox())) << "moved out from under the panel";
    EXPECT_TRUE(LabelBox().Overlaps({{0, 0}, view->canvasSize})) << "and still on the screen";
    EXPECT_GT(glm::distance(label->transform().localPosition, home), 0.01f);

    panel->SetActive(false);
    e.Frame(1.0 / 60);
    EXPECT_NEAR(glm::distance(label->transform().localPosition, home), 0.0f, 1e-4f)
        << "a hidden panel hides nothing: the label is back where its owner put it";
}

TEST_F(LabelUnderHud, ALabelThatTheOwnerMovesStaysWhereTheOwnerPutsItOnceItIsClear) {
    PlaceLabelAt({900, 1700}, 20);
    e.Frame(1.0 / 60);
    // The owner walks the label to the middle of the screen, as a monster walks off.
    PlaceLabelAt({540, 960}, 20);
    const glm::vec3 placed = label->transform().localPosition;
    e.Frame(1.0 / 60);
    EXPECT_NEAR(glm::distance(label->transform().localPosition, placed), 0.0f, 1e-4f);
}

}  // namespace
