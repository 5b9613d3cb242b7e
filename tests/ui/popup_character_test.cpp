// The character shop in the real game: opened from the HUD on the current character, browsed with
// wrap-around, owned characters walked as the moment they show, the others bought for 10 gems or
// through an ad, and the 3D preview showing the one in view.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

const std::string kPanel = "Gameplay/Canvas/CharacterPopup";
const std::string kBody = kPanel + "/Panel";
const std::string kPreview = "Gameplay/CharacterPreview";

class CharacterShop : public ::testing::Test {
protected:
    CharacterShop() : game(dir.path()) { game.RunToWorld(); }

    void Open() {
        ASSERT_TRUE(Click("Gameplay/Canvas/SideButtons/ButtonCharacter"));
        game.Run("seconds 1");
        ASSERT_TRUE(Shown(kPanel));
    }
    void Own(int id) { game.Run("pref set text IsOwnedCharacter" + std::to_string(id) + " OK"); }
    void SetGems(int gems) { game.Run("pref set int Gem " + std::to_string(gems)); }
    bool Click(const std::string& path) { return game.Run("click " + path).Get("clicked").AsBool(); }
    bool Shown(const std::string& path) { return game.Run("get " + path).Get("activeInHierarchy").AsBool(); }
    bool Active(const std::string& path) { return game.Run("get " + path).Get("active").AsBool(); }
    std::string Text(const std::string& path) { return game.Run("get " + path).Get("text").AsString(); }
    engine::Json Field(const std::string& path, const std::string& type, const std::string& field) {
        return game.Run("inspect " + path).Get("components").Get(type).Get(field);
    }
    int Shown() { return static_cast<int>(Field(kPanel, "PopupCharacter", "idCharacter").AsInt(-1)); }
    int Current() { return game.prefs().ReadInt("CurrentIDCharacter"); }

    // The one preview among the 22 that is visible, or -1 when none or more than one is.
    int VisiblePreview() {
        int visible = -1;
        for (int id = 0; id < 22; ++id) {
            if (!Active(kPreview + "/Models/Character" + std::to_string(id))) continue;
            if (visible != -1) return -1;
            visible = id;
        }
        return visible;
    }
    // The one of the player's 22 models that is shown, or -1 when none or more than one is.
    int PlayerModel() {
        int shown = -1;
        for (int id = 0; id < 22; ++id) {
            if (!Active("Gameplay/Player/Character" + std::to_string(id))) continue;
            if (shown != -1) return -1;
            shown = id;
        }
        return shown;
    }
    // Clicks the next (or previous) button until character `id` shows.
    void BrowseTo(int id, const char* button = "ButtonNext") {
        for (int k = 0; k < 22 && Shown() != id; ++k) ASSERT_TRUE(Click(kBody + "/" + button));
        ASSERT_EQ(Shown(), id);
    }

    TempDir dir;
    HeadlessGame game;
};

TEST_F(CharacterShop, AFreshProfileOpensOnCharacterZeroOwnedAndCurrentWithItsPreviewDrawn) {
    ASSERT_FALSE(Active(kPreview + "/Camera")) << "the preview costs nothing while the panel is closed";
    Open();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Current(), 0);
    EXPECT_TRUE(Shown(kBody + "/Owned"));
    EXPECT_FALSE(Shown(kBody + "/BuyArea"));
    EXPECT_EQ(VisiblePreview(), 0);
    EXPECT_EQ(Text(kBody + "/Number"), "1 / 22");
    EXPECT_TRUE(Active(kPreview + "/Camera"));
    EXPECT_EQ(PlayerModel(), 0);
    ASSERT_TRUE(Click(kBody + "/ButtonClose"));
    game.Run("frames 3");
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_FALSE(Active(kPreview + "/Camera"));
}

TEST_F(CharacterShop, BrowsingWrapsFromTheFirstToTheLastAndBack) {
    Open();
    ASSERT_TRUE(Click(kBody + "/ButtonPrevious"));
    EXPECT_EQ(Shown(), 21);
    EXPECT_EQ(VisiblePreview(), 21);
    EXPECT_EQ(Text(kBody + "/Number"), "22 / 22");
    ASSERT_TRUE(Click(kBody + "/ButtonNext"));
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(VisiblePreview(), 0);
    ASSERT_TRUE(Click(kBody + "/ButtonNext"));
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Current(), 0) << "a character not owned does not become current";
    EXPECT_TRUE(Shown(kBody + "/BuyArea"));
    EXPECT_FALSE(Shown(kBody + "/Owned"));
}

TEST_F(CharacterShop, ShowingAnOwnedCharacterMakesItCurrentAndThePlayerWalksAsItAtOnce) {
    Own(5);
    Open();
    BrowseTo(5);
    EXPECT_EQ(Current(), 5);
    EXPECT_EQ(PlayerModel(), 5);
    BrowseTo(6);
    EXPECT_EQ(Current(), 5) << "passing on to one not owned keeps the last owned one";
    EXPECT_EQ(PlayerModel(), 5);
    // Reopening starts on the current character.
    ASSERT_TRUE(Click(kBody + "/ButtonClose"));
    game.Run("frames 3");
    Open();
    EXPECT_EQ(Shown(), 5);
}

TEST_F(CharacterShop, ExactlyTenGemsBuyACharacterLeaveNoneAndMakeItCurrent) {
    SetGems(10);
    Open();
    BrowseTo(3);
    ASSERT_TRUE(Field(kBody + "/BuyArea/ButtonGem", "Button", "interactable").AsBool());
    ASSERT_TRUE(Click(kBody + "/BuyArea/ButtonGem"));
    EXPECT_EQ(game.prefs().ReadText("IsOwnedCharacter3"), "OK");
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 0);
    EXPECT_EQ(Text("Gameplay/Canvas/GemReceive/GemReceiveElement/Amount"), "-10");
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(PlayerModel(), 3);
    EXPECT_TRUE(Shown(kBody + "/Owned"));
    EXPECT_FALSE(Shown(kBody + "/BuyArea"));
    // With no gems left the next one cannot be bought.
    BrowseTo(4);
    EXPECT_FALSE(Field(kBody + "/BuyArea/ButtonGem", "Button", "interactable").AsBool(true));
}

TEST_F(CharacterShop, NineGemsBuyNothing) {
    SetGems(9);
    Open();
    BrowseTo(2);
    EXPECT_FALSE(Field(kBody + "/BuyArea/ButtonGem", "Button", "interactable").AsBool(true));
    EXPECT_FALSE(Click(kBody + "/BuyArea/ButtonGem"));
    game.Run("call PopupCharacter.BuyCharacter 2");
    EXPECT_EQ(game.prefs().ReadText("IsOwnedCharacter2"), "");
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 9);
    EXPECT_EQ(Current(), 0);
}

TEST_F(CharacterShop, ACharacterBoughtByAdCostsNoGemsAndBecomesCurrent) {
    SetGems(10);
    game.Run("ad load");
    Open();
    BrowseTo(7);
    ASSERT_TRUE(Click(kBody + "/BuyArea/ButtonAd"));
    EXPECT_EQ(game.prefs().ReadInt("IDCharacterForAD"), 7);
    EXPECT_EQ(game.prefs().ReadInt("VideoAdRewarded"), 4);
    EXPECT_TRUE(Field(kPanel, "PopupCharacter", "isForAdReward").AsBool());
    EXPECT_EQ(game.prefs().ReadText("IsOwnedCharacter7"), "") << "nothing is granted before the reward";
    // The viewer watches to the end; the manager pays out a second later, on the character panel.
    game.Run("ad open");
    game.Run("ad reward");
    game.Run("seconds 1.1");
    game.Run("ad close");
    EXPECT_EQ(game.prefs().ReadText("IsOwnedCharacter7"), "OK");
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 10);
    EXPECT_EQ(Current(), 7);
    EXPECT_EQ(PlayerModel(), 7);
    EXPECT_FALSE(Field(kPanel, "PopupCharacter", "isForAdReward").AsBool(true));
}

TEST_F(CharacterShop, AnAdThatNeverPaidOutDoesNotMakeTheGemPriceFree) {
    SetGems(10);
    Open();
    BrowseTo(8);
    ASSERT_TRUE(Click(kBody + "/BuyArea/ButtonAd"));
    // No reward comes; the player pays with gems instead, for this or another character.
    BrowseTo(9);
    ASSERT_TRUE(Click(kBody + "/BuyArea/ButtonGem"));
    EXPECT_EQ(game.prefs().ReadText("IsOwnedCharacter9"), "OK");
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 0);
}

}  // namespace
