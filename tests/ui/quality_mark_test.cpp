// The settings panel marks the chosen quality level with a frame around its whole button: the
// frame follows the choice, and a new game shows the stored level from its start.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/layout.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"
#include "ui/screen_boxes.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

const std::string kButtons = "Gameplay/Canvas/SettingPopup/Panel/QualityButtons/Quality";

// The level whose button shows its mark, or -1 when none or several do.
int MarkedLevel(HeadlessGame& game) {
    int marked = -1;
    for (int i = 0; i < 5; ++i) {
        if (!game.engine().FindByPath(kButtons + std::to_string(i) + "/Selected")->activeSelf()) continue;
        if (marked != -1) return -1;
        marked = i;
    }
    return marked;
}

TEST(QualityMark, TheChosenLevelIsFramedTheOthersPlainAndANewGameShowsTheStoredOne) {
    TempDir dir;
    {
        HeadlessGame game(dir.path());
        game.RunToWorld();
        EXPECT_EQ(MarkedLevel(game), 1) << "the first run's level";
        game.Run("call GameManager.ShowSettingPopup");
        game.Run("seconds 1.2");
        for (int level : {3, 0, 4}) {
            ASSERT_TRUE(game.Run("click " + kButtons + std::to_string(level)).Get("clicked").AsBool());
            EXPECT_EQ(MarkedLevel(game), level);
        }

        // The mark is a frame around the whole button, not a dot on it.
        const glm::vec2 canvas = engine::CanvasSize({1080, 1920});
        engine::GameObject& button = *game.engine().FindByPath(kButtons + "4");
        const game::ScreenBox frame = game::HudBox(*button.Find("Selected"), canvas);
        const game::ScreenBox plain = game::HudBox(button, canvas);
        EXPECT_LT(frame.min.x, plain.min.x);
        EXPECT_LT(frame.min.y, plain.min.y);
        EXPECT_GT(frame.max.x, plain.max.x);
        EXPECT_GT(frame.max.y, plain.max.y);
        for (const char* edge : {"Top", "Bottom", "Left", "Right"}) {
            EXPECT_TRUE(button.Find("Selected")->Find(edge)->activeInHierarchy()) << edge;
        }
    }
    HeadlessGame again(dir.path());
    again.RunToWorld();
    EXPECT_EQ(MarkedLevel(again), 4) << "right after the start, before the panel is opened";
}

}  // namespace
