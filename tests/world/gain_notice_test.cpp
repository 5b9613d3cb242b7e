// Gold and gem changes that the player sees: applied, shown with their sign, and gone after 4 s.
#include <gtest/gtest.h>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

TEST(GainNotices, APaymentShowsItsMinusSignAndTheNoticeGoesAfterFourSeconds) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    EXPECT_EQ(game.Run("call GameManager.CreateGoldReceiveElement -300").Get("called").AsString(),
              "GameManager.CreateGoldReceiveElement");
    // The new profile starts with 1000 gold, so a payment of 300 leaves 700, both in the store and
    // on the top bar.
    EXPECT_EQ(game.prefs().ReadInt("Gold"), 700);
    EXPECT_EQ(game.Run("get Gameplay/Canvas/TopBar/GoldPanel/GoldText").Get("text").AsString(), "700");
    const engine::Json notice = game.Run("get Gameplay/Canvas/GoldReceive/GoldReceiveElement/Amount");
    EXPECT_EQ(notice.Get("text").AsString(), "-300");
    EXPECT_FALSE(
        game.Run("get Gameplay/Canvas/GoldReceive/GoldReceiveElement/Double").Get("active").AsBool(true))
        << "no double-reward mark while the double reward does not run";
    // The two waits bracket the notice's life: at 3.9 s it must still be a child of the panel, and
    // at 3.9 + 0.2 = 4.1 s it must be gone.
    game.Run("seconds 3.9");
    EXPECT_EQ(game.Run("get Gameplay/Canvas/GoldReceive").Get("children").Size(), 1u);
    game.Run("seconds 0.2");
    EXPECT_EQ(game.Run("get Gameplay/Canvas/GoldReceive").Get("children").Size(), 0u);
}

TEST(GainNotices, GemsAndTheDoubleRewardMark) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    // Writing the stored text puts the double reward in force without going through the button or
    // an ad.
    game.prefs().WriteText("X2Claim", "OK");
    game.Run("call GameManager.CreateGoldReceiveElement 50");
    EXPECT_TRUE(game.Run("get Gameplay/Canvas/GoldReceive/GoldReceiveElement/Double").Get("active").AsBool());
    game.Run("call GameManager.CreateGemReceiveElement 5");
    // The profile's first 10 gems plus 5. The notice below shows a gain as a bare "5", with no
    // plus sign, whereas a payment carries its minus.
    EXPECT_EQ(game.prefs().ReadInt("Gem"), 15);
    EXPECT_EQ(game.Run("get Gameplay/Canvas/GemReceive/GemReceiveElement/Amount").Get("text").AsString(),
              "5");
    EXPECT_EQ(game.Run("get Gameplay/Canvas/TopBar/GemPanel/GemText").Get("text").AsString(), "15");
}

}  // namespace
