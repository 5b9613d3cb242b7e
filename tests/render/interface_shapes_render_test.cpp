// Each interface shape drawn alone, with the shader built for it alone, is pixel for pixel the shape
// drawn among all the others, with the shader that holds every shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/image_file.h"
#include "platform/render/sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/window/window_service.h"
#include "support/offscreen_window.h"
#include "support/pixel_rect.h"
#include "support/screenshot_folder.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Holds an engine with an offscreen window and turns its frames into pictures that can be probed
// pixel by pixel. The test lays eight elements on one canvas, shoots them together and checks that
// each looks like itself there. It then leaves one active at a time, shoots again and compares the
// pixels around that element with the shared picture. The layout stays fixed throughout, so a
// rectangle measured in one picture holds for the other.
class InterfaceShapes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing_support::OpenOffscreenWindow(e, error);
        SKIP_WITHOUT_GRAPHICS(window, error);
    }

    // The frame is run first, so that objects added or switched since the last picture are in this
    // one.
    engine::RgbImage Shoot(const std::string& name) {
        e.Frame(1.0 / 60.0);
        return testing_support::ShootAndRead(*window, shots.File(name));
    }

    // The pixel rectangle (x0, y0, x1, y1 from the top left) of an interface element.
    glm::ivec4 PixelRect(const GameObject& o) {
        // The helper measures y upwards and the picture's rows run downwards, so the two y values
        // are flipped and swapped: in a picture 1000 high, 100 to 400 from the bottom becomes rows
        // 600 to 900.
        const glm::vec4 r = testing_support::PixelRectFromBottom(e, o);
        const int h = e.screen().height;
        return {static_cast<int>(r.x), h - static_cast<int>(r.w), static_cast<int>(r.z),
                h - static_cast<int>(r.y)};
    }

    // Kept where MONSTER_ISLES_SCREENSHOT_DIR says, to look at them.
    testing_support::ScreenshotFolder shots;
    Engine e;
    // Declared after the engine it was opened on, so it is destroyed before it.
    std::unique_ptr<engine::WindowService> window;
};

TEST_F(InterfaceShapes, EveryShapeDrawnAloneIsThePictureItIsAmongTheOthers) {
    // A picture of four differently coloured texels, so that a missing fetch shows.
    ASSERT_TRUE(engine::Sprites::Of(e).RegisterSprite(
        "swatch", 2, 2, {255, 40, 40, 255, 40, 255, 40, 255, 40, 40, 255, 255, 255, 255, 40, 160}));
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The index is the key for the rest of the test: 5, 6 and 7 are picked out by number below,
    // and the last one becomes a Text, not an Image.
    const char* sprites[] = {"", "rounded", "circle", "ring", "star", "gradient", "swatch", "text"};
    std::vector<GameObject*> shapes;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = e.CreateObject(sprites[i], &canvas);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        // Two to a row, four rows.
        const int column = i % 2, row = i / 2;
        // Centres fall at x -230 and 230, and at y 690, 230, -230 and -690. With a size of 380 by
        // 300 this leaves gaps of 80 and 160, so no neighbour reaches into the area compared
        // around a shape.
        rt.anchoredPosition = {static_cast<float>(column) * 460.0f - 230.0f,
                               690.0f - static_cast<float>(row) * 460.0f};
        rt.sizeDelta = {380.0f, 300.0f};
        if (i == 7) {
            auto& text = o.AddComponent<engine::Text>();
            text.text = "Ag 7";
            text.fontSize = 120;
            text.color = {1.0f, 0.95f, 0.6f, 1.0f};
        } else {
            auto& image = o.AddComponent<engine::Image>();
            image.sprite = sprites[i];
            image.color = {0.9f, 0.55f, 0.2f, 0.9f};
        }
        shapes.push_back(&o);
    }
    const engine::RgbImage together = Shoot("together.png");
    ASSERT_GT(together.width, 0);
    // Three bytes a pixel, row by row from the top: in a picture 100 wide, (2, 1) starts at byte
    // (100 + 2) * 3 = 306. Nothing checks the range, so callers must stay inside the picture.
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(together.width) +
                               static_cast<std::size_t>(x)) *
                              3u;
        return glm::ivec3(together.rgb[i], together.rgb[i + 1], together.rgb[i + 2]);
    };
    // Each shape is itself among the others: its corner and middle are shape or background as it is.
    const glm::ivec3 background = at(4, 4);
    struct Look {
        bool cornerShown, middleShown;
    };
    // In the order of the sprites. The ring shows in neither place, because its middle is a hole;
    // the text has no entry, as its glyphs may miss both points, and is judged by its painted
    // pixels instead.
    const Look looks[7] = {{true, true},  {false, true}, {false, true}, {false, false},
                           {false, true}, {true, true},  {true, true}};
    for (int k = 0; k < 7; ++k) {
        const glm::ivec4 r = PixelRect(*shapes[static_cast<std::size_t>(k)]);
        EXPECT_EQ(at(r.x + 1, r.y + 1) != background, looks[k].cornerShown) << sprites[k];
        EXPECT_EQ(at((r.x + r.z) / 2, (r.y + r.w) / 2) != background, looks[k].middleShown) << sprites[k];
    }
    const glm::ivec4 gradient = PixelRect(*shapes[5]);
    EXPECT_GT(at(gradient.x + 9, gradient.y + 5).r, at(gradient.x + 9, gradient.w - 5).r + 30)
        << "light at the top";
    const glm::ivec4 swatch = PixelRect(*shapes[6]);
    // Red at the left and green at the right rule out a mirrored picture, and one upside down
    // would have blue at the top left.
    const glm::ivec3 red = at(swatch.x + 5, swatch.y + 5), green = at(swatch.z - 5, swatch.y + 5);
    EXPECT_GT(red.r, red.g + 60) << "the picture's top left texel";
    EXPECT_GT(green.g, green.r + 60) << "the picture's top right texel";
    const glm::ivec4 label = PixelRect(*shapes[7]);
    // Too few painted pixels would mean missing glyphs, and half the rectangle or more a solid
    // block in place of letters.
    int inked = 0;
    for (int y = label.y; y < label.w; ++y) {
        for (int x = label.x; x < label.z; ++x) inked += at(x, y) != background ? 1 : 0;
    }
    EXPECT_GT(inked, 500) << "the label's glyphs";
    EXPECT_LT(inked, (label.z - label.x) * (label.w - label.y) / 2);

    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 8; ++i) shapes[static_cast<std::size_t>(i)]->SetActive(i == k);
        const engine::RgbImage alone = Shoot(std::string("alone_") + std::to_string(k) + ".png");
        ASSERT_EQ(alone.width, together.width);
        ASSERT_EQ(alone.height, together.height);
        const glm::ivec4 r = PixelRect(*shapes[static_cast<std::size_t>(k)]);
        int differing = 0, total = 0;
        // Two pixels beyond the rectangle are compared as well, to catch paint spilling over its
        // edge, clamped so that the indices stay inside the picture.
        for (int y = std::max(r.y - 2, 0); y < std::min(r.w + 2, alone.height); ++y) {
            for (int x = std::max(r.x - 2, 0); x < std::min(r.z + 2, alone.width); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(alone.width) +
                                       static_cast<std::size_t>(x)) *
                                      3u;
                ++total;
                for (std::size_t c = 0; c < 3; ++c) {
                    if (alone.rgb[i + c] != together.rgb[i + c]) {
                        // A pixel counts once, however many of its channels differ.
                        ++differing;
                        break;
                    }
                }
            }
        }
        // An empty rectangle would give zero differences without comparing anything.
        ASSERT_GT(total, 1000) << sprites[k];
        EXPECT_EQ(differing, 0) << sprites[k] << ": " << differing << " of " << total << " pixels differ";
    }
}

}  // namespace
