// Escape in the real game, headless: it closes the panel on top as its close button would (so what
// the button binds runs too), an opened drop-down list before its panel, leaves an ad card's Escape
// to the card, and does nothing harmful with no panel open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/ui/dropdown.h"
#include "support/headless_game.h"
#include "ui/top_panel_control.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

class Escape : public ::testing::Test {
protected:
    void Start(app::Options::Ads ads = app::Options::Ads::Automatic) {
        game = std::make_unique<HeadlessGame>(dir.path(), 1, ads);
        game->RunToWorld();
    }
    engine::Engine& E() { return game->engine(); }
    void PressEscape() {
        game->Run("key down Escape");
        game->Run("frames 1");
        game->Run("key up Escape");
        game->Run("frames 3");
    }
    bool Shown(const std::string& path) { return E().FindByPath(path)->activeInHierarchy(); }
    void Open(const std::string& show) {
        game->Run("call GameManager." + show);
        game->Run("seconds 1");
    }

    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(Escape, ClosesEachPanelAsItsCloseButtonWould) {
    Start();
    struct Case {
        const char* show;
        const char* panel;
    };
    const Case cases[] = {
        {"ShowSettingPopup", "Gameplay/Canvas/SettingPopup"},
        {"ShowShopPopup", "Gameplay/Canvas/ShopPopup"},
        {"ShowNPCPopup", "Gameplay/Canvas/NPCPopup"},
        {"ShowCharacterPopup", "Gameplay/Canvas/CharacterPopup"},
    };
    for (const Case& c : cases) {
        Open(c.show);
        ASSERT_TRUE(Shown(c.panel)) << c.panel;
        PressEscape();
        EXPECT_FALSE(Shown(c.panel)) << c.panel;
    }
}

TEST_F(Escape, RunsWhatTheCloseButtonBinds) {
    Start();
    // A trainer's stop: the player faces the trainer until the trainer's panel is closed.
    game::GameManager::Instance->player->isFaceToNPC = true;
    Open("ShowNPCPopup");
    PressEscape();
    EXPECT_FALSE(Shown("Gameplay/Canvas/NPCPopup"));
    EXPECT_FALSE(game::GameManager::Instance->player->isFaceToNPC) << "GameManager.CloseNPCPopup ran";
}

TEST_F(Escape, ClosesOnlyThePanelOnTop) {
    Start();
    Open("ShowShopPopup");
    game->Run("call GameManager.ShowComingSoonPopup");
    game->Run("seconds 1");
    ASSERT_TRUE(Shown("Gameplay/Canvas/NotificationText"));
    PressEscape();
    EXPECT_FALSE(Shown("Gameplay/Canvas/NotificationText"));
    EXPECT_TRUE(Shown("Gameplay/Canvas/ShopPopup")) << "the panel under it stays";
    PressEscape();
    EXPECT_FALSE(Shown("Gameplay/Canvas/ShopPopup"));
}

TEST_F(Escape, ClosesAnOpenedListBeforeItsPanel) {
    Start();
    Open("ShowSettingPopup");
    auto* list = E().FindByPath("Gameplay/Canvas/SettingPopup/Panel/ResolutionRow/ResolutionDropdown")
                     ->GetComponent<engine::Dropdown>();
    list->Show();
    ASSERT_TRUE(list->isExpanded());
    PressEscape();
    EXPECT_FALSE(list->isExpanded());
    EXPECT_TRUE(Shown("Gameplay/Canvas/SettingPopup"));
    PressEscape();
    EXPECT_FALSE(Shown("Gameplay/Canvas/SettingPopup"));
}

TEST_F(Escape, WithNoPanelOpenDoesNothing) {
    Start();
    const auto gold = game->Run("pref get Gold").Get("value").AsInt();
    PressEscape();
    PressEscape();
    EXPECT_EQ(E().FindObjectOfType<game::TopPanelControl>()->TopPanel(), nullptr) << "none opened";
    EXPECT_EQ(game->Run("pref get Gold").Get("value").AsInt(), gold);
    EXPECT_EQ(game->Run("scene").Get("scenes").Size(), 2u);
    EXPECT_TRUE(game->Run("log errors").Get("log").AsArray().empty());
}

TEST_F(Escape, ThatClosesAnAdCardLeavesThePanelUnderItOpen) {
    Start(app::Options::Ads::Offline);
    Open("ShowSettingPopup");
    // The offline network loads its ad, then the heal button shows it over the panel.
    game->Run("seconds 3");
    game->Run("call GameManager.WatchAdToFullHP");
    game->Run("frames 3");
    ASSERT_FALSE(game->Run("ad").Get("card").IsNull()) << "the ad card is up";
    PressEscape();
    EXPECT_TRUE(game->Run("ad").Get("card").IsNull()) << "Escape closed the card";
    EXPECT_TRUE(Shown("Gameplay/Canvas/SettingPopup")) << "and only the card";
}

}  // namespace
