// Glyphs rasterised ahead: the atlas that uses them holds the very texels, at the very places, of one
// that rasterises each glyph at its first use, and making them takes no place in the atlas before a
// text asks for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/font_atlas.h"

namespace {

using engine::TextAnchor;

struct Laid {
    std::string text;
    float fontSize;
    bool bold;
};

std::string PrintableAscii() {
    std::string text;
    for (char c = ' '; c <= '~'; ++c) text += c;
    return text;
}

class GlyphsAhead : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!early.Load(&error) || !late.Load(&error))
            GTEST_SKIP() << "the DejaVu fonts are not installed: " << error;
    }
    engine::FontAtlas early;
    engine::FontAtlas late;
};

TEST_F(GlyphsAhead, TextsLaidOutWithGlyphsMadeAheadGiveTheSameAtlasAndQuadsAsWithout) {
    early.RasteriseAhead(PrintableAscii() + "\u25B2\u25BC\u25C0\u25B6");
    early.FinishRasterisingAhead();
    EXPECT_GT(early.glyphsRasterisedAhead(), 150u) << "both faces of the printable characters and the arrows";
    EXPECT_EQ(early.revision(), late.revision()) << "making glyphs ahead puts nothing into the atlas";
    EXPECT_EQ(early.pixels(), late.pixels());

    // Texts in an order of their own, with characters asked for ahead and some that were not.
    const std::vector<Laid> texts = {
        {"LV 12  Gold 1,250", 30, true},
        {"Fire Pup", 24, false},
        {"\u25B2 \u25BC \u25C0 \u25B6", 72, true},
        {"Catch me!", 40, false},
        {"HP 88/120", 18, true},
        {"caf\u00E9 \u00D72", 36, false},
        {"The quick brown fox", 52, false},
        {"{[(~)]}", 20, true},
    };
    for (const Laid& t : texts) {
        const engine::TextBlock a =
            early.Layout(t.text, t.fontSize, t.bold, TextAnchor::MiddleCenter, {0, 0}, {500, 200});
        const engine::TextBlock b =
            late.Layout(t.text, t.fontSize, t.bold, TextAnchor::MiddleCenter, {0, 0}, {500, 200});
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << t.text;
        EXPECT_FALSE(a.glyphs.empty()) << t.text;
        for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
            EXPECT_EQ(a.glyphs[i].min, b.glyphs[i].min) << t.text << " glyph " << i;
            EXPECT_EQ(a.glyphs[i].max, b.glyphs[i].max) << t.text << " glyph " << i;
            EXPECT_EQ(a.glyphs[i].uvMin, b.glyphs[i].uvMin) << t.text << " glyph " << i;
            EXPECT_EQ(a.glyphs[i].uvMax, b.glyphs[i].uvMax) << t.text << " glyph " << i;
        }
    }
    EXPECT_EQ(early.revision(), late.revision());
    EXPECT_TRUE(early.pixels() == late.pixels()) << "the atlases' texels differ";
}

TEST_F(GlyphsAhead, AskingAgainWhileTheFirstSetIsStillBeingMadeAddsToIt) {
    early.RasteriseAhead("abc");
    early.RasteriseAhead("xyz");
    early.FinishRasterisingAhead();
    // Six characters in two faces.
    EXPECT_EQ(early.glyphsRasterisedAhead(), 12u);
    early.RasteriseAhead("abcxyz");
    early.FinishRasterisingAhead();
    EXPECT_EQ(early.glyphsRasterisedAhead(), 12u) << "a glyph made once is not made again";
}

}  // namespace
