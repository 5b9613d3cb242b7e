// The gold shop's own pictures: each is there and a real picture on a clear ground, and the piles of
// coins grow with the pack they stand for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/shop_pictures.h"
#include "platform/engine.h"
#include "platform/render/sprites.h"

namespace {

// Judges the shop's pictures by their raw RGBA bytes, four to a pixel: one helper counts the
// nearly solid pixels, the other the distinct colours. Each test registers the pictures in a fresh
// engine, then looks them up by name, so a missing one stops the test before its pixels are read.
std::size_t Opaque(const engine::SpritePicture& p) {
    std::size_t opaque = 0;
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) opaque += p.rgba[i] > 200;
    return opaque;
}

std::size_t Colours(const engine::SpritePicture& p) {
    std::set<int> colours;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        if (p.rgba[i + 3] < 128) continue;
        // Only the top three bits of a channel count, so close shades merge into one colour: (255,
        // 200, 0) becomes 7, 6, 0 and is stored as 448 + 48 + 0 = 496.
        colours.insert((p.rgba[i] / 32) << 6 | (p.rgba[i + 1] / 32) << 3 | (p.rgba[i + 2] / 32));
    }
    return colours.size();
}

TEST(ShopPictures, EachIsARealPictureOnAClearGround) {
    engine::Engine e;
    game::RegisterShopPictures(e);
    for (const std::string& name : game::ShopPictureNames()) {
        SCOPED_TRACE(name);
        const engine::SpritePicture* p = engine::Sprites::Of(e).Find(name);
        ASSERT_NE(p, nullptr);
        EXPECT_GE(Colours(*p), 2u) << "more than a flat colour";
        EXPECT_GT(Opaque(*p), p->rgba.size() / 4 / 20) << "a twentieth of it or more is painted";
        EXPECT_EQ(p->rgba[3], 0) << "the corner is see-through";
    }
}

TEST(ShopPictures, TheBiggerThePackTheBiggerItsPileOfCoins) {
    engine::Engine e;
    game::RegisterShopPictures(e);
    // Starting from zero makes the first pack need a solid pixel too.
    std::size_t last = 0;
    for (int pack = 0; pack < 5; ++pack) {
        const engine::SpritePicture* p = engine::Sprites::Of(e).Find("coins" + std::to_string(pack));
        ASSERT_NE(p, nullptr);
        EXPECT_GT(Opaque(*p), last) << "pack " << pack;
        last = Opaque(*p);
    }
}

}  // namespace
