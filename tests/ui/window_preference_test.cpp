// The window's size and full screen across restarts of the real game, headless: what was chosen
// comes back at the next start, and a stored size that cannot be a window on the display is
// replaced by the default one (and said so in the log).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

class WindowKept : public ::testing::Test {
protected:
    // One run of the game on the test's data directory; `before` writes the store first, as an
    // earlier run would have.
    void Start(const std::function<void(engine::PreferenceStore&)>& before = {}) {
        game.reset();
        game = std::make_unique<HeadlessGame>(dir.path());
        if (before) before(game->prefs());
        game->RunToWorld();
    }
    engine::RenderSettings& Render() { return game->engine().renderSettings(); }
    engine::PreferenceStore& Prefs() { return game->prefs(); }

    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(WindowKept, TheFirstRunOpensTheDefaultWindowAndStoresIt) {
    Start();
    EXPECT_EQ(Render().window.width, 540);
    EXPECT_EQ(Render().window.height, 960);
    EXPECT_FALSE(Render().fullscreen);
    EXPECT_EQ(Prefs().ReadInt("WindowWidth"), 540);
    EXPECT_EQ(Prefs().ReadInt("WindowHeight"), 960);
    EXPECT_EQ(Prefs().ReadText("WindowFullScreen"), "");
    EXPECT_EQ(game->Run("log").Get("log").Dump().find("does not fit the display"), std::string::npos)
        << "nothing stored is nothing to complain of";
}

TEST_F(WindowKept, TheSizeAndFullScreenComeBackAtTheNextStart) {
    Start();
    // As the player leaves it: a bigger window, then full screen (F11).
    Render().window = {720, 1280};
    game->Run("frames 1");
    Render().fullscreen = true;
    game->Run("frames 1");
    EXPECT_EQ(Prefs().ReadInt("WindowWidth"), 720);
    EXPECT_EQ(Prefs().ReadInt("WindowHeight"), 1280);
    EXPECT_EQ(Prefs().ReadText("WindowFullScreen"), "OK");

    Start();
    EXPECT_EQ(Render().window.width, 720);
    EXPECT_EQ(Render().window.height, 1280);
    EXPECT_TRUE(Render().fullscreen);

    // Back out of full screen, and that comes back too.
    Render().fullscreen = false;
    game->Run("frames 1");
    Start();
    EXPECT_FALSE(Render().fullscreen);
    EXPECT_EQ(Render().window.width, 720);
}

TEST_F(WindowKept, AStoredSizeThatCannotBeAWindowOnTheDisplayFallsBackToTheDefault) {
    struct Case {
        int width, height;
    };
    // The headless display is 1080 x 1920.
    const Case cases[] = {{0, 960},     {540, 0},     {-540, 960},        {540, -960},
                          {1081, 1920}, {1080, 1921}, {INT_MAX, INT_MAX}, {INT_MIN, 960}};
    for (const Case& c : cases) {
        Start([&](engine::PreferenceStore& store) {
            store.WriteInt("WindowWidth", c.width);
            store.WriteInt("WindowHeight", c.height);
            store.WriteText("WindowFullScreen", "OK");
        });
        EXPECT_EQ(Render().window.width, 540) << c.width << "x" << c.height;
        EXPECT_EQ(Render().window.height, 960) << c.width << "x" << c.height;
        EXPECT_TRUE(Render().fullscreen) << "the full screen choice stands on its own";
        EXPECT_EQ(Prefs().ReadInt("WindowWidth"), 540) << "the default is written back";
        EXPECT_EQ(Prefs().ReadInt("WindowHeight"), 960);
        EXPECT_NE(game->Run("log").Get("log").Dump().find("does not fit the display"), std::string::npos)
            << c.width << "x" << c.height;
    }
}

TEST_F(WindowKept, ASizeAsLargeAsTheDisplayIsAWindow) {
    Start([](engine::PreferenceStore& store) {
        store.WriteInt("WindowWidth", 1080);
        store.WriteInt("WindowHeight", 1920);
    });
    EXPECT_EQ(Render().window.width, 1080);
    EXPECT_EQ(Render().window.height, 1920);
}

TEST_F(WindowKept, OnADisplayTooSmallForTheDefaultTheLargestWindowThatFitsOpens) {
    // A laptop's 1366 x 768: 540 x 960 is taller than the screen.
    game = std::make_unique<HeadlessGame>(dir.path());
    Render().display = {1366, 768};
    Prefs().WriteInt("WindowWidth", 540);
    Prefs().WriteInt("WindowHeight", 960);
    game->RunToWorld();
    EXPECT_EQ(Render().window.width, 360);
    EXPECT_EQ(Render().window.height, 640);
    EXPECT_EQ(Prefs().ReadInt("WindowHeight"), 640);
}

}  // namespace
