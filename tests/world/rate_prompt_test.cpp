// The rate prompt's buttons: rating or refusing ends the prompt for good, later only closes it.
#include <gtest/gtest.h>

#include "platform/store_links.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Runs the same steps once per button: store a count, start the game on that directory, click the
// button in the open prompt, then compare the stored answer and the number of links opened.
struct RateCase {
    const char* button;
    const char* rateGameAfter;
    std::size_t linksOpened;
};

class RatePromptButtons : public ::testing::TestWithParam<RateCase> {};

TEST_P(RatePromptButtons, CloseThePromptAndRememberTheAnswer) {
    const RateCase c = GetParam();
    TempDir dir;
    {
        engine::Log log;
        // Written before the game opens the same directory, so the count is already there when the
        // world starts.
        engine::PreferenceStore::Open(dir.path(), log)->WriteInt("CountRateGame", 20);
    }
    HeadlessGame game(dir.path());
    auto links = std::make_shared<engine::RecordingLinkOpener>();
    // Set before the world runs, so that a link is recorded in the list instead of being opened.
    game.engine().SetService<engine::LinkOpener>(links);
    game.RunToWorld();
    ASSERT_TRUE(game.Run("get Gameplay/Canvas/RateGamePopup").Get("active").AsBool());
    game.Run("seconds 1");  // the prompt has opened
    EXPECT_TRUE(game.Run(std::string("click Gameplay/Canvas/RateGamePopup/Panel/") + c.button)
                    .Get("clicked")
                    .AsBool());
    EXPECT_FALSE(game.Run("get Gameplay/Canvas/RateGamePopup").Get("active").AsBool(true));
    EXPECT_EQ(game.prefs().ReadText("RateGame"), c.rateGameAfter);
    // Rating and refusing store the same text; only the link count tells them apart.
    EXPECT_EQ(links->opened.size(), c.linksOpened);
}

INSTANTIATE_TEST_SUITE_P(Buttons, RatePromptButtons,
                         ::testing::Values(RateCase{"ButtonRate", "OK", 1}, RateCase{"ButtonNever", "OK", 0},
                                           RateCase{"ButtonLater", "", 0}));

}  // namespace
