/*
 * Paints a 512 × 512 picture in memory and hands it to the engine's sprites as 8-bit RGBA. Each
 * shape is a signed distance function paired with a colour function: Canvas samples the first at
 * pixel centres, turns the distance into coverage and blends the second's colour over what is
 * already there. There are no separate layers, so the order of the calls in RegisterLogoPicture is
 * the stacking order, from the white ring at the back to the title in front. Coordinates are
 * pixels, with y growing downward.
 */
#include "content/logo_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/sprites.h"

namespace game {

namespace {

constexpr int kSize = 512;

// Pixels are stored row by row and start fully transparent. Their colour is not multiplied by
// their alpha.
struct Canvas {
    std::vector<glm::vec4> px = std::vector<glm::vec4>(static_cast<std::size_t>(kSize * kSize), glm::vec4(0));
    // Blends a colour over a pixel with the coverage `a` (0..1).
    void Blend(int x, int y, glm::vec3 c, float a) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize || a <= 0) return;
        glm::vec4& d = px[static_cast<std::size_t>(y) * kSize + x];
        // Dividing by the combined alpha keeps the colour at full strength on soft edges: white at
        // coverage 0.5 over an empty pixel stays white with alpha 0.5 instead of turning grey.
        const float out = a + d.a * (1 - a);
        if (out <= 0) return;
        d = glm::vec4((c * a + glm::vec3(d) * d.a * (1 - a)) / out, out);
    }
    // Fills where the signed distance `sdf` (pixels, negative inside) is below zero, smoothed over a pixel.
    template <class F, class C>
    void Fill(F sdf, C color) {
        FillWithin({0, 0}, {kSize, kSize}, sdf, color);
    }
    // The same over the pixels [from, to) only: a small shape need not visit the whole picture.
    template <class F, class C>
    void FillWithin(glm::ivec2 from, glm::ivec2 to, F sdf, C color) {
        from = glm::clamp(from, glm::ivec2(0), glm::ivec2(kSize));
        to = glm::clamp(to, glm::ivec2(0), glm::ivec2(kSize));
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float d = sdf(p);
                // Coverage is 1 from half a pixel inside the edge, 0.5 on it and 0 from half a
                // pixel outside. The test only spares the colour function where nothing could be
                // drawn.
                if (d < 1.0f) Blend(x, y, color(p), std::clamp(0.5f - d, 0.0f, 1.0f));
            }
        }
    }
};

float Circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}
float Ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
    // An approximation that is exact only on the edge itself. Scaling by the smaller radius
    // shortens distances along the longer one: 15 pixels beyond the side tip of a 150 × 52 ellipse
    // reads as 5.2, so its edge is softer there.
    const glm::vec2 q = (p - c) / r;
    return (glm::length(q) - 1.0f) * std::min(r.x, r.y);
}
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round) {
    // The rounding is taken off the half size first and added back as distance, so the box keeps
    // its full size and only its corners change. `round` must not exceed either half side.
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

glm::vec3 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

// A blocky 5 × 7 alphabet for the title.
const std::array<const char*, 7>* Glyph(char c) {
    static const std::array<const char*, 7> M{"10001", "11011", "10101", "10101", "10001", "10001", "10001"};
    static const std::array<const char*, 7> O{"01110", "10001", "10001", "10001", "10001", "10001", "01110"};
    static const std::array<const char*, 7> N{"10001", "11001", "10101", "10011", "10001", "10001", "10001"};
    static const std::array<const char*, 7> S{"01111", "10000", "10000", "01110", "00001", "00001", "11110"};
    static const std::array<const char*, 7> T{"11111", "00100", "00100", "00100", "00100", "00100", "00100"};
    static const std::array<const char*, 7> E{"11111", "10000", "10000", "11110", "10000", "10000", "11111"};
    static const std::array<const char*, 7> R{"11110", "10001", "10001", "11110", "10100", "10010", "10001"};
    static const std::array<const char*, 7> I{"11111", "00100", "00100", "00100", "00100", "00100", "11111"};
    static const std::array<const char*, 7> L{"10000", "10000", "10000", "10000", "10000", "10000", "11111"};
    switch (c) {
        case 'M':
            return &M;
        case 'O':
            return &O;
        case 'N':
            return &N;
        case 'S':
            return &S;
        case 'T':
            return &T;
        case 'E':
            return &E;
        case 'R':
            return &R;
        case 'I':
            return &I;
        case 'L':
            return &L;
        // Only the letters of the two titles exist. Title draws nothing for another character but
        // still moves on by a letter's width.
        default:
            return nullptr;
    }
}

// The first pixel a square of half side `half` around `c` can touch (with a pixel of smoothing
// and one to spare), and the width of the pixels it spans.
glm::ivec2 Around(glm::vec2 c, float half) {
    return glm::ivec2(glm::floor(c - glm::vec2(half + 2)));
}
// Twice the 2 pixels of margin in Around, and one more for the fraction that its floor cuts off.
glm::ivec2 Span(float half) {
    return glm::ivec2(static_cast<int>(std::ceil(2 * half + 5)));
}

void Title(Canvas& canvas, const std::string& text, float centreX, float top, float cell, glm::vec3 color,
           glm::vec3 outline) {
    // A letter takes five cells and a gap of one, and the last gap is not counted. "MONSTER" at
    // cell 8 is 7 * 48 - 8 = 328 wide, so centred on 256 it starts at x = 92.
    const float width = static_cast<float>(text.size()) * 6 * cell - cell;
    float x0 = centreX - width / 2;
    for (char ch : text) {
        if (const auto* g = Glyph(ch)) {
            // Each lit cell of the glyph as a box reaching `margin` past the cell, rounded by `round`.
            const auto cells = [&](float margin, float round, glm::vec3 fill) {
                for (int row = 0; row < 7; ++row) {
                    for (int col = 0; col < 5; ++col) {
                        if ((*g)[static_cast<std::size_t>(row)][col] != '1') continue;
                        const glm::vec2 c(x0 + (static_cast<float>(col) + 0.5f) * cell,
                                          top + (static_cast<float>(row) + 0.5f) * cell);
                        canvas.FillWithin(
                            Around(c, cell * 0.5f + margin),
                            Around(c, cell * 0.5f + margin) + Span(cell * 0.5f + margin),
                            [&](glm::vec2 p) { return Box(p, c, glm::vec2(cell * 0.5f + margin), round); },
                            [&](glm::vec2) { return fill; });
                    }
                }
            };
            // The outline under the whole glyph first, so that it never covers a neighbouring cell.
            cells(3, 3, outline);
            // The 0.8 makes neighbouring lit cells overlap. Without it, a border running through a
            // pixel's centre would get half coverage from each cell and let a quarter of the
            // outline show through.
            cells(0.8f, 1, color);
        }
        // The gap of one cell must hold this letter's fill (0.8) and the next one's outline (3),
        // or the next letter would paint over this one. At cell 5.5 that leaves 1.7 pixels.
        x0 += 6 * cell;
    }
}

}  // namespace

void RegisterLogoPicture(engine::Engine& engine) {
    Canvas c;
    const glm::vec2 centre(256, 236);
    // The emblem: a sky that fades into the sea, in a white ring.
    c.Fill([&](glm::vec2 p) { return Circle(p, centre, 206); }, [](glm::vec2) { return glm::vec3(1); });
    // Smaller than the white disc by 14 pixels, which is the width of ring left showing.
    c.Fill([&](glm::vec2 p) { return Circle(p, centre, 192); },
           [&](glm::vec2 p) {
               return glm::mix(Rgb(120, 200, 250), Rgb(250, 220, 160),
                               std::clamp((p.y - 60) / 200, 0.0f, 1.0f));
           });
    // The greater of two distances is inside only where both are, so this is the part of the disc
    // below y = 270. At (256, 300) it is max(-128, -30) = -30, inside. The island and the grin are
    // cut with the same trick.
    c.Fill([&](glm::vec2 p) { return std::max(Circle(p, centre, 192), 270 - p.y); },
           [&](glm::vec2 p) {
               return glm::mix(Rgb(60, 160, 220), Rgb(30, 100, 180),
                               std::clamp((p.y - 270) / 150, 0.0f, 1.0f));
           });
    c.Fill(
        [&](glm::vec2 p) {
            return Circle(p, {350, 120}, 34);
        },
        [](glm::vec2) { return Rgb(255, 236, 150); });
    // The island and its palm.
    c.Fill(
        [&](glm::vec2 p) {
            return std::max(Ellipse(p, {256, 290}, {150, 52}), p.y - 300);
        },
        [](glm::vec2) { return Rgb(240, 214, 150); });
    // Both ellipses reach up to y = 238, but the grass is 30 pixels narrower on each side and cut
    // off 8 higher, which leaves a rim of sand at the sides and below.
    c.Fill(
        [&](glm::vec2 p) {
            return std::max(Ellipse(p, {256, 282}, {120, 44}), p.y - 292);
        },
        [](glm::vec2) { return Rgb(110, 190, 90); });
    c.Fill(
        [&](glm::vec2 p) {
            return Box(p, {150, 215}, {6, 60}, 4);
        },
        [](glm::vec2) { return Rgb(140, 96, 60); });
    for (int leaf = 0; leaf < 5; ++leaf) {
        // With y downward, negative angles point up: the leaves fan from upper left (-2.6) over
        // the top to the right (-0.4). The ellipses themselves are not turned, only their centres
        // move, 23 pixels out from the crown.
        const float a = -2.6f + 0.55f * static_cast<float>(leaf);
        const glm::vec2 tip = glm::vec2(150, 160) + glm::vec2(std::cos(a), std::sin(a)) * 46.0f;
        c.Fill(
            [&](glm::vec2 p) {
                return Ellipse(p, (tip + glm::vec2(150, 160)) * 0.5f, {30, 12});
            },
            [](glm::vec2) { return Rgb(60, 150, 70); });
    }
    // The monster: a round fire-orange creature with big eyes, ears and a grin.
    const glm::vec2 m(280, 210);
    // The ears come before the body, which then covers their lower halves.
    c.Fill([&](glm::vec2 p) { return Circle(p, m + glm::vec2(-44, -58), 20); },
           [](glm::vec2) { return Rgb(240, 120, 60); });
    c.Fill([&](glm::vec2 p) { return Circle(p, m + glm::vec2(44, -58), 20); },
           [](glm::vec2) { return Rgb(240, 120, 60); });
    c.Fill(
        [&](glm::vec2 p) {
            return std::max(Ellipse(p, m, {78, 70}), p.y - 280);
        },
        [&](glm::vec2 p) {
            return glm::mix(Rgb(255, 160, 80), Rgb(230, 100, 50), std::clamp((p.y - 150) / 130, 0.0f, 1.0f));
        });
    for (float side : {-1.0f, 1.0f}) {
        c.Fill([&](glm::vec2 p) { return Circle(p, m + glm::vec2(side * 28, -12), 19); },
               [](glm::vec2) { return glm::vec3(1); });
        // The shift of 4 is not multiplied by `side`, so both pupils look the same way instead of
        // mirroring each other. The glints below do the same.
        c.Fill([&](glm::vec2 p) { return Circle(p, m + glm::vec2(side * 28 + 4, -10), 10); },
               [](glm::vec2) { return Rgb(40, 30, 40); });
        c.Fill([&](glm::vec2 p) { return Circle(p, m + glm::vec2(side * 28 + 8, -15), 3.5f); },
               [](glm::vec2) { return glm::vec3(1); });
        c.Fill([&](glm::vec2 p) { return Circle(p, m + glm::vec2(side * 52, 18), 10); },
               [](glm::vec2) { return Rgb(255, 140, 120); });
    }
    c.Fill(
        [&](glm::vec2 p) {
            return std::max(Ellipse(p, m + glm::vec2(0, 22), {24, 16}), m.y + 22 - p.y);
        },
        [](glm::vec2) { return Rgb(120, 40, 40); });
    // The banner and the title.
    c.Fill(
        [&](glm::vec2 p) {
            return Box(p, {256, 410}, {236, 66}, 28);
        },
        [](glm::vec2) { return Rgb(40, 70, 130); });
    // Set 4 pixels higher than the dark box and 8 smaller each way, so the rim is 4 wide on top, 8
    // at the sides and 12 below, like a thick lower edge.
    c.Fill(
        [&](glm::vec2 p) {
            return Box(p, {256, 406}, {228, 58}, 24);
        },
        [](glm::vec2) { return Rgb(70, 110, 200); });
    Title(c, "MONSTER", 256, 360, 8.0f, Rgb(255, 214, 80), Rgb(30, 40, 80));
    // The spacing is tight: the first line ends at 416 and this one starts at 422, so their 3
    // pixel outlines meet at 419. This line's outline ends at 463.5, just inside the blue box's
    // edge at 464.
    Title(c, "ISLES", 256, 422, 5.5f, glm::vec3(1), Rgb(30, 40, 80));

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4));
    for (std::size_t i = 0; i < c.px.size(); ++i) {
        // Kept within 0..1 so that the rounded value fits a byte; 0.5 becomes 128.
        const glm::vec4 v = glm::clamp(c.px[i], glm::vec4(0), glm::vec4(1));
        for (int k = 0; k < 4; ++k)
            rgba[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(v[k] * 255));
    }
    engine::Sprites::Of(engine).RegisterSprite("logo", kSize, kSize, std::move(rgba));
}

}  // namespace game
