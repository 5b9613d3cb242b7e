// The stadium as a player sees it, with no display: the field during "FIGHT!" and the result panel
// are real pictures, and the panel covers the field. MONSTER_ISLES_KEEP_SHOTS=DIR keeps them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "battle/animal.h"
#include "platform/render/image_file.h"
#include "platform/window/window_service.h"
#include "stadium/stadium_match.h"

namespace {

using testing_support::StadiumMatch;
using testing_support::TempDir;

std::size_t CoarseColours(const engine::RgbImage& image) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3 * std::size_t{7}) {
        colours.insert((image.rgb[i] / 16) << 8 | (image.rgb[i + 1] / 16) << 4 | (image.rgb[i + 2] / 16));
    }
    return colours.size();
}

double MeanDifference(const engine::RgbImage& a, const engine::RgbImage& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

TEST(StadiumScreenshots, TheFightAndTheResultPanelArePictures) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDir shots;
    const char* keep = std::getenv("MONSTER_ISLES_KEEP_SHOTS");
    const std::string folder = keep != nullptr ? std::string(keep) : shots.path().string();
    StadiumMatch match;
    // The window opens once the match is entered, so that only the stadium's frames are drawn.
    match.prefs().WriteText("X2Claim", "OK");  // the result then shows its double-reward badge too
    match.Enter(10, 8, 8);
    std::string error;
    auto window = engine::CreateWindowService(match.game().engine(), engine::WindowOptions{}, &error);
    if (!window && error.rfind(engine::kRendererFailed, 0) == 0) FAIL() << error;
    if (!window) GTEST_SKIP() << "no graphics context can be created here: " << error;
    game::GameManager& gm = match.manager();
    ASSERT_TRUE(match.RunUntil([&] { return gm.isFighting; }, 20));
    match.Frames(10);
    const std::string fight = folder + "/stadium_fight.png";
    ASSERT_TRUE(window->Screenshot(fight));
    // The last turn, won at once.
    gm.countTurn = gm.maxTurn;
    for (const auto& a : gm.listAnimalTeam2) a->hp = 0;
    ASSERT_TRUE(match.RunUntil([&] { return match.Shown("StadiumOffline/Canvas/ResultPanel"); }, 200));
    match.Frames(10);
    const std::string result = folder + "/stadium_result.png";
    ASSERT_TRUE(window->Screenshot(result));

    const engine::RgbImage a = engine::ReadPng(fight);
    const engine::RgbImage b = engine::ReadPng(result);
    ASSERT_GT(a.width, 0);
    EXPECT_GT(CoarseColours(a), 12u) << "the fight is blank or nearly one colour";
    EXPECT_GT(CoarseColours(b), 12u) << "the result is blank or nearly one colour";
    EXPECT_GT(MeanDifference(a, b), 3.0) << "the result panel shows over the field";
}

}  // namespace
