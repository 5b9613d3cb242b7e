// The panels' shared motion, counted in physics steps, and the notice panel's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/headless_game.h"
#include "ui/notification_text.h"
#include "ui/popup_ui.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Plays the pop-up's opening and closing one physics step at a time on the notice panel of a
// running headless game, and compares scale, position, dimmer and click sounds with the expected
// values. SetUp starts the game, finds the panel and its parts and lets three steps pass before a
// test begins. The tests drive the motion by activating the panel or calling ClosePopup, then
// advance it with Step. The last test runs a game of its own and checks the notice's texts.
class PopupMotion : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(dir.path());
        game->RunToWorld();
        panel = game->engine().FindByPath("Gameplay/Canvas/NotificationText");
        ASSERT_NE(panel, nullptr);
        popup = panel->GetComponent<game::PopupUI>();
        body = panel->Find("Panel")->GetComponent<engine::RectTransform>();
        dimed = panel->Find("Dimed");
        ASSERT_TRUE(popup != nullptr && body != nullptr && dimed != nullptr);
        // Frames of exactly one physics step from here on.
        for (int i = 0; i < 3; ++i) Step();
    }
    void Step() { game->engine().Frame(0.02); }
    float Scale() const { return body->transform().localScale.x; }
    glm::vec2 Position() const { return body->anchoredPosition; }
    std::size_t Played() const {
        // The cast is unchecked: it relies on the headless engine's audio being a
        // SilentAudioDevice.
        return static_cast<engine::SilentAudioDevice&>(game->engine().audio()).played().size();
    }

    // Declared before the game so that it is destroyed after it: members go in reverse order, and
    // the game works in this directory.
    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
    engine::GameObject* panel = nullptr;
    game::PopupUI* popup = nullptr;
    engine::RectTransform* body = nullptr;
    engine::GameObject* dimed = nullptr;
};

TEST_F(PopupMotion, OpeningChangesThePanelFortyTwoTimesAndEndsOnTheFortyThirdStep) {
    // Switched off first, so that the check below proves the opening turns it on.
    dimed->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(dimed->activeSelf());
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(Position(), glm::vec2(0, -500));
    EXPECT_EQ(body->transform().localScale.z, 1.0f);

    int changes = 0;
    // Each step covers a quarter of the scale still missing and half of the offset: scale 0.25,
    // 0.4375, 0.578 and y -250, -125, -62.5. After step 42 about 0.0000057 of the scale is
    // missing.
    for (int step = 1; step <= 42; ++step) {
        const float before = Scale();
        Step();
        if (Scale() != before) ++changes;
        ASSERT_NEAR(Scale(), 1.0 - std::pow(0.75, step), 1e-5) << "step " << step;
        ASSERT_NEAR(Position().y, -500.0 * std::pow(0.5, step), 1e-3) << "step " << step;
        ASSERT_TRUE(popup->isAnimating()) << "step " << step;
    }
    EXPECT_EQ(changes, 42);
    // The scale rests just short of 1, so the last step is compared with this value and not with
    // 1; a snap to full size would fail.
    const glm::vec3 settled = body->transform().localScale;
    Step();
    EXPECT_FALSE(popup->isAnimating()) << "the sequence ends on the 43rd step";
    EXPECT_EQ(body->transform().localScale, settled) << "without a further change";
    EXPECT_EQ(body->transform().localScale.z, 1.0f);
}

TEST_F(PopupMotion, ClosingWhileOpeningStopsTheOpeningAndHidesThePanelOneStepLater) {
    panel->SetActive(true);
    for (int i = 0; i < 10; ++i) Step();
    const glm::vec2 at = Position();
    const std::size_t played = Played();

    popup->ClosePopup();
    EXPECT_EQ(Played(), played + 1) << "the click";
    EXPECT_FALSE(dimed->activeSelf());
    EXPECT_EQ(Scale(), 0.0f) << "the body vanishes at once";
    // Closing takes a first quarter step towards y = -700 within the call itself. After ten
    // opening steps y is about -0.49, so it lands near -175.4.
    EXPECT_NEAR(Position().y, at.y + (-700 - at.y) * 0.25f, 1e-4);
    EXPECT_TRUE(panel->activeSelf());
    Step();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(popup->isAnimating());

    // The next opening starts afresh.
    panel->SetActive(true);
    EXPECT_EQ(Position(), glm::vec2(0, -500));
    Step();
    EXPECT_FLOAT_EQ(Scale(), 0.25f);
}

TEST_F(PopupMotion, ClosingAHiddenPanelDoesNothingAtAll) {
    const std::size_t played = Played();
    popup->ClosePopup();
    Step();
    EXPECT_EQ(Played(), played);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PopupMotion, WithTheMotionDisabledThePanelKeepsItsLayoutAndClosesAtOnceWithAClick) {
    popup->isDisableAnimation = true;
    // Values unlike both the start pose and the rest pose, so a write by the opening would show.
    body->anchoredPosition = {10, 20};
    body->transform().localScale = glm::vec3(0.9f, 0.8f, 1.0f);
    dimed->SetActive(false);
    panel->SetActive(true);
    Step();
    EXPECT_EQ(Position(), glm::vec2(10, 20));
    EXPECT_EQ(body->transform().localScale, glm::vec3(0.9f, 0.8f, 1.0f));
    EXPECT_FALSE(dimed->activeSelf()) << "the dimmer stays as the scene left it";
    EXPECT_FALSE(popup->isAnimating());

    const std::size_t played = Played();
    popup->ClosePopup();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Played(), played + 1);
}

TEST_F(PopupMotion, TheNoticesOwnButtonClosesItAndAHiddenPanelEndsItsOpening) {
    panel->SetActive(true);
    for (int i = 0; i < 5; ++i) Step();
    panel->SetActive(false);  // hidden directly, as some panels are
    EXPECT_FALSE(popup->isAnimating());
    panel->SetActive(true);
    // Fifty steps are more than the 43 an opening takes, so the panel has settled before the
    // click.
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(Scale(), 1.0f, 1e-5);
    EXPECT_EQ(game->Run("click Gameplay/Canvas/NotificationText/Panel/ButtonClose").Get("clicked").AsBool(),
              true);
    Step();
    EXPECT_FALSE(panel->activeSelf());
}

TEST(NotificationText, ShowsTheTitleAsGivenAndTheContentInQuotes) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    engine::GameObject* panel = game::GameManager::Instance->notificationText.get();
    ASSERT_NE(panel, nullptr);
    auto* notice = panel->GetComponent<game::NotificationText>();
    ASSERT_NE(notice, nullptr);
    notice->SetTitleText("ONLINE MODE");
    notice->SetContentText("COMING SOON!");
    EXPECT_EQ(game.Run("get Gameplay/Canvas/NotificationText/Panel/Title").Get("text").AsString(),
              "ONLINE MODE");
    EXPECT_EQ(game.Run("get Gameplay/Canvas/NotificationText/Panel/Content").Get("text").AsString(),
              "\"COMING SOON!\"");
    // Empty content still gets its quotes, leaving a text of two characters.
    notice->SetContentText("");
    EXPECT_EQ(notice->contentText->text, "\"\"");
}

}  // namespace
