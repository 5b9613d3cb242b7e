#include "content/shop_pictures.h"

#include <algorithm>
#include <string>

#include "content/picture_canvas.h"
#include "platform/render/sprites.h"

namespace game {

namespace {

constexpr int kIcon = 96;
constexpr int kPile = 160;
const glm::vec3 kEdge = Rgb3(60, 40, 20);

// One coin seen from the front: a rim, a face a shade lighter toward the top and a raised star.
void PaintCoin(PictureCanvas& c, glm::vec2 mid, float r) {
    c.Fill(
        mid - glm::vec2(r + 2), mid + glm::vec2(r + 2), [&](glm::vec2 q) { return SdCircle(q, mid, r); },
        kEdge);
    c.Fill(
        mid - glm::vec2(r), mid + glm::vec2(r), [&](glm::vec2 q) { return SdCircle(q, mid, r - 3); },
        [&](glm::vec2 q) {
            return glm::mix(Rgb3(255, 226, 110), Rgb3(222, 150, 30), (q.y - mid.y + r) / (2 * r));
        });
    c.Fill(
        mid - glm::vec2(r), mid + glm::vec2(r), [&](glm::vec2 q) { return SdCircle(q, mid, r * 0.72f); },
        Rgb3(240, 180, 50));
    c.Fill(
        mid - glm::vec2(r), mid + glm::vec2(r), [&](glm::vec2 q) { return SdStar5(q, mid, r * 0.5f, 0.45f); },
        Rgb3(255, 240, 170));
}

void PaintSingleCoin(engine::Sprites& sprites) {
    PictureCanvas c(kIcon, kIcon);
    PaintCoin(c, {48, 48}, 44);
    sprites.RegisterSprite("coin", kIcon, kIcon, c.Rgba());
}

// A cut gem: a flat crown over a pointed base, its facets in lighter and darker blues.
void PaintGem(engine::Sprites& sprites) {
    PictureCanvas c(kIcon, kIcon);
    const auto outline = [](glm::vec2 q) {
        return SdPolygon(q, {{24, 16}, {72, 16}, {90, 38}, {48, 88}, {6, 38}});
    };
    c.FillAll([&](glm::vec2 q) { return outline(q) - 3; }, kEdge * 0.6f);
    c.FillAll(outline, Rgb3(70, 170, 240));
    c.FillAll(
        [](glm::vec2 q) {
            return SdPolygon(q, {{24, 16}, {72, 16}, {60, 38}, {36, 38}});
        },
        Rgb3(170, 225, 255));
    c.FillAll([](glm::vec2 q) { return SdPolygon(q, {{36, 38}, {60, 38}, {48, 88}}); }, Rgb3(110, 200, 250));
    c.FillAll([](glm::vec2 q) { return SdPolygon(q, {{60, 38}, {90, 38}, {48, 88}}); }, Rgb3(40, 120, 200));
    c.FillAll([](glm::vec2 q) { return SdCircle(q, {34, 25}, 4); }, glm::vec3(1), 0.9f);
    sprites.RegisterSprite("gem", kIcon, kIcon, c.Rgba());
}

// A pile of coins: pack `size` (0..4) stacks more and taller columns, drawn back to front.
void PaintPile(engine::Sprites& sprites, int size) {
    PictureCanvas c(kPile, kPile);
    const int columns = std::min(1 + size, 5);
    const float r = 22;
    // The tallest column stands in the middle of the picture, whatever the pack.
    const float base = kPile / 2.0f + static_cast<float>(3 + size) * 4.5f + 8.0f;
    for (int col = 0; col < columns; ++col) {
        const float x = kPile / 2.0f + (static_cast<float>(col) - (columns - 1) / 2.0f) * 26.0f;
        const int height = 2 + size + (col % 2 == 0 ? 1 : 0);
        for (int k = 0; k < height; ++k) {
            const glm::vec2 mid(x, base - static_cast<float>(k) * 9.0f - (col % 2) * 6.0f);
            const glm::vec2 half(r, r * 0.42f);
            c.Fill(
                mid - half - glm::vec2(3), mid + half + glm::vec2(3, 9),
                [&](glm::vec2 q) {
                    return std::min(SdEllipse(q, mid, half + glm::vec2(2)),
                                    SdBox(q, mid + glm::vec2(0, 4), {r + 2, 5}));
                },
                kEdge);
            c.Fill(
                mid - half, mid + half + glm::vec2(0, 6),
                [&](glm::vec2 q) {
                    return SdBox(q, mid + glm::vec2(0, 3), {r, 3.5f});
                },
                Rgb3(214, 140, 28));
            c.Fill(
                mid - half, mid + half, [&](glm::vec2 q) { return SdEllipse(q, mid, half); },
                [&](glm::vec2 q) {
                    return glm::mix(Rgb3(255, 232, 120), Rgb3(236, 170, 40), (q.x - mid.x + r) / (2 * r));
                });
        }
    }
    // The biggest packs get a loose coin in front.
    if (size >= 2) PaintCoin(c, {34, base - 6.0f}, 20);
    if (size >= 4) PaintCoin(c, {kPile - 32.0f, base - 2.0f}, 18);
    sprites.RegisterSprite("coins" + std::to_string(size), kPile, kPile, c.Rgba());
}

// The more-games button's icon: four rounded tiles, white with a dark edge like the other HUD icons.
void PaintMoreGamesIcon(engine::Sprites& sprites) {
    PictureCanvas c(kIcon, kIcon);
    const auto tiles = [](glm::vec2 q) {
        float d = 1e9f;
        for (const glm::vec2 mid :
             {glm::vec2(29, 29), glm::vec2(67, 29), glm::vec2(29, 67), glm::vec2(67, 67)})
            d = std::min(d, SdBox(q, mid, {15, 15}, 6));
        return d;
    };
    c.FillOutlined(tiles, 4.0f, Rgb3(30, 30, 40), 0.8f, glm::vec3(1));
    sprites.RegisterSprite("icon_more_games", kIcon, kIcon, c.Rgba());
}

}  // namespace

const std::vector<std::string>& ShopPictureNames() {
    static const std::vector<std::string> names{"coin",   "gem",    "coins0", "coins1",
                                                "coins2", "coins3", "coins4", "icon_more_games"};
    return names;
}

void RegisterShopPictures(engine::Engine& engine) {
    engine::Sprites& sprites = engine::Sprites::Of(engine);
    PaintSingleCoin(sprites);
    PaintGem(sprites);
    for (int size = 0; size < 5; ++size) PaintPile(sprites, size);
    PaintMoreGamesIcon(sprites);
}

}  // namespace game
