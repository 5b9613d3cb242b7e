/*
 * Turns UTF-8 text into positioned quads over a one-byte-per-texel distance-field atlas that fills
 * on demand. Layout decodes the text and asks Impl::Get for each glyph; Get takes a picture made
 * ahead or rasterises one, packs it with Place and copies its texels in. When the atlas is full it
 * is cleared, and the kept layouts go with it. Until Load has succeeded, layouts come back empty.
 * The thread started by RasteriseAhead shares the faces, which it only reads, and the `ahead` map,
 * guarded by a lock; the glyph table, texels and kept layouts have no lock and belong to the
 * calling thread.
 */
#include "platform/render/font_atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <stb_truetype.h>  // Required for: glyph outlines, metrics and distance fields

namespace engine {

namespace {

struct Glyph {
    bool present = false;            // false for glyphs with no outline (a space)
    int x = 0, y = 0, w = 0, h = 0;  // atlas texels
    float xoff = 0, yoff = 0;        // bitmap corner from the pen, texels at kBakeEm (y down)
    float advance = 0;               // texels at kBakeEm
};

// `info` keeps pointing into the bytes of `data`, so changing `data` means initialising `info`
// again.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float bakeScale = 0;                         // font units to texels at kBakeEm
    float ascent = 0, descent = 0, lineGap = 0;  // in em
    bool ok = false;
};

// Decodes the character at `i`, which must be below s.size(), and moves `i` past it. At least one
// byte is consumed, so a caller's loop ends. The bytes C3 A9 give 3 from the lead byte, then (3 <<
// 6) | 0x29 = 0xE9.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed but starts the next character: C3 41
        // gives 0xFFFD, then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// An empty file counts as a failure, so Load does not hand stb_truetype an empty buffer.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    out.clear();
    unsigned char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
    return !out.empty();
}

// Hashes a label's text as a string or a view, so a look-up copies nothing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One layout of a text, with the arguments other than the text that tell it apart. `used` starts
// true, so a new layout survives the next ForgetUnusedLayouts.
struct KeptLayout {
    float fontSize = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    glm::vec2 rectMin{0};
    glm::vec2 rectMax{0};
    bool used = true;
    TextBlock block;
};

// A glyph's distance picture as stb_truetype makes it, before it has a place in the atlas.
struct GlyphPicture {
    std::vector<unsigned char> sdf;
    int w = 0, h = 0, xoff = 0, yoff = 0;
};

// Past this many kept layouts (a caller that never forgets) all are dropped at once.
constexpr std::size_t kMaxKeptLayouts = 4096;

}  // namespace

struct FontAtlas::Impl {
    Face faces[2];  // regular, bold
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize, 0);
    std::uint64_t revision = 1;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    // The packing cursor: the next free corner on the current shelf, and the height of the tallest
    // glyph on it.
    int shelfX = 1, shelfY = 1, shelfH = 0;
    std::unordered_map<std::string, std::vector<KeptLayout>, TextHash, std::equal_to<>> kept;
    // Layouts over all the lists in `kept`; kept.size() would count texts only.
    std::size_t keptCount = 0;
    // The pictures made ahead, by glyph key; the rasterising thread adds to it under the lock.
    mutable std::mutex aheadLock;
    std::unordered_map<std::uint64_t, GlyphPicture> ahead;
    std::thread rasteriser;

    ~Impl() {
        // The thread works on this object, and destroying a std::thread that is still joinable
        // ends the program.
        if (rasteriser.joinable()) rasteriser.join();
    }

    // Bold text falls back to the regular face when no bold one was loaded.
    Face& FaceFor(bool bold) { return faces[bold && faces[1].ok ? 1 : 0]; }

    // The code point a face draws for `cp` (a question mark for one it lacks) and its glyph key.
    std::uint64_t KeyOf(std::uint32_t& cp, bool bold) {
        Face& face = FaceFor(bold);
        if (stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp)) == 0 && cp != ' ') cp = '?';
        // The lowest bit is the face really used: 'A' (65) gives 130 in regular and 131 in bold,
        // or 130 for both when bold falls back.
        return (static_cast<std::uint64_t>(cp) << 1) | (&face == &faces[1] ? 1u : 0u);
    }

    // The glyph's distance picture, empty for one with no outline. Reads the face only, so the
    // rasterising thread and the atlas's own thread may both call it.
    GlyphPicture Rasterise(std::uint32_t cp, bool bold) {
        Face& face = FaceFor(bold);
        GlyphPicture p;
        // The outline lies at value 128, and each texel of distance changes it by 128 / 6, about
        // 21.3, so the field reaches 0 just as the padding of 6 texels ends.
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&face.info, face.bakeScale, static_cast<int>(cp), kPadding, 128,
                                  128.0f / static_cast<float>(kPadding), &p.w, &p.h, &p.xoff, &p.yoff);
        if (sdf != nullptr && p.w > 0 && p.h > 0)
            p.sdf.assign(sdf, sdf + static_cast<std::ptrdiff_t>(p.w) * p.h);
        if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
        return p;
    }

    // The picture made ahead for `key`, else one made now.
    GlyphPicture PictureOf(std::uint64_t key, std::uint32_t cp, bool bold) {
        {
            // The picture is copied out under the lock, because the thread may be adding to the
            // map. One not made yet is rasterised here instead of waited for.
            std::lock_guard<std::mutex> hold(aheadLock);
            if (auto it = ahead.find(key); it != ahead.end()) return it->second;
        }
        return Rasterise(cp, bold);
    }

    // Packs left to right on shelves, with a gap of one texel between glyphs. At shelfX 1000 a
    // glyph 30 wide needs 1031 > 1024, so a new shelf opens below the tallest glyph of the old
    // one. False means no height is left.
    bool Place(int w, int h, int& x, int& y) {
        if (shelfX + w + 1 > kSize) {
            shelfX = 1;
            shelfY += shelfH + 1;
            shelfH = 0;
        }
        if (shelfY + h + 1 > kSize) return false;
        x = shelfX;
        y = shelfY;
        shelfX += w + 1;
        shelfH = std::max(shelfH, h);
        return true;
    }

    void Clear() {
        glyphs.clear();
        std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
        shelfX = shelfY = 1;
        shelfH = 0;
        ++revision;
        // Kept layouts point at the old places of the glyphs.
        kept.clear();
        keptCount = 0;
    }

    // Finds the glyph or adds it to the atlas. The reference survives later insertions, as map
    // nodes do not move, but not a Clear, which any call that adds a glyph may cause.
    const Glyph& Get(std::uint32_t cp, bool bold) {
        Face& face = FaceFor(bold);
        const std::uint64_t key = KeyOf(cp, bold);
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        Glyph g;
        int advance = 0;
        int lsb = 0;
        stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(cp), &advance, &lsb);
        g.advance = static_cast<float>(advance) * face.bakeScale;
        const GlyphPicture picture = PictureOf(key, cp, bold);
        const int w = picture.w, h = picture.h, xoff = picture.xoff, yoff = picture.yoff;
        if (!picture.sdf.empty()) {
            int x = 0, y = 0;
            if (!Place(w, h, x, y)) {
                // Full: start over with only what the coming texts need.
                Clear();
                // `cp` may already be the question mark by now; KeyOf gives the same key for it
                // again.
                return Get(cp, bold);
            }
            for (int row = 0; row < h; ++row) {
                std::copy_n(picture.sdf.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
                            pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * kSize + x);
            }
            g.present = true;
            g.x = x;
            g.y = y;
            g.w = w;
            g.h = h;
            g.xoff = static_cast<float>(xoff);
            g.yoff = static_cast<float>(yoff);
            // Only new texels raise the revision; a space is remembered for its advance and leaves
            // the atlas as it was.
            ++revision;
        }
        return glyphs.emplace(key, g).first->second;
    }

    // In texels at kBakeEm, like Glyph::advance, so the two can be added before scaling.
    float Kern(Face& face, std::uint32_t a, std::uint32_t b) {
        return static_cast<float>(
                   stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(a), static_cast<int>(b))) *
               face.bakeScale;
    }
};

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(std::string* error) {
    // The rasterising thread reads the faces being replaced.
    if (impl_->rasteriser.joinable()) impl_->rasteriser.join();
    const char* env = std::getenv("MONSTER_ISLES_FONT_DIR");
    // A variable that is set but empty counts as unset, and the folder built into the program is
    // used.
    const std::string dir = env != nullptr && *env != '\0' ? env : MONSTER_ISLES_FONT_DIR;
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
        Face& f = impl_->faces[i];
        const std::string path = dir + "/" + files[i];
        if (!ReadFile(path, f.data) ||
            !stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
            // Only the regular face is required; without the bold one, loading still succeeds.
            if (i == 0) {
                if (error != nullptr) *error = "cannot read the font " + path;
                return false;
            }
            continue;
        }
        // The size of one font unit in em. With 2048 units to the em, bakeScale is 44 / 2048, and
        // an advance of 1024 units becomes 22 texels.
        const float em = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
        f.bakeScale = em * kBakeEm;
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&f.info, &asc, &desc, &gap);
        f.ascent = static_cast<float>(asc) * em;
        f.descent = static_cast<float>(desc) * em;
        f.lineGap = static_cast<float>(gap) * em;
        f.ok = true;
    }
    return true;
}

bool FontAtlas::loaded() const {
    return impl_->faces[0].ok;
}
const std::vector<std::uint8_t>& FontAtlas::pixels() const {
    return impl_->pixels;
}
std::uint64_t FontAtlas::revision() const {
    return impl_->revision;
}

void FontAtlas::RasteriseAhead(std::string_view text) {
    Impl& m = *impl_;
    if (!loaded()) return;
    // At most one such thread runs at a time; assigning over a joinable std::thread would end the
    // program.
    if (m.rasteriser.joinable()) m.rasteriser.join();
    std::vector<std::uint32_t> cps;
    for (std::size_t i = 0; i < text.size();) cps.push_back(DecodeUtf8(text, i));
    // The thread owns the decoded characters, so the caller's text need not outlive this call.
    m.rasteriser = std::thread([&m, cps = std::move(cps)] {
        for (bool bold : {false, true}) {
            for (std::uint32_t cp : cps) {
                const std::uint64_t key = m.KeyOf(cp, bold);
                {
                    // The lock is held for the look-up and the insertion but not while
                    // rasterising, so PictureOf is not kept waiting for a whole glyph. Characters
                    // a face lacks share the question mark's key and are made once.
                    std::lock_guard<std::mutex> hold(m.aheadLock);
                    if (m.ahead.count(key) != 0) continue;
                }
                GlyphPicture picture = m.Rasterise(cp, bold);
                std::lock_guard<std::mutex> hold(m.aheadLock);
                m.ahead.emplace(key, std::move(picture));
            }
        }
    });
}

void FontAtlas::FinishRasterisingAhead() {
    if (impl_->rasteriser.joinable()) impl_->rasteriser.join();
}

std::size_t FontAtlas::glyphsRasterisedAhead() const {
    std::lock_guard<std::mutex> hold(impl_->aheadLock);
    std::size_t n = 0;
    // Pictures without an outline are in the map too, so that they are not tried again, but are
    // not counted.
    for (const auto& entry : impl_->ahead) n += entry.second.sdf.empty() ? 0 : 1;
    return n;
}

TextBlock FontAtlas::Layout(std::string_view text, float fontSize, bool bold, TextAnchor alignment,
                            glm::vec2 rectMin, glm::vec2 rectMax) {
    TextBlock block;
    if (!loaded() || fontSize <= 0) return block;
    Face& face = impl_->FaceFor(bold);
    const float s = fontSize / kBakeEm;  // texels to text units
    // stb_truetype gives the descent as a negative number below the baseline, hence the
    // subtraction.
    block.lineHeight = (face.ascent - face.descent + face.lineGap) * fontSize;
    const float maxWidth = rectMax.x - rectMin.x;

    std::vector<std::uint32_t> cps;
    for (std::size_t i = 0; i < text.size();) cps.push_back(DecodeUtf8(text, i));

    // Break into lines: at '\n', and before a word that would run past the rectangle's width.
    struct Line {
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    // The pen's step in text units, with the kerning towards the next character. At fontSize 22,
    // `s` is 0.5.
    auto advanceOf = [&](std::size_t k) {
        float a = impl_->Get(cps[k], bold).advance;
        if (k + 1 < cps.size()) a += impl_->Kern(face, cps[k], cps[k + 1]);
        return a * s;
    };
    std::size_t lineBegin = 0;
    float width = 0;
    std::size_t lastBreak = std::string::npos;  // index of the last space on this line
    float widthAtBreak = 0;
    for (std::size_t k = 0; k < cps.size(); ++k) {
        if (cps[k] == '\n') {
            lines.push_back({lineBegin, k, width});
            lineBegin = k + 1;
            width = 0;
            lastBreak = std::string::npos;
            continue;
        }
        if (cps[k] == '\r') continue;
        const float a = advanceOf(k);
        // With steps of 10 and a width of 50, "abc def" breaks at 'e': the line ends before the
        // space with width 30, and 'd' is measured again for the next line. A word with no space
        // before it on its line runs over, and the small tolerance keeps rounding from wrapping a
        // line that just fits.
        if (cps[k] != ' ' && width + a > maxWidth + 1e-3f && lastBreak != std::string::npos && maxWidth > 0) {
            lines.push_back({lineBegin, lastBreak, widthAtBreak});
            lineBegin = lastBreak + 1;
            width = 0;
            for (std::size_t j = lineBegin; j < k; ++j) width += advanceOf(j);
            lastBreak = std::string::npos;
        }
        if (cps[k] == ' ') {
            lastBreak = k;
            widthAtBreak = width;
        }
        width += a;
    }
    // The last line is added even when empty, so empty text still has one line and a final '\n'
    // adds another.
    lines.push_back({lineBegin, cps.size(), width});
    // A line's trailing spaces take no room when it is aligned.
    for (Line& line : lines) {
        while (line.end > line.begin && cps[line.end - 1] == ' ') {
            --line.end;
            line.width -= advanceOf(line.end);
        }
    }

    // Relies on TextAnchor being numbered row by row: value 5 gives column 2 and row 1,
    // right-aligned at middle height.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float blockHeight = block.lineHeight * static_cast<float>(lines.size());
    float top = rectMax.y;
    if (row == 1) top = (rectMin.y + rectMax.y) * 0.5f + blockHeight * 0.5f;
    if (row == 2) top = rectMin.y + blockHeight;
    // The x bounds start at the opposite edges, so the first line's extent replaces them.
    block.blockMin = {rectMax.x, top - blockHeight};
    block.blockMax = {rectMin.x, top};
    const float inv = 1.0f / static_cast<float>(kSize);

    // Half the line gap goes above the first line; the other half remains below the last.
    float baseline = top - face.ascent * fontSize - face.lineGap * fontSize * 0.5f;
    for (const Line& line : lines) {
        float x = rectMin.x;
        if (column == 1) x = (rectMin.x + rectMax.x) * 0.5f - line.width * 0.5f;
        if (column == 2) x = rectMax.x - line.width;
        block.lineWidths.push_back(line.width);
        block.blockMin.x = std::min(block.blockMin.x, x);
        block.blockMax.x = std::max(block.blockMax.x, x + line.width);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Glyph& g = impl_->Get(cps[k], bold);
            if (g.present) {
                GlyphQuad q;
                // Bitmap offsets run down while text runs up, so the signs turn. With baseline
                // 100, yoff -30, height 40 and s 0.5, the quad spans y from 95 to 115. uvMin.y
                // belongs to its top edge.
                q.min = {x + g.xoff * s, baseline - (g.yoff + static_cast<float>(g.h)) * s};
                q.max = {x + (g.xoff + static_cast<float>(g.w)) * s, baseline - g.yoff * s};
                q.uvMin = {static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv};
                q.uvMax = {static_cast<float>(g.x + g.w) * inv, static_cast<float>(g.y + g.h) * inv};
                block.glyphs.push_back(q);
            }
            x += advanceOf(k);
        }
        baseline -= block.lineHeight;
    }
    return block;
}

const TextBlock& FontAtlas::CachedLayout(std::string_view text, float fontSize, bool bold,
                                         TextAnchor alignment, glm::vec2 rectMin, glm::vec2 rectMax) {
    Impl& m = *impl_;
    if (auto it = m.kept.find(text); it != m.kept.end()) {
        for (KeptLayout& k : it->second) {
            // Sizes and rectangles are compared exactly, so a slight change makes a new entry.
            if (k.fontSize == fontSize && k.bold == bold && k.alignment == alignment &&
                k.rectMin == rectMin && k.rectMax == rectMax) {
                k.used = true;
                return k.block;
            }
        }
    }
    if (m.keptCount >= kMaxKeptLayouts) {
        m.kept.clear();
        m.keptCount = 0;
    }
    // Laying out may fill the atlas and start it over, which drops what was kept: look the slot up after.
    TextBlock block = Layout(text, fontSize, bold, alignment, rectMin, rectMax);
    KeptLayout k;
    k.fontSize = fontSize;
    k.bold = bold;
    k.alignment = alignment;
    k.rectMin = rectMin;
    k.rectMax = rectMax;
    k.block = std::move(block);
    auto it = m.kept.find(text);
    if (it == m.kept.end()) it = m.kept.emplace(std::string(text), std::vector<KeptLayout>()).first;
    it->second.push_back(std::move(k));
    ++m.keptCount;
    return it->second.back().block;
}

// A layout is dropped when two calls pass without CachedLayout returning it in between: the first
// clears its mark, the second finds it still clear.
void FontAtlas::ForgetUnusedLayouts() {
    Impl& m = *impl_;
    m.keptCount = 0;
    for (auto it = m.kept.begin(); it != m.kept.end();) {
        auto& list = it->second;
        std::erase_if(list, [](const KeptLayout& k) { return !k.used; });
        for (KeptLayout& k : list) k.used = false;
        m.keptCount += list.size();
        it = list.empty() ? m.kept.erase(it) : std::next(it);
    }
}

std::size_t FontAtlas::cachedLayouts() const {
    return impl_->keptCount;
}

}  // namespace engine
