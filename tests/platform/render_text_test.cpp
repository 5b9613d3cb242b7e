// Text layout with the interface fonts: line breaks, wrapping and the nine alignments.
#include <gtest/gtest.h>

#include "platform/render/font_atlas.h"

namespace {

using engine::TextAnchor;

// Each test gets its own FontAtlas, loaded in SetUp, so glyphs made by one test never count in
// another. GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine
// without the fonts skips these tests instead of failing them.
class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!fonts.Load(&error)) GTEST_SKIP() << "the DejaVu fonts are not installed: " << error;
    }
    // Lays text out at size 40 in a rectangle whose lower left corner is the origin, so the
    // block's coordinates can be compared directly with offsets inside that rectangle.
    engine::TextBlock Lay(const char* text, TextAnchor a = TextAnchor::MiddleCenter,
                          glm::vec2 size = {600, 300}, bool bold = false) {
        return fonts.Layout(text, 40.0f, bold, a, {0, 0}, size);
    }
    engine::FontAtlas fonts;
};

TEST_F(TextLayout, LinesBreakAtNewlinesAndWrapAtWordsThatWouldRunPastTheWidth) {
    EXPECT_EQ(Lay("Gold").lineWidths.size(), 1u);
    // The trailing newline opens an empty line of its own: "Gold", "Gems" and "" make three
    // widths.
    EXPECT_EQ(Lay("Gold\nGems\n").lineWidths.size(), 3u);
    const engine::TextBlock wrapped =
        Lay("the quick brown fox jumps over the lazy dog", TextAnchor::UpperLeft, {260, 300});
    // The count is a lower bound because the exact breaks depend on the font's glyph widths; the
    // limit on each width is the real rule.
    ASSERT_GE(wrapped.lineWidths.size(), 3u);
    for (float w : wrapped.lineWidths) EXPECT_LE(w, 260.0f);
    // One word longer than the width stays whole on its line.
    const engine::TextBlock word = Lay("Supercalifragilistic", TextAnchor::UpperLeft, {100, 300});
    EXPECT_EQ(word.lineWidths.size(), 1u);
    EXPECT_GT(word.lineWidths[0], 100.0f);
    // The line height is the font's, for this size.
    EXPECT_NEAR(Lay("a\nb").lineHeight, 40.0f * 1.164f, 1.0f);
}

// Relies on TextAnchor numbering the alignments row by row from the upper left. Value 5, for
// example, gives column 2 and row 1: against the right side, halfway up.
TEST_F(TextLayout, EachAlignmentPutsTheTextAgainstItsSideOfTheRectangle) {
    const glm::vec2 size{600, 300};
    for (int i = 0; i < 9; ++i) {
        const auto a = static_cast<TextAnchor>(i);
        const engine::TextBlock b = Lay("Monster Isles", a, size);
        ASSERT_FALSE(b.glyphs.empty());
        const int column = i % 3;
        const int row = i / 3;
        const float width = b.blockMax.x - b.blockMin.x;
        const float height = b.blockMax.y - b.blockMin.y;
        const float x = column == 0 ? 0.0f : (column == 1 ? (size.x - width) * 0.5f : size.x - width);
        // The y axis points up, so the top row puts the block's lower edge at size.y - height, and
        // the bottom row puts it at 0.
        const float y = row == 0 ? size.y - height : (row == 1 ? (size.y - height) * 0.5f : 0.0f);
        EXPECT_NEAR(b.blockMin.x, x, 0.5f) << "alignment " << i;
        EXPECT_NEAR(b.blockMin.y, y, 0.5f) << "alignment " << i;
        // The glyphs themselves stay within the block's lines.
        for (const auto& g : b.glyphs) {
            // Glyph quads may reach a little past the block, so up to 8 units are allowed on each
            // side.
            EXPECT_GE(g.min.x, b.blockMin.x - 8.0f);
            EXPECT_LE(g.max.x, b.blockMax.x + 8.0f);
            EXPECT_GE(g.min.y, b.blockMin.y - 8.0f);
            EXPECT_LE(g.max.y, b.blockMax.y + 8.0f);
        }
    }
}

TEST_F(TextLayout, GlyphsAreMadeOnceAndBoldAndMissingCharactersStillShow) {
    const std::uint64_t before = fonts.revision();
    // The result is dropped on purpose: what counts is the glyphs this call adds to the atlas,
    // seen as a higher revision.
    Lay("Team Lv 12");
    const std::uint64_t after = fonts.revision();
    EXPECT_GT(after, before);
    Lay("Team Lv 12");
    EXPECT_EQ(fonts.revision(), after) << "the same glyphs again need no new rasterising";
    EXPECT_GT(Lay("Monster", TextAnchor::MiddleLeft, {600, 300}, true).lineWidths[0],
              Lay("Monster", TextAnchor::MiddleLeft, {600, 300}, false).lineWidths[0]);
    // Accented letters decode from UTF-8; a character the font lacks shows as '?', not as nothing.
    EXPECT_EQ(Lay("Pokédex").glyphs.size(), 7u);
    // These three bytes are UTF-8 for U+E000, a private use character, so one character must give
    // one glyph.
    EXPECT_EQ(Lay("\xee\x80\x80").glyphs.size(), 1u);
    EXPECT_TRUE(Lay("   ").glyphs.empty());
}

}  // namespace
