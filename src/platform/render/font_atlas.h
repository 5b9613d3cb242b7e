// The interface fonts (DejaVu Sans and Sans Bold) as one atlas of signed-distance glyphs, made on
// demand: a glyph is rasterised the first time some text uses it. Distance glyphs stay sharp at
// every size, so one atlas serves every fontSize and world-space labels.
//
// A glyph's first rasterising costs about a tenth of a millisecond; a screen full of new texts costs a
// frame. RasteriseAhead makes the distance pictures of a set of characters on a thread of the atlas's
// own, ahead of their first use; a glyph still takes its place in the atlas at its first use, so the
// atlas holds the same texels at the same places as without it.
//
// Text layout is here too: lines broken at '\n' and wrapped at word boundaries to the rectangle's
// width, placed by the nine TextAnchor alignments. Works without a window (only the renderer uploads
// the atlas), so layout can be tested headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/text.h"

namespace engine {

struct GlyphQuad {
    glm::vec2 min{0};  // bottom left, in the text's units (y up)
    glm::vec2 max{0};
    glm::vec2 uvMin{0};  // atlas coordinates (v down, as the atlas rows are stored)
    glm::vec2 uvMax{0};
};

struct TextBlock {
    std::vector<GlyphQuad> glyphs;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    glm::vec2 blockMin{0};  // the laid-out lines' bounds
    glm::vec2 blockMax{0};
};

class FontAtlas {
public:
    static constexpr int kSize = 1024;       // the atlas is kSize x kSize, one byte per texel
    static constexpr float kBakeEm = 44.0f;  // glyphs are rasterised at this em size in texels
    static constexpr int kPadding = 6;       // texels of distance around each glyph

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads the fonts from MONSTER_ISLES_FONT_DIR or the system's DejaVu folder.
    bool Load(std::string* error);
    bool loaded() const;

    // Starts rasterising every character of `text` in both faces off the calling thread (after an
    // earlier such call has ended). Needs the fonts loaded; does nothing without them.
    void RasteriseAhead(std::string_view text);
    // Waits until the rasterising ahead has ended.
    void FinishRasterisingAhead();
    // The glyphs made ahead so far (a glyph per character and face that has an outline).
    std::size_t glyphsRasterisedAhead() const;

    // Lays `text` out in the rectangle [rectMin, rectMax] of its own units, `fontSize` units per em.
    TextBlock Layout(std::string_view text, float fontSize, bool bold, TextAnchor alignment,
                     glm::vec2 rectMin, glm::vec2 rectMax);
    // The same, kept from an earlier call with the same text, size, face, alignment and rectangle:
    // labels seldom change, so a frame reuses what the last one laid out. The block stays valid until
    // the next layout call.
    const TextBlock& CachedLayout(std::string_view text, float fontSize, bool bold, TextAnchor alignment,
                                  glm::vec2 rectMin, glm::vec2 rectMax);
    // Drops the kept layouts no call asked for since the last time, so texts that are gone do not
    // pile up; the renderer calls it once a frame.
    void ForgetUnusedLayouts();
    std::size_t cachedLayouts() const;

    // The atlas texels; `revision` grows whenever glyphs were added.
    const std::vector<std::uint8_t>& pixels() const;
    std::uint64_t revision() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
