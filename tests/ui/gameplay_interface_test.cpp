// The open world's interface as laid out in the scene: the joystick under the other controls, and
// an open panel that takes every press outside its body.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "support/headless_game.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Touches the open world with one simulated finger and checks which control gets each press. SetUp
// loads the world and borrows the manager and the event system from it, so both pointers are good
// only while the game lives. ScreenCenterOf finds where a widget is in pixels, and Pointer sends
// one event there and runs a frame, so a test can read the joystick, the pressed object or a panel
// straight after. It is pointer 0 throughout, so a test lifts it before pressing somewhere else.
class GameplayInterface : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(dir.path());
        game->RunToWorld();
        game->Run("seconds 2");  // the fade-in's black image takes presses until it is gone
        manager = game::GameManager::Instance;
        events = game->engine().GetService<engine::EventSystem>();
        ASSERT_NE(events, nullptr);
    }
    // The layout answers in canvas units while the input takes screen pixels, hence the
    // multiplication by the canvas scale.
    glm::vec2 ScreenCenterOf(const std::string& path) {
        engine::Engine& e = game->engine();
        const glm::vec2 screen(e.screen().width, e.screen().height);
        return engine::ComputeLayout(*e.FindByPath(path), engine::CanvasSize(screen)).CanvasCenter() *
               engine::CanvasScale(screen);
    }
    // Takes the Input method as a pointer to member, so that down, move and up share the same path
    // and each gets its own frame.
    void Pointer(void (engine::Input::*what)(int, glm::vec2), glm::vec2 pixels) {
        (game->engine().input().*what)(0, pixels);
        game->Run("frames 1");
    }

    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
    game::GameManager* manager = nullptr;
    engine::EventSystem* events = nullptr;
};

TEST_F(GameplayInterface, TheJoystickIsHeldExactlyWhileAFingerIsDownInItsZone) {
    ASSERT_TRUE(manager->backgroundJoystick);
    auto* stick = manager->dynamicJoystick->GetComponent<engine::DynamicJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(manager->backgroundJoystick->activeSelf());

    Pointer(&engine::Input::PointerDown, {400, 700});
    EXPECT_TRUE(manager->backgroundJoystick->activeSelf());
    Pointer(&engine::Input::PointerMove, {400 + 90, 700 - 90});  // half the background's radius each way
    // The reading is the way from where the finger went down: 90 to the right gives 0.5, and 90
    // lower gives -0.5, as y grows upward.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4);
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4);
    Pointer(&engine::Input::PointerUp, {490, 610});
    EXPECT_FALSE(manager->backgroundJoystick->activeSelf());
    EXPECT_EQ(stick->Horizontal(), 0.0f);

    // An override holds the stick without a finger, and the background follows at once, with no
    // frame run in between.
    stick->SetOverride(0, 1);
    EXPECT_TRUE(manager->backgroundJoystick->activeSelf());
    stick->ReleaseOverride();
    EXPECT_FALSE(manager->backgroundJoystick->activeSelf());
}

TEST_F(GameplayInterface, TheSideButtonsOverTheJoysticksZoneKeepTheirPresses) {
    Pointer(&engine::Input::PointerDown, ScreenCenterOf("Gameplay/Canvas/SideButtons/ButtonCharacter"));
    ASSERT_NE(events->PressedObject(0), nullptr);
    EXPECT_EQ(events->PressedObject(0)->name(), "ButtonCharacter");
    EXPECT_FALSE(manager->backgroundJoystick->activeSelf());
}

// A finger on the map button opens the map view; a finger held on a panning arrow pans the map until
// it lifts, and the joystick behind takes none of it.
TEST_F(GameplayInterface, AFingerOpensTheMapAndPansItWhileHeldOnAnArrow) {
    const glm::vec2 mapButton = ScreenCenterOf("Gameplay/Canvas/SideButtons/ButtonMap");
    Pointer(&engine::Input::PointerDown, mapButton);
    EXPECT_FALSE(manager->backgroundJoystick->activeSelf());
    Pointer(&engine::Input::PointerUp, mapButton);
    ASSERT_TRUE(manager->cameraForMap->activeInHierarchy());
    game->Run("seconds 1.1");

    engine::Transform& camera = manager->cameraForMap->transform();
    // Read after the wait, so that a move of the camera while the map opens is not taken for
    // panning.
    const float x = camera.position().x;
    const glm::vec2 right = ScreenCenterOf("Gameplay/#4/MapCanvas/ButtonMoveRight");
    Pointer(&engine::Input::PointerDown, right);
    EXPECT_TRUE(manager->isMoveMapXRight);
    game->Run("frames 30");
    Pointer(&engine::Input::PointerUp, right);
    EXPECT_FALSE(manager->isMoveMapXRight);
    // Half a second at that speed makes 75 units; asking for 50 leaves some room.
    EXPECT_GT(camera.position().x, x + 50) << "held for half a second at 150 units a second";
    const float after = camera.position().x;
    game->Run("frames 10");
    EXPECT_EQ(camera.position().x, after);
}

TEST_F(GameplayInterface, AnOpenPanelsDimmerTakesPressesOutsideItsBodyAndItsCloseButtonWorks) {
    manager->settingPopup->SetActive(true);
    game->Run("seconds 1");

    Pointer(&engine::Input::PointerDown, {400, 400});  // in the joystick's zone, outside the panel
    // The dimmer stops the press but is no button, so nothing is recorded as pressed and the
    // joystick stays free.
    EXPECT_EQ(events->PressedObject(0), nullptr);
    EXPECT_FALSE(manager->backgroundJoystick->activeSelf());
    Pointer(&engine::Input::PointerUp, {400, 400});

    const glm::vec2 close = ScreenCenterOf("Gameplay/Canvas/SettingPopup/Panel/ButtonClose");
    Pointer(&engine::Input::PointerDown, close);
    Pointer(&engine::Input::PointerUp, close);
    game->Run("frames 3");
    EXPECT_FALSE(manager->settingPopup->activeSelf());

    // The same point as before, so only the panel's absence can explain the different result.
    Pointer(&engine::Input::PointerDown, {400, 400});
    EXPECT_TRUE(manager->backgroundJoystick->activeSelf()) << "with the panel gone the joystick is reachable";
}

}  // namespace
