// A gamepad in the real game, headless: a virtual pad plugged in through SDL's game controller
// interface walks the character with its left stick (beyond the dead zone only), closes the top
// panel with B, moves a focus through the panel's buttons with the shoulders, marks it, and clicks
// it with A.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/layout.h"
#include "platform/window/gamepad_service.h"
#include "platform/window/virtual_gamepad.h"
#include "support/headless_game.h"
#include "ui/top_panel_control.h"
#include "world/game_manager.h"

namespace {

using engine::GamepadButton;
using testing_support::HeadlessGame;
using testing_support::TempDir;

// Plays the real game through a simulated pad and checks what a player would see. SetUp loads the
// world first, then starts the pad service on its engine, and only then plugs the pad in. After
// that a test changes the stick or the buttons, lets the game run some frames, and reads the
// result from the joystick, the panel control or the scene. The frames matter, since the game
// reacts to the pad as it runs. The panel tests begin with OpenSettings, because the buttons do
// nothing while no panel is open.
constexpr const char* kSettings = "Gameplay/Canvas/SettingPopup";

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(dir.path());
        game->RunToWorld();
        std::string error;
        pads = engine::GamepadService::Create(E(), &error);
        ASSERT_NE(pads, nullptr) << error;
        ASSERT_TRUE(pad.Plug(&error)) << error;
        Frames(2);
        ASSERT_EQ(pads->connected(), 1);
    }
    // GoogleTest calls this even when SetUp failed, so pads may still be null here. In the
    // unplugging test this is the pad's second Unplug.
    void TearDown() override {
        pad.Unplug();
        pads.reset();
    }
    engine::Engine& E() { return game->engine(); }
    void Frames(int n) { game->Run("frames " + std::to_string(n)); }
    // Down and up get a frame each, so two Taps in a row count as two presses and not as one
    // button held.
    void Tap(GamepadButton b) {
        pad.SetButton(b, true);
        Frames(1);
        pad.SetButton(b, false);
        Frames(1);
    }
    engine::DynamicJoystick& Joystick() {
        return *E().FindByPath("Gameplay/Canvas/Joystick")->GetComponent<engine::DynamicJoystick>();
    }
    bool Shown(const std::string& path) { return E().FindByPath(path)->activeInHierarchy(); }
    game::TopPanelControl& Control() { return *E().FindObjectOfType<game::TopPanelControl>(); }
    // A failed ASSERT leaves only this helper, and the calling test would go on with no panel
    // open.
    void OpenSettings() {
        game->Run("call GameManager.ShowSettingPopup");
        game->Run("seconds 1");
        ASSERT_TRUE(Shown(kSettings));
    }

    // Members are destroyed from the last to the first: pads goes before the game whose engine it
    // was made on, and the game before the folder it was given.
    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<engine::GamepadService> pads;
    engine::injected::VirtualGamepad pad;
};

TEST_F(Gamepad, TheLeftStickHoldsTheJoystickBeyondTheDeadZoneOnly) {
    struct Case {
        glm::vec2 stick;
        bool held;
        // Expected as (length - 0.2) / 0.8 along the stick's direction. For {0.3, 0.4} the length
        // is 0.5, which gives 0.375, and the direction {0.6, 0.8} turns that into {0.225, 0.3}.
        // {0.1, 0.1} has length 0.14 and stays inside the zone.
        glm::vec2 value;  // the joystick's reading
    };
    // Dead zone 0.2 (the scene's): the length counts from the zone's edge, the direction stays.
    const Case cases[] = {
        {{0.1f, 0.1f}, false, {0.0f, 0.0f}},  {{0.0f, -0.19f}, false, {0.0f, 0.0f}},
        {{0.6f, 0.0f}, true, {0.5f, 0.0f}},   {{0.0f, -1.0f}, true, {0.0f, -1.0f}},
        {{-0.6f, 0.8f}, true, {-0.6f, 0.8f}}, {{0.3f, 0.4f}, true, {0.225f, 0.3f}},
    };
    for (const Case& c : cases) {
        pad.SetStick(c.stick);
        Frames(2);
        EXPECT_EQ(Joystick().isHeld(), c.held) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(Joystick().Horizontal(), c.value.x, 0.01f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(Joystick().Vertical(), c.value.y, 0.01f) << c.stick.x << "," << c.stick.y;
    }
}

TEST_F(Gamepad, TheStickWalksTheCharacterAndLetsGoWhenItRests) {
    const auto before = game->Run("player").Get("position");
    pad.SetStick({0.7f, 0.7f});
    game->Run("seconds 1.5");
    EXPECT_TRUE(Shown("Gameplay/Canvas/Joystick/Background")) << "held as a finger holds it";
    const auto during = game->Run("player").Get("position");
    // Indices 0 and 2 are x and z, so only the way along the ground counts, not a change of
    // height.
    const double moved =
        std::hypot(during[0].AsDouble() - before[0].AsDouble(), during[2].AsDouble() - before[2].AsDouble());
    EXPECT_GT(moved, 1.0);

    pad.SetStick({0.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(Joystick().isHeld());
    EXPECT_FALSE(Shown("Gameplay/Canvas/Joystick/Background"));
}

TEST_F(Gamepad, UnpluggingThePadLetsTheJoystickGo) {
    pad.SetStick({0.7f, 0.7f});
    Frames(2);
    ASSERT_TRUE(Joystick().isHeld());
    // The stick is still pushed at this moment and nothing sets it back, so the zero reading below
    // has to come from the unplugging itself.
    pad.Unplug();
    Frames(2);
    EXPECT_EQ(pads->connected(), 0);
    EXPECT_EQ(E().input().gamepadStick(), glm::vec2(0.0f));
    EXPECT_FALSE(Joystick().isHeld());
}

TEST_F(Gamepad, BClosesTheTopPanel) {
    OpenSettings();
    Tap(GamepadButton::B);
    Frames(3);
    EXPECT_FALSE(Shown(kSettings));
}

TEST_F(Gamepad, TheShouldersMoveTheFocusRoundThePanelsButtonsAndTheMarkFramesIt) {
    OpenSettings();
    const auto buttons = Control().PanelButtons();
    // With only two buttons the last would also be buttons[1], and going round could not be told
    // from a plain step.
    ASSERT_GE(buttons.size(), 3u);
    EXPECT_EQ(Control().FocusedButton(), nullptr);
    EXPECT_FALSE(Shown("Gameplay/Canvas/FocusMark")) << "nothing focused yet";

    Tap(GamepadButton::RightShoulder);
    EXPECT_EQ(Control().FocusedButton(), buttons[0]);
    Tap(GamepadButton::RightShoulder);
    EXPECT_EQ(Control().FocusedButton(), buttons[1]);
    Tap(GamepadButton::LeftShoulder);
    Tap(GamepadButton::LeftShoulder);
    EXPECT_EQ(Control().FocusedButton(), buttons.back()) << "round from the first to the last";
    Tap(GamepadButton::RightShoulder);
    EXPECT_EQ(Control().FocusedButton(), buttons[0]) << "and from the last to the first";

    // The mark lies around the focused button, on top of the panel.
    ASSERT_TRUE(Shown("Gameplay/Canvas/FocusMark"));
    const glm::vec2 canvas = engine::CanvasSize(glm::vec2(E().screen().width, E().screen().height));
    const auto button = engine::ComputeLayout(buttons[0]->gameObject(), canvas);
    const auto mark = engine::ComputeLayout(*E().FindByPath("Gameplay/Canvas/FocusMark"), canvas);
    EXPECT_NEAR(mark.CanvasCenter().x, button.CanvasCenter().x, 1.0f);
    EXPECT_NEAR(mark.CanvasCenter().y, button.CanvasCenter().y, 1.0f);
    // Two opposite corners of the button, each drawn in by one unit so that a mark off by less
    // than that still passes.
    EXPECT_TRUE(mark.Contains(button.CanvasPoint(button.localMin + glm::vec2(1.0f))));
    EXPECT_TRUE(mark.Contains(button.CanvasPoint(button.localMax - glm::vec2(1.0f))));
}

TEST_F(Gamepad, AClicksTheFocusedButton) {
    OpenSettings();
    // Starts from another level, so the 3 read at the end can only come from the click.
    game->Run("pref set int Quality 1");
    const auto buttons = Control().PanelButtons();
    // The shoulders go to the quality button of level 3, and A chooses it.
    const auto* quality3 = E().FindByPath(std::string(kSettings) + "/Panel/QualityButtons/Quality3");
    ASSERT_NE(quality3, nullptr);
    std::size_t steps = 0;
    while (steps < buttons.size() && &buttons[steps]->gameObject() != quality3) ++steps;
    ASSERT_LT(steps, buttons.size());
    // The first press focuses index 0, so index steps takes steps + 1 presses: a button at index 4
    // needs five.
    for (std::size_t i = 0; i <= steps; ++i) Tap(GamepadButton::RightShoulder);
    ASSERT_EQ(&Control().FocusedButton()->gameObject(), quality3);
    Tap(GamepadButton::A);
    EXPECT_EQ(game->Run("pref get Quality").Get("value").AsInt(), 3);
    EXPECT_TRUE(Shown(kSettings)) << "the panel stays open";
}

TEST_F(Gamepad, AWithNothingFocusedClicksThePanelsFirstButton) {
    OpenSettings();
    const auto buttons = Control().PanelButtons();
    ASSERT_FALSE(buttons.empty());
    // The settings panel's first button is its close button.
    ASSERT_EQ(buttons.front()->gameObject().name(), "ButtonClose");
    Tap(GamepadButton::A);
    Frames(3);
    EXPECT_FALSE(Shown(kSettings));
}

TEST_F(Gamepad, TheButtonsDoNothingWithNoPanelOpen) {
    ASSERT_EQ(Control().TopPanel(), nullptr);
    // Gold is compared afterwards to show that no press reached something that spends or earns it.
    const auto gold = game->Run("pref get Gold").Get("value").AsInt();
    for (const GamepadButton b :
         {GamepadButton::A, GamepadButton::B, GamepadButton::LeftShoulder, GamepadButton::RightShoulder}) {
        Tap(b);
    }
    Frames(3);
    EXPECT_EQ(Control().TopPanel(), nullptr);
    EXPECT_FALSE(Shown("Gameplay/Canvas/FocusMark"));
    EXPECT_EQ(game->Run("pref get Gold").Get("value").AsInt(), gold);
    EXPECT_TRUE(game->Run("log errors").Get("log").AsArray().empty());
}

}  // namespace
