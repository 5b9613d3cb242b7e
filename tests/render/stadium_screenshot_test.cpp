// The stadium as a player sees it, with no display: the field during "FIGHT!" and the result panel
// are real pictures, and the panel covers the field. MONSTER_ISLES_KEEP_SHOTS=DIR keeps them.
#include <gtest/gtest.h>

#include <string>

#include "battle/animal.h"
#include "platform/render/image_file.h"
#include "platform/window/window_service.h"
#include "stadium/stadium_match.h"
#include "support/offscreen_window.h"
#include "support/picture_measures.h"
#include "support/screenshot_folder.h"

namespace {

using testing_support::CoarseColours;
using testing_support::MeanDifference;
using testing_support::ScreenshotFolder;
using testing_support::StadiumMatch;

TEST(StadiumScreenshots, TheFightAndTheResultPanelArePictures) {
    const ScreenshotFolder shots("MONSTER_ISLES_KEEP_SHOTS");
    StadiumMatch match;
    // The window opens once the match is entered, so that only the stadium's frames are drawn.
    match.prefs().WriteText("X2Claim", "OK");  // the result then shows its double-reward badge too
    match.Enter(10, 8, 8);
    std::string error;
    auto window = testing_support::OpenOffscreenWindow(match.game().engine(), error);
    SKIP_WITHOUT_GRAPHICS(window, error);
    game::GameManager& gm = match.manager();
    ASSERT_TRUE(match.RunUntil([&] { return gm.isFighting; }, 20));
    match.Frames(10);
    const std::string fight = shots.File("stadium_fight.png");
    ASSERT_TRUE(window->Screenshot(fight));
    // The last turn, won at once.
    gm.countTurn = gm.maxTurn;
    for (const auto& a : gm.listAnimalTeam2) a->hp = 0;
    ASSERT_TRUE(match.RunUntil([&] { return match.Shown("StadiumOffline/Canvas/ResultPanel"); }, 200));
    match.Frames(10);
    const std::string result = shots.File("stadium_result.png");
    ASSERT_TRUE(window->Screenshot(result));

    const engine::RgbImage a = engine::ReadPng(fight);
    const engine::RgbImage b = engine::ReadPng(result);
    ASSERT_GT(a.width, 0);
    EXPECT_GT(CoarseColours(a), 12u) << "the fight is blank or nearly one colour";
    EXPECT_GT(CoarseColours(b), 12u) << "the result is blank or nearly one colour";
    EXPECT_GT(MeanDifference(a.rgb, b.rgb), 3.0) << "the result panel shows over the field";
}

}  // namespace
