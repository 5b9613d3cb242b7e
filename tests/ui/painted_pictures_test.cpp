// The pictures the game paints for its panels and the HUD: every name the panels use is there, at a
// size worth showing and with a real picture in it; the islands differ, the rune signs differ by
// shape alone, a chosen area's background stands out, and every HUD icon is one of them. With
// MONSTER_ISLES_KEEP_SHOTS=DIR a sheet of all of them is written to DIR for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/hud_icons.h"
#include "content/panel_pictures.h"
#include "platform/render/image_file.h"
#include "platform/render/sprites.h"
#include "platform/ui/image.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// The names other panels and the HUD's scene files ask for.
const std::vector<std::string> kNames{"area0",
                                      "area1",
                                      "area2",
                                      "area3",
                                      "area4",
                                      "area5",
                                      "area_bg_selected",
                                      "area_bg_normal",
                                      "lock",
                                      "rune_hp",
                                      "rune_atk",
                                      "rune_ctr",
                                      "rune_spd",
                                      "star_on",
                                      "star_off",
                                      "icon_team",
                                      "icon_characters",
                                      "icon_shop",
                                      "icon_map",
                                      "icon_settings",
                                      "icon_online"};

// The order of the members matters: the game needs the folder's path, and sprites is taken from
// the running engine. The pictures can be found without loading the world, so only the HUD test
// does that.
struct Painted : testing::Test {
    TempDir dir;
    HeadlessGame game{dir.path()};
    engine::Sprites& sprites = engine::Sprites::Of(game.engine());

    // Throws because GoogleTest's ASSERT macros work only in functions that return void. The
    // exception fails the test with the missing name in its message.
    const engine::SpritePicture& Picture(const std::string& name) {
        const engine::SpritePicture* p = sprites.Find(name);
        if (p == nullptr) throw std::runtime_error("no picture " + name);
        return *p;
    }
};

// Colours in coarse steps over the visible pixels, so that smoothing does not count.
std::size_t VisibleColours(const engine::SpritePicture& p) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        if (p.rgba[i + 3] < 128) continue;
        // Each channel drops to 0..7 and the three are packed into one number, 3 bits each. For
        // example (200, 100, 50) becomes 6, 3, 1 and so 409, and (210, 110, 60) gives the same
        // number.
        colours.insert((p.rgba[i] / 32) << 6 | (p.rgba[i + 1] / 32) << 3 | (p.rgba[i + 2] / 32));
    }
    return colours.size();
}

// Mean difference of two pictures of one size over every channel, 0..255.
double MeanDifference(const engine::SpritePicture& a, const engine::SpritePicture& b) {
    double sum = 0;
    // b is read over a's length, so both must hold equally many bytes. Alpha is counted as a
    // channel too.
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(a.rgba.size());
}

// The white sign on a rune: where the picture is near white, whatever the stone's colour.
std::vector<bool> WhiteSign(const engine::SpritePicture& p) {
    std::vector<bool> sign;
    // One entry for each pixel in picture order, so two signs can be compared place by place. The
    // lowest channel decides: a bright yellow such as (255, 230, 40) has a minimum of 40 and is
    // left out.
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        sign.push_back(std::min({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}) > 200 && p.rgba[i + 3] > 200);
    return sign;
}

// Averages the three colour channels over the visible pixels only, so a clear ground does not
// darken the result. A picture with no visible pixel gives 0 instead of a division by zero.
double MeanBrightness(const engine::SpritePicture& p) {
    double sum = 0, count = 0;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        if (p.rgba[i + 3] < 128) continue;
        sum += (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2]) / 3.0;
        ++count;
    }
    return count > 0 ? sum / count : 0;
}

TEST_F(Painted, EveryNamedPictureIsThereAtASaneSizeAndIsARealPicture) {
    std::vector<std::string> painted = game::PanelPictureNames();
    painted.insert(painted.end(), game::HudIconNames().begin(), game::HudIconNames().end());
    std::sort(painted.begin(), painted.end());
    std::vector<std::string> expected = kNames;
    std::sort(expected.begin(), expected.end());
    // Both lists are sorted, so their order does not matter, but a missing name, an extra one or
    // one painted twice fails.
    EXPECT_EQ(painted, expected);
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const engine::SpritePicture& p = Picture(name);
        EXPECT_GE(std::min(p.width, p.height), 48);
        EXPECT_LE(std::max(p.width, p.height), 512);
        EXPECT_GE(VisibleColours(p), 3u) << "a single flat colour";
        std::size_t opaque = 0;
        // Starts at 3 and steps by 4, which visits the alpha bytes alone.
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) opaque += p.rgba[i] > 200;
        // Dividing by 4 turns bytes into pixels and by 5 takes the fifth: a 128 by 128 picture has
        // 16384 pixels and needs more than 3276 opaque ones.
        EXPECT_GT(opaque, p.rgba.size() / 4 / 5) << "a fifth of it or more is painted";
    }
}

TEST_F(Painted, IconsAreShapesOnAClearGroundAndAreaViewsFillTheirCardButTheCorners) {
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const engine::SpritePicture& p = Picture(name);
        const auto alphaAt = [&](int x, int y) {
            return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3];
        };
        EXPECT_EQ(alphaAt(0, 0), 0) << "the corner is see-through";
        // True for names that begin with "area", so the two card backgrounds are checked along
        // with the islands.
        if (name.rfind("area", 0) == 0) {
            EXPECT_EQ(alphaAt(p.width / 2, p.height / 2), 255);
        }
    }
}

TEST_F(Painted, TheSixIslandsLookDifferentFromEachOther) {
    for (int a = 0; a < 6; ++a) {
        // Starting at a + 1 skips a picture against itself and the same pair the other way round,
        // which leaves 15 pairs.
        for (int b = a + 1; b < 6; ++b) {
            // Where two islands have the same alpha, a quarter of the bytes adds nothing, so a
            // mean of 12 asks for about 16 in each colour channel.
            EXPECT_GT(
                MeanDifference(Picture("area" + std::to_string(a)), Picture("area" + std::to_string(b))),
                12.0)
                << "area" << a << " and area" << b;
        }
    }
}

TEST_F(Painted, TheFourRuneSignsDifferInShapeNotOnlyInColour) {
    const std::vector<std::string> runes{"rune_hp", "rune_atk", "rune_ctr", "rune_spd"};
    for (std::size_t a = 0; a < runes.size(); ++a) {
        const std::vector<bool> signA = WhiteSign(Picture(runes[a]));
        // Besides proving that there is a sign, this keeps either above zero in the division
        // below.
        EXPECT_GT(std::count(signA.begin(), signA.end(), true), 600) << runes[a] << " has a sign";
        for (std::size_t b = a + 1; b < runes.size(); ++b) {
            const std::vector<bool> signB = WhiteSign(Picture(runes[b]));
            std::size_t differ = 0, either = 0;
            for (std::size_t i = 0; i < signA.size(); ++i) {
                differ += signA[i] != signB[i];
                either += signA[i] || signB[i];
            }
            // The share of the joint area that belongs to one sign only. Two signs of 1000 pixels
            // with 700 in common give 600 / 1300 = 0.46 and pass; with 800 in common they give 400
            // / 1200 = 0.33 and fail.
            EXPECT_GT(static_cast<double>(differ) / static_cast<double>(either), 0.4)
                << runes[a] << " and " << runes[b] << " share most of their shape";
        }
    }
}

TEST_F(Painted, AChosenAreaAndAnEarnedStarAreClearlyBrighterThanTheOthers) {
    // The margins are in steps of the 0..255 scale, so a barely brighter picture is not enough.
    EXPECT_GT(MeanBrightness(Picture("area_bg_selected")), MeanBrightness(Picture("area_bg_normal")) + 80);
    EXPECT_GT(MeanBrightness(Picture("star_on")), MeanBrightness(Picture("star_off")) + 60);
}

TEST_F(Painted, EveryHudButtonShowsItsOwnPaintedIcon) {
    game.RunToWorld();
    std::set<std::string> shown;
    for (const char* bar : {"SideButtons", "TopBar"}) {
        engine::GameObject* root = game.engine().FindObjectByName(bar);
        ASSERT_NE(root, nullptr) << bar;
        for (int i = 0; i < root->childCount(); ++i) {
            engine::GameObject* button = root->GetChild(i);
            engine::GameObject* icon = button->Find("Icon");
            // Children that are not buttons with a picture and an icon are passed over.
            if (button->GetComponent<engine::Image>() == nullptr || icon == nullptr) continue;
            if (button->Find("GoldText") || button->Find("GemText")) continue;  // the purses show coins
            SCOPED_TRACE(button->name());
            const std::string sprite = icon->GetComponent<engine::Image>()->sprite;
            EXPECT_EQ(sprite.rfind("icon_", 0), 0u) << sprite;
            EXPECT_NE(sprites.Find(sprite), nullptr) << sprite;
            // A set keeps equal names once, so two buttons sharing an icon would bring the count
            // below seven.
            shown.insert(sprite);
        }
    }
    EXPECT_EQ(shown.size(), 7u)
        << "online, team, shop, characters, map, more games and settings each their own";
}

TEST_F(Painted, ASheetOfEveryPictureCanBeKeptForAPersonToLookAt) {
    const char* keep = std::getenv("MONSTER_ISLES_KEEP_SHOTS");
    if (keep == nullptr) GTEST_SKIP() << "set MONSTER_ISLES_KEEP_SHOTS=DIR to keep the sheet";
    // Each picture over a mid grey, in rows, at its own size.
    engine::RgbImage sheet;
    sheet.width = 1100;
    sheet.height = 760;
    sheet.rgb.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 3, 96);
    int x = 10, y = 10, rowHeight = 0;
    for (const std::string& name : kNames) {
        const engine::SpritePicture& p = Picture(name);
        // Starts a new row below the tallest picture of the last one. With pictures 256 wide, x
        // runs 10, 276, 542, 808, and the fifth would begin at 1074 and wraps.
        if (x + p.width > sheet.width) {
            x = 10;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        // Rows past the sheet's bottom are cut off. The columns need no such check, because the
        // wrap above keeps the picture within the width.
        for (int py = 0; py < p.height && y + py < sheet.height; ++py) {
            for (int px = 0; px < p.width; ++px) {
                const std::size_t from = (static_cast<std::size_t>(py) * p.width + px) * 4;
                const std::size_t to = (static_cast<std::size_t>(y + py) * sheet.width + x + px) * 3;
                // Alpha weighs the colour against the grey of 96: 0 leaves the grey, 255 gives the
                // plain colour, and 200 at alpha 128 comes to 148.
                const int alpha = p.rgba[from + 3];
                for (int k = 0; k < 3; ++k)
                    sheet.rgb[to + k] =
                        static_cast<std::uint8_t>((p.rgba[from + k] * alpha + 96 * (255 - alpha)) / 255);
            }
        }
        x += p.width + 10;
        rowHeight = std::max(rowHeight, p.height);
    }
    EXPECT_TRUE(engine::WritePng(std::string(keep) + "/painted_pictures.png", sheet));
}

}  // namespace
