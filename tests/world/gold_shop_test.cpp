// The gold shop as the player uses it: the shop button opens the panel, each pack's button pays its
// price in gems for its gold and says so in the notice, and a pack the gems do not reach does
// nothing at all.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

const std::string kShop = "Gameplay/Canvas/ShopPopup";

// A pack's price in gems and its gold; its row in the panel is "Pack" followed by the gold.
struct PackCase {
    int price;
    int gold;
};

class GoldPacks : public ::testing::TestWithParam<PackCase> {
protected:
    GoldPacks() : game(dir.path()) { game.RunToWorld(); }

    void OpenShop() {
        ASSERT_TRUE(game.Run("click Gameplay/Canvas/SideButtons/ButtonShop").Get("clicked").AsBool());
        game.Run("seconds 1");
        ASSERT_TRUE(game.Run("get " + kShop).Get("activeInHierarchy").AsBool());
    }
    bool ClickBuy(const PackCase& c) {
        return game.Run("click " + kShop + "/Panel/Pack" + std::to_string(c.gold) + "/ButtonBuy")
            .Get("clicked")
            .AsBool();
    }
    std::string Text(const std::string& path) { return game.Run("get " + path).Get("text").AsString(); }

    TempDir dir;
    HeadlessGame game;
};

TEST_P(GoldPacks, ThePriceInGemsBuysThePacksGoldAndSaysSo) {
    const PackCase c = GetParam();
    OpenShop();
    game.Run("pref set int Gem " + std::to_string(c.price));
    game.Run("pref set int Gold 1000");
    EXPECT_TRUE(ClickBuy(c));
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 0);
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 1000 + c.gold);
    EXPECT_EQ(Text("Gameplay/Canvas/TopBar/GemPanel/GemText"), "0") << "the gem count shows what is left";
    EXPECT_EQ(Text("Gameplay/Canvas/TopBar/GoldPanel/GoldText"), std::to_string(1000 + c.gold));
    EXPECT_EQ(Text("Gameplay/Canvas/GoldReceive/GoldReceiveElement/Amount"), std::to_string(c.gold));
    EXPECT_EQ(game.Run("get Gameplay/Canvas/GemReceive").Get("children").Size(), 0u)
        << "the gems are paid without a notice";
    EXPECT_TRUE(game.Run("get Gameplay/Canvas/NotificationText").Get("active").AsBool());
    EXPECT_EQ(Text("Gameplay/Canvas/NotificationText/Panel/Title"), "SUCCESFULLY PURCHASED");
    EXPECT_EQ(Text("Gameplay/Canvas/NotificationText/Panel/Content"),
              "\"" + std::to_string(c.gold) + " GOLDS\"");
}

TEST_P(GoldPacks, OneGemShortOfThePriceChangesNothing) {
    const PackCase c = GetParam();
    OpenShop();
    game.Run("pref set int Gem " + std::to_string(c.price - 1));
    game.Run("pref set int Gold 1000");
    ClickBuy(c);
    EXPECT_EQ(game.prefs().ReadInt("Gem"), c.price - 1);
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 1000);
    EXPECT_FALSE(game.Run("get Gameplay/Canvas/NotificationText").Get("active").AsBool(true));
    EXPECT_EQ(game.Run("get Gameplay/Canvas/GoldReceive").Get("children").Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryPack, GoldPacks,
                         ::testing::Values(PackCase{10, 2000}, PackCase{50, 10000}, PackCase{100, 20000},
                                           PackCase{200, 40000}, PackCase{500, 100000}));

TEST(GoldShop, AFreshProfilesTenGemsBuyTheFirstPackByTheRunnersCall) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    ASSERT_EQ(game.prefs().ReadInt("Gem"), 10);
    game.Run("call GameManager.BuyGold2000");
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 0);
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 3000);
    // A second pack with nothing left: nothing.
    game.Run("call GameManager.BuyGold2000");
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 0);
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 3000);
}

}  // namespace
