// The game's real window (off-screen driver) and the player's window choices: F11 toggles full
// screen and the store follows, a choice in the settings panel's resolution list resizes the window,
// and the next start opens the window as it was left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/window/event_injection.h"
#include "platform/window/window_service.h"
#include "support/headless_game.h"
#include "support/offscreen_window.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

class GameWindow : public ::testing::Test {
protected:
    // One run of the game in a window on the test's data directory; `before` writes the store first,
    // as an earlier run would have.
    void Start(const std::function<void(engine::PreferenceStore&)>& before = {}) {
        window.reset();
        game.reset();
        game = std::make_unique<HeadlessGame>(dir.path());
        if (before) before(game->prefs());
        std::string error;
        window = testing_support::OpenOffscreenWindow(game->engine(), error);
        SKIP_WITHOUT_GRAPHICS(window, error);
        game->RunToWorld();
        game->Run("frames 2");
    }
    void TearDown() override {
        window.reset();
        game.reset();
    }
    void PressF11() {
        ASSERT_TRUE(engine::injected::Key(engine::Key::F11, true));
        game->Run("frames 1");
        ASSERT_TRUE(engine::injected::Key(engine::Key::F11, false));
        game->Run("frames 2");
    }
    engine::Screen Screen() { return game->engine().screen(); }

    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<engine::WindowService> window;
};

TEST_F(GameWindow, F11TogglesFullScreenAndTheStoreFollows) {
    Start();
    ASSERT_FALSE(window->fullscreen());
    PressF11();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(game->engine().renderSettings().fullscreen);
    EXPECT_EQ(game->prefs().ReadText("WindowFullScreen"), "OK");

    // The next start opens full screen.
    Start();
    EXPECT_TRUE(window->fullscreen());
    PressF11();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(game->prefs().ReadText("WindowFullScreen"), "");
}

TEST_F(GameWindow, TheResolutionListResizesTheWindowAndTheNextStartKeepsIt) {
    // A window left at a size of the player's own (dragged, not from the list) opens at that size.
    Start([](engine::PreferenceStore& store) {
        store.WriteInt("WindowWidth", 300);
        store.WriteInt("WindowHeight", 500);
    });
    EXPECT_EQ(Screen().width, 300);
    EXPECT_EQ(Screen().height, 500);
    game->Run("call GameManager.ShowSettingPopup");
    game->Run("seconds 1");
    auto* list = game->engine()
                     .FindByPath("Gameplay/Canvas/SettingPopup/Panel/ResolutionRow/ResolutionDropdown")
                     ->GetComponent<engine::Dropdown>();
    ASSERT_EQ(list->options.front(), "360 x 640") << "the smallest window fits every display";
    ASSERT_EQ(list->options.back(), "FULL SCREEN");
    const int fullScreen = static_cast<int>(list->options.size()) - 1;
    ASSERT_TRUE(engine::ClickObject(list->gameObject()));
    ASSERT_TRUE(engine::ClickObject(*list->item(fullScreen)));
    game->Run("frames 3");
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(game->prefs().ReadText("WindowFullScreen"), "OK");

    // Out of full screen, into the smallest window.
    ASSERT_TRUE(engine::ClickObject(list->gameObject()));
    ASSERT_TRUE(engine::ClickObject(*list->item(0)));
    game->Run("frames 3");
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(game->prefs().ReadText("WindowFullScreen"), "");
    EXPECT_EQ(Screen().width, 360);
    EXPECT_EQ(Screen().height, 640);
    EXPECT_EQ(game->prefs().ReadInt("WindowWidth"), 360);
    EXPECT_EQ(game->prefs().ReadInt("WindowHeight"), 640);

    Start();
    EXPECT_EQ(Screen().width, 360);
    EXPECT_EQ(Screen().height, 640);
}

}  // namespace
