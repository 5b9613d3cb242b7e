// The logo screen and the three fades, counted in frames of game time.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/image.h"
#include "support/headless_game.h"
#include "world/background_logo.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

class Transitions : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(dir.path());
        game->RunToWorld();
        manager = game::GameManager::Instance;
        image = manager->bgTranstation.get();
        // Let the start-up fade-in finish first.
        for (int i = 0; i < 120; ++i) Frame();
        ASSERT_FALSE(image->gameObject().activeSelf());
    }
    void Frame(double dt = 0.1) { game->engine().Frame(dt); }
    float Alpha() const { return image->color.a; }
    bool On() const { return image->gameObject().activeSelf(); }

    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
    game::GameManager* manager = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(Transitions, AFadeInStaysBlackHalfASecondClearsOverItsTimeAndSwitchesOffOneFrameLater) {
    manager->StartRoutine(manager->TranstationStartScene(1));
    EXPECT_TRUE(On());
    EXPECT_EQ(Alpha(), 1.0f);
    for (int i = 0; i < 5; ++i) Frame();  // 0.5 s: the wait ends, opaque again, t = 0
    EXPECT_EQ(Alpha(), 1.0f);
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_NEAR(Alpha(), 0.1f, 1e-5);
    Frame();  // 1.5 s: t reaches 1.0
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(On()) << "still on in the frame it became transparent";
    Frame();
    EXPECT_FALSE(On());
}

TEST_F(Transitions, AFadeToBlackSetsItsFlagHalfASecondPlusItsTimePlusOneFrameAfterItsStart) {
    manager->StartRoutine(manager->HandleTranstationEndScene(1));
    EXPECT_EQ(Alpha(), 0.0f);
    int frames = 0;
    while (!manager->isDoneTranstationEndScene && frames < 100) {
        Frame();
        ++frames;
    }
    // The half second ends on frame 5, which darkens already; frame 14 reaches opaque and frame 15
    // (1.5 s after the start, never earlier) sees it and raises the flag.
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(On()) << "the image stays on and opaque";
}

TEST_F(Transitions, AFrameLongerThanTheFadeCompletesItInThatOneFrame) {
    manager->StartRoutine(manager->HandleTranstationEndScene(0.05f));
    for (int i = 0; i < 5; ++i) Frame();  // the first darkening frame: t = 0.1 > 0.05, opaque at once
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(manager->isDoneTranstationEndScene);
    Frame();
    EXPECT_TRUE(manager->isDoneTranstationEndScene);
}

TEST_F(Transitions, NoFadeAdvancesWhileTimeStandsStill) {
    manager->StartRoutine(manager->HandleTranstationEndScene(1));
    game->engine().time().timeScale = 0;
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(manager->isDoneTranstationEndScene);
}

TEST_F(Transitions, ReturnHomeRestartsTimeFadesToBlackAndReloadsTheWorld) {
    game->engine().time().timeScale = 0;
    engine::ObjectRef oldManager(&manager->gameObject());
    EXPECT_EQ(game->Run("call GameManager.ButtonReturnHome").Get("called").AsString(),
              "GameManager.ButtonReturnHome");
    EXPECT_EQ(game->engine().time().timeScale, 1.0f);
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_TRUE(oldManager) << "one second of fading first";
    EXPECT_NEAR(Alpha(), 0.9f, 1e-5);
    Frame();  // alpha reaches exactly 1
    EXPECT_TRUE(oldManager);
    Frame();  // seen opaque: the reload is requested and happens at the end of this frame
    EXPECT_FALSE(oldManager);
    EXPECT_NE(game::GameManager::Instance, nullptr);
}

// Two fades at once would each write the opacity every frame; the newer one must still end.
TEST_F(Transitions, AFadeToBlackBegunDuringTheFadeInStillReachesBlackAndRaisesItsFlag) {
    manager->StartRoutine(manager->TranstationStartScene(1));
    for (int i = 0; i < 8; ++i) Frame();  // half a second black, then clearing
    ASSERT_GT(Alpha(), 0.0f);
    ASSERT_LT(Alpha(), 1.0f);
    manager->StartRoutine(manager->HandleTranstationEndScene(1));
    int frames = 0;
    while (!manager->isDoneTranstationEndScene && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15) << "as long as a fade to black on its own";
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(On());
}

TEST_F(Transitions, ReturnHomeDuringTheFadeInStillReloadsTheWorld) {
    manager->StartRoutine(manager->TranstationStartScene(1));
    for (int i = 0; i < 3; ++i) Frame();  // still in the fade-in's black half second
    engine::ObjectRef oldManager(&manager->gameObject());
    game->Run("call GameManager.ButtonReturnHome");
    for (int i = 0; i < 30 && oldManager; ++i) Frame();
    EXPECT_FALSE(oldManager);
}

TEST(TransitionsOnArrival, TravelStartedAsSoonAsTheWorldIsThereReachesTheIsland) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();  // the start-up fade-in has only begun
    engine::ObjectRef oldManager(&game::GameManager::Instance->gameObject());
    game.Run("call GameManager.MoveToArea 0");
    game.Run("seconds 3");
    EXPECT_FALSE(oldManager) << "the world was reloaded";
    game.Run("seconds 3");
    ASSERT_NE(game::GameManager::Instance, nullptr);
    const engine::Image* image = game::GameManager::Instance->bgTranstation.get();
    EXPECT_FALSE(image->gameObject().activeSelf()) << "and the screen cleared again";
}

TEST(Logo, FadesInTheLogoAndAsksForTheWorldExactlyOnceAfterSixSeconds) {
    engine::Engine e;
    auto& background = e.CreateObject("Background").AddComponent<engine::Image>();
    auto& logoImage = e.CreateObject("Logo").AddComponent<engine::Image>();
    int requests = 0;
    e.RegisterScene("Gameplay", [&](engine::Engine&, engine::Scene&) { ++requests; });
    auto& logo = e.CreateObject("BackgroundLogo").AddComponent<game::BackgroundLogo>();
    logo.background = &background;
    logo.logo = &logoImage;
    e.Frame(0.05);  // t = 0.05
    EXPECT_NEAR(background.color.r, 0.8f, 1e-5) << "white fading to black";
    EXPECT_EQ(logoImage.color.a, 0.0f);
    for (int i = 0; i < 34; ++i) e.Frame(0.05);  // t = 1.75
    EXPECT_NEAR(logoImage.color.a, 1.0f, 1e-4);
    EXPECT_NEAR(background.color.r, 1.0f, 1e-4);
    for (int i = 0; i < 83; ++i) e.Frame(0.05);  // t = 5.9
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(logo.onceTime);
    for (int i = 0; i < 4; ++i) e.Frame(0.05);  // past 6 s, and the frame on which the load happens
    EXPECT_FALSE(logo.onceTime);
    EXPECT_EQ(requests, 1);
    for (int i = 0; i < 20; ++i) e.Frame(0.05);
    EXPECT_EQ(requests, 1);
}

}  // namespace
