// Pushing floating panels apart ends where every round of it run one by one ends, also for a heap
// that never settles and keeps swapping places until the rounds run out.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ui/animal_panel_spread.h"
#include "ui/panel_push_rounds.h"

namespace {

using game::AnimalPanelSpread;
using game::PanelPushRounds;
using game::ScreenBox;

// The rounds one by one, as many as the spreading may run, until one moves nothing.
std::vector<glm::vec2> EveryRound(const std::vector<ScreenBox>& boxes, const std::vector<ScreenBox>& huds,
                                  const ScreenBox& screen, int rounds, bool& settled) {
    PanelPushRounds push(boxes, 6, huds, screen);
    settled = false;
    for (int round = 0; round < rounds && !settled; ++round) settled = !push.Round();
    return push.shifts();
}

bool SameBits(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec2)) == 0;
}

TEST(PanelPushRounds, SpreadingEndsBitForBitWhereEveryRoundRunEnds) {
    const ScreenBox screen{{0, 0}, {1080, 1920}};
    // The open world's HUD: the top bar, the corner buttons, the side buttons and the bottom bar.
    const std::vector<ScreenBox> hud{{{0, 1770}, {1080, 1920}},  {{836, 1632}, {1056, 1744}},
                                     {{20, 1605}, {200, 1715}},  {{20, 1475}, {200, 1585}},
                                     {{920, 965}, {1050, 1095}}, {{920, 805}, {1050, 935}},
                                     {{920, 645}, {1050, 775}},  {{920, 485}, {1050, 615}},
                                     {{920, 325}, {1050, 455}},  {{20, 40}, {1060, 302}}};
    // Ten panels of a five-against-five fight as they stood in a frame where they kept swapping places.
    const std::vector<ScreenBox> swapping{{{-27.528862f, 789.562622f}, {475.330688f, 1010.64331f}},
                                          {{240.456039f, 902.405884f}, {550.242188f, 1051.79211f}},
                                          {{286.775543f, 798.857239f}, {791.484009f, 987.881104f}},
                                          {{529.366455f, 871.85022f}, {840.997559f, 1026.05811f}},
                                          {{517.211975f, 914.473816f}, {1021.23346f, 1120.45581f}},
                                          {{107.956512f, 1234.25549f}, {399.475769f, 1393.55115f}},
                                          {{166.11496f, 1283.73877f}, {600.57074f, 1480.47217f}},
                                          {{411.832672f, 1367.67639f}, {699.424805f, 1518.65808f}},
                                          {{435.957123f, 1293.797f}, {882.447693f, 1491.84961f}},
                                          {{680.059998f, 1209.27612f}, {969.992432f, 1368.89551f}}};
    const auto at = [](float x, float y) { return ScreenBox{{x, y}, {x + 360, y + 120}}; };
    const std::vector<ScreenBox> heap{at(300, 900), at(310, 930), at(290, 880), at(340, 910),
                                      at(280, 950), at(330, 870), at(305, 905), at(320, 890)};
    const std::vector<ScreenBox> underButtons{at(700, 920), at(690, 700), at(720, 500), at(360, 925)};
    struct Case {
        const char* what;
        std::vector<ScreenBox> boxes;
        bool settles;
    };
    const Case cases[] = {
        {"ten panels that keep swapping places", swapping, false},
        {"eight in a heap", heap, true},
        {"panels under the side buttons", underButtons, true},
        {"a single panel", {at(400, 900)}, true},
        {"no panels", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ten panels and ten HUD boxes are given the full two hundred rounds.
        bool settled = false;
        const std::vector<glm::vec2> slow = EveryRound(c.boxes, hud, screen, 200, settled);
        EXPECT_EQ(settled, c.settles);
        const std::vector<glm::vec2> fast = AnimalPanelSpread::SpreadApart(c.boxes, 6, hud, screen);
        EXPECT_TRUE(SameBits(fast, slow));
    }
}

TEST(PanelPushRounds, ARoundStartedFromTheSameStateEndsInTheSameState) {
    const auto at = [](float x, float y) { return ScreenBox{{x, y}, {x + 360, y + 120}}; };
    const std::vector<ScreenBox> boxes{at(300, 900), at(320, 960), at(310, 930)};
    const std::vector<ScreenBox> hud{{{0, 1000}, {1080, 1100}}};
    const ScreenBox screen{{0, 0}, {1080, 1920}};
    PanelPushRounds push(boxes, 6, hud, screen);
    const PanelPushRounds::State start = push.Save();
    EXPECT_TRUE(push.Matches(start));
    ASSERT_TRUE(push.Round());
    EXPECT_FALSE(push.Matches(start)) << "a round that moved a panel leaves another state";
    const PanelPushRounds::State second = push.Save();
    push.Round();
    PanelPushRounds again(boxes, 6, hud, screen);
    again.Round();
    EXPECT_TRUE(again.Matches(second));
}

}  // namespace
