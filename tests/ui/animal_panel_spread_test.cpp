// The floating panels of a fight come apart on the screen: the pushing apart on its own, and a
// four-against-four fight of the real game in which no two panels overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"
#include "ui/animal_panel_spread.h"
#include "ui/screen_boxes.h"
#include "world/game_manager.h"

namespace {

using game::AnimalPanelSpread;
using game::ScreenBox;

bool AnyTwoOverlap(const std::vector<ScreenBox>& boxes, float margin = 0.0f) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].Overlaps(boxes[j], margin)) return true;
        }
    }
    return false;
}

std::vector<ScreenBox> Moved(const std::vector<ScreenBox>& boxes, const std::vector<glm::vec2>& shifts) {
    std::vector<ScreenBox> out;
    for (std::size_t i = 0; i < boxes.size(); ++i) out.push_back(boxes[i].Moved(shifts[i]));
    return out;
}

TEST(PanelSpreading, OverlappingPanelsEndUpApartAndPanelsThatAreApartStayPut) {
    const glm::vec2 panel(360, 120);
    const auto at = [&](float x, float y) { return ScreenBox{{x, y}, glm::vec2(x, y) + panel}; };
    struct Case {
        const char* what;
        std::vector<ScreenBox> boxes;
    };
    const Case cases[] = {
        {"two on one spot", {at(300, 900), at(300, 900)}},
        {"one a little above the other", {at(300, 900), at(320, 960)}},
        {"side by side, a little over each other", {at(300, 900), at(640, 905)}},
        {"eight in a heap, as a four-against-four fight stands",
         {at(300, 900), at(310, 930), at(290, 880), at(340, 910), at(280, 950), at(330, 870), at(305, 905),
          at(320, 890)}},
    };
    // Both sides of an eight-against-eight match, in two overlapping heaps: more panels than any
    // fight of the open world, still within the pushing's full rounds.
    Case stadium{"sixteen in two heaps, as an eight-against-eight match stands", {}};
    for (int i = 0; i < 16; ++i) {
        stadium.boxes.push_back(at(260.0f + 11.0f * static_cast<float>(i % 5) + (i < 8 ? 0.0f : 200.0f),
                                   860.0f + 13.0f * static_cast<float>(i % 7)));
    }
    for (const Case& c : {cases[0], cases[1], cases[2], cases[3], stadium}) {
        SCOPED_TRACE(c.what);
        const std::vector<glm::vec2> shifts = AnimalPanelSpread::SpreadApart(c.boxes, 6);
        EXPECT_FALSE(AnyTwoOverlap(Moved(c.boxes, shifts), 5.9f));
    }

    const std::vector<ScreenBox> apart{at(100, 100), at(600, 100), at(100, 600)};
    for (const glm::vec2& s : AnimalPanelSpread::SpreadApart(apart, 6)) EXPECT_EQ(s, glm::vec2(0.0f));

    // A panel under a side button moves off it the whole way, and the panel beside it makes room.
    const ScreenBox button{{910, 900}, {1060, 1030}};
    const std::vector<ScreenBox> nearHud{at(700, 920), at(360, 925)};
    const std::vector<glm::vec2> pushed = AnimalPanelSpread::SpreadApart(nearHud, 6, {button});
    const std::vector<ScreenBox> after = Moved(nearHud, pushed);
    EXPECT_FALSE(after[0].Overlaps(button, 5.9f));
    EXPECT_FALSE(AnyTwoOverlap(after, 5.9f));

    // The upper panel goes up and the lower one down, each by half, so both stay near their monsters.
    const std::vector<glm::vec2> pair = AnimalPanelSpread::SpreadApart({at(300, 960), at(300, 900)}, 6);
    EXPECT_GT(pair[0].y, 0.0f);
    EXPECT_LT(pair[1].y, 0.0f);
    EXPECT_NEAR(pair[0].y, -pair[1].y, 0.05f);
    EXPECT_EQ(pair[0].x, 0.0f);
}

TEST(PanelSpreading, InAFourAgainstFourFightNoTwoFloatingPanelsOverlap) {
    testing_support::TempDir dir;
    testing_support::HeadlessGame game(dir.path(), 7);
    game.RunToWorld();
    // Four monsters of our own, then a walk to a place where two points' groups stand together.
    for (const char* line : {"pref set int Team0 3", "pref set int Team1 8", "pref set int Team2 12",
                             "pref set int Team3 5", "call GameManager.UpdateAnimalInTeam", "seconds 1",
                             "teleport -37 0.5 -3", "seconds 10", "teleport -40 0.5 -7", "seconds 5"}) {
        game.Run(line);
    }
    game::GameManager& gm = *game::GameManager::Instance;
    std::vector<engine::GameObject*> panels;
    int ours = 0;
    int wild = 0;
    for (const auto* list : {&gm.myAnimals, &gm.listAnimalInBattle}) {
        for (const engine::Ref<game::Animal>& a : *list) {
            engine::GameObject* canvas = a && !a->isDeath ? a->gameObject().Find("Canvas") : nullptr;
            if (canvas == nullptr || std::find(panels.begin(), panels.end(), canvas) != panels.end())
                continue;
            panels.push_back(canvas);
            (a->idTeam == 0 ? ours : wild) += 1;
        }
    }
    ASSERT_EQ(ours, 4);
    ASSERT_EQ(wild, 4) << "the fight is four against four";

    const std::optional<game::ScreenView> view = game::MainScreenView(game.engine());
    ASSERT_TRUE(view);
    std::vector<ScreenBox> before;
    for (engine::GameObject* canvas : panels) {
        const auto box = game::WorldCanvasContentBox(*canvas, *view);
        ASSERT_TRUE(box);
        before.push_back(box->box);
    }
    EXPECT_FALSE(AnyTwoOverlap(before)) << "every panel can be read";

    // Without the labels' keeping apart, as the fight stands, they would pile up.
    game.engine().FindObjectOfType<AnimalPanelSpread>()->gameObject().SetActive(false);
    game.engine().Frame(1.0 / 60);
    std::vector<ScreenBox> piled;
    piled.reserve(panels.size());
    for (engine::GameObject* canvas : panels)
        piled.push_back(game::WorldCanvasContentBox(*canvas, *view)->box);
    EXPECT_TRUE(AnyTwoOverlap(piled));
}

}  // namespace
