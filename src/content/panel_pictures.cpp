/*
 * Paints the panels' pictures in code and registers each one as a named sprite. Every painter
 * works the same way: it makes a PictureCanvas, lays shapes over one another as signed distances,
 * turns the result into RGBA bytes and hands them to the sprite registry. Since each fill blends
 * over what is already there, the order of the fills decides what hides what. The island views
 * also read the terrain: a coarse grid of ground heights colours the land and sea and then decides
 * where scenery may stand. Random placement starts from fixed seeds, so the same terrain gives the
 * same picture on every run.
 */
#include "content/panel_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/island.h"
#include "content/island_terrain.h"
#include "content/picture_canvas.h"
#include "platform/render/sprites.h"

namespace game {

namespace {

constexpr int kAreaWidth = 256;
constexpr int kAreaHeight = 160;
// Picture row where the sky ends and the ground begins, leaving 160 - 46 = 114 rows of ground.
// Keep it a whole number: it is compared with pixel centres as a float but also cast to int to
// index rows.
constexpr float kHorizon = 46;
// The island seen from high above the south shore: one unit of x is a pixel, one of z half a pixel.
constexpr glm::vec2 kIslandCentre(128, 104);
// Pixels per unit of z. World divides by it and the scenery placement multiplies by it, so the two
// must keep using the same value.
constexpr float kDepthScale = 0.5f;

glm::vec3 Rgb3Of(glm::vec4 c) {
    return glm::vec3(c);
}

// The sky of every island, top and horizon colours.
struct Sky {
    glm::vec3 top, horizon;
};
// Island 0 has no case of its own and takes the default sky, as would any id outside 1 to 5.
Sky SkyOf(int idArea) {
    switch (idArea) {
        case 1:
            return {Rgb3(120, 170, 220), Rgb3(250, 214, 170)};
        case 2:
            return {Rgb3(90, 170, 230), Rgb3(255, 236, 190)};
        case 3:
            return {Rgb3(150, 176, 206), Rgb3(230, 236, 244)};
        case 4:
            return {Rgb3(60, 40, 48), Rgb3(200, 110, 70)};
        case 5:
            return {Rgb3(30, 24, 70), Rgb3(150, 100, 170)};
        default:
            return {Rgb3(80, 160, 235), Rgb3(200, 232, 250)};
    }
}

// A small linear congruential generator. The state wraps modulo 2^32, and whoever creates it
// supplies the seed, so a sequence can be repeated exactly.
struct Scatter {
    std::uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and
        // stays below 1. The dropped low bits are the least random ones in this kind of generator.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// The ground heights under the view, four pixels apart, read back with a blend of the four nearest:
// the island's own shape at a sixteenth of the cost of asking for every pixel.
class HeightGrid {
public:
    // Samples the terrain at every grid point once, 65 x 30 = 1950 calls, where one per ground
    // pixel would take 256 x 114 = 29184.
    explicit HeightGrid(int idArea) {
        for (int j = 0; j < kRows; ++j) {
            for (int i = 0; i < kCols; ++i) {
                const glm::vec2 w =
                    World({static_cast<float>(i * kStep), kHorizon + static_cast<float>(j * kStep)});
                h_[static_cast<std::size_t>(j) * kCols + static_cast<std::size_t>(i)] =
                    IslandGroundHeight(idArea, w.x, w.y);
            }
        }
    }
    // From a picture point to the island's x and z. Pixel (128, 104) is the origin, and (128, 46)
    // on the horizon is (46 - 104) / 0.5 = -116 in z.
    static glm::vec2 World(glm::vec2 pixel) {
        return {pixel.x - kIslandCentre.x, (pixel.y - kIslandCentre.y) / kDepthScale};
    }
    // Pixel (10, 60) gives gx 2.5 and gy 3.5, so it blends columns 2 and 3 with rows 3 and 4, half
    // of each. A point outside the ground view reads the nearest edge.
    float At(glm::vec2 pixel) const {
        // The limit is just under the last index: at most 63.999 here, so i is at most 63 and the
        // read of i + 1 stays inside the 65 columns. The rows work the same way.
        const float gx = std::clamp(pixel.x / kStep, 0.0f, kCols - 1.001f);
        const float gy = std::clamp((pixel.y - kHorizon) / kStep, 0.0f, kRows - 1.001f);
        const int i = static_cast<int>(gx), j = static_cast<int>(gy);
        const float fx = gx - static_cast<float>(i), fy = gy - static_cast<float>(j);
        const auto h = [&](int a, int b) {
            return h_[static_cast<std::size_t>(b) * kCols + static_cast<std::size_t>(a)];
        };
        return glm::mix(glm::mix(h(i, j), h(i + 1, j), fx), glm::mix(h(i, j + 1), h(i + 1, j + 1), fx), fy);
    }

private:
    static constexpr int kStep = 4;
    static constexpr int kCols = kAreaWidth / kStep + 1;
    // 114 / 4 is 28 in whole numbers. One more row closes the last full step and another covers
    // the two pixels left over: the lowest pixel centre, 159.5, lies at 28.375 and needs rows 28
    // and 29.
    static constexpr int kRows = static_cast<int>(kAreaHeight - kHorizon) / kStep + 2;
    std::array<float, static_cast<std::size_t>(kCols* kRows)> h_{};
};

// The scenery of each island, one shape per look, standing with its foot at `at`.
void Scenery(PictureCanvas& c, int idArea, glm::vec2 at, float s, const IslandPalette& p) {
    // Picture y grows downwards, so subtracting from `at` goes up. The palette's leaf colours also
    // serve things without leaves: the crack on island 4 and the crystal on island 5.
    const glm::vec3 leaf = Rgb3Of(p.leaf), dark = Rgb3Of(p.leafDark), trunk = Rgb3Of(p.trunk);
    switch (idArea) {
        case 2: {  // a cactus with two arms
            const auto cactus = [&](glm::vec2 q) {
                // The smallest distance joins the three strokes into one shape, so they are filled
                // once and leave no seams where they overlap.
                return std::min(
                    {SdSegment(q, at, at - glm::vec2(0, 9 * s), 1.8f * s),
                     SdSegment(q, at - glm::vec2(0, 4 * s), at - glm::vec2(3.5f * s, 7 * s), 1.2f * s),
                     SdSegment(q, at - glm::vec2(0, 5 * s), at - glm::vec2(-3.5f * s, 8 * s), 1.2f * s)});
            };
            // The box must hold the whole shape, as Fill visits little beyond it. The arms reach
            // 3.5 + 1.2 = 4.7 times s sideways, within the 6 allowed.
            c.Fill(at - glm::vec2(6 * s, 12 * s), at + glm::vec2(6 * s, 2 * s), cactus, dark);
            break;
        }
        case 3: {  // a pine with snow on its tip
            const auto pine = [&](glm::vec2 q) {
                return SdPolygon(
                    q, {at + glm::vec2(0, -13 * s), at + glm::vec2(5 * s, 0), at + glm::vec2(-5 * s, 0)});
            };
            c.Fill(at - glm::vec2(6 * s, 14 * s), at + glm::vec2(6 * s, 1), pine, dark);
            // The cap shares the pine's tip. At its lower edge the pine is 5 * 5.5 / 13 = 2.12
            // times s wide on each side, so the cap's 2.2 covers it fully with a slight overhang.
            const auto cap = [&](glm::vec2 q) {
                return SdPolygon(q, {at + glm::vec2(0, -13 * s), at + glm::vec2(2.2f * s, -7.5f * s),
                                     at + glm::vec2(-2.2f * s, -7.5f * s)});
            };
            c.Fill(at - glm::vec2(3 * s, 14 * s), at + glm::vec2(3 * s, -7 * s), cap, glm::vec3(1));
            break;
        }
        case 4: {  // a dark boulder with a glowing crack
            const glm::vec3 rock = Rgb3Of(p.rock);
            c.Fill(
                at - glm::vec2(5 * s, 6 * s), at + glm::vec2(5 * s, 1),
                [&](glm::vec2 q) {
                    return SdEllipse(q, at - glm::vec2(0, 2.5f * s), glm::vec2(4.5f, 3) * s);
                },
                [&](glm::vec2 q) { return rock * (1.2f - 0.08f * (q.y - at.y + 5 * s)); });
            // The stroke's half width of 0.5 is not multiplied by s, so the crack stays about a
            // pixel wide on near and far boulders alike.
            c.Fill(
                at - glm::vec2(3 * s, 4 * s), at + glm::vec2(3 * s, 0),
                [&](glm::vec2 q) {
                    return SdSegment(q, at - glm::vec2(2 * s, 3 * s), at - glm::vec2(-1.5f * s, 1.5f * s),
                                     0.5f);
                },
                leaf);
            break;
        }
        case 5: {  // a crystal
            const auto crystal = [&](glm::vec2 q) {
                return SdPolygon(q, {at + glm::vec2(0, -12 * s), at + glm::vec2(3.5f * s, -4 * s), at,
                                     at + glm::vec2(-3.5f * s, -4 * s)});
            };
            // The colour changes at the vertical line through the foot, which gives the flat shape
            // a light left face and a dark right one.
            c.Fill(at - glm::vec2(4 * s, 13 * s), at + glm::vec2(4 * s, 1), crystal,
                   [&](glm::vec2 q) { return q.x < at.x ? glm::mix(leaf, glm::vec3(1), 0.35f) : dark; });
            break;
        }
        default: {  // a round tree: green on the meadow, orange in the autumn wood
            // The trunk goes first. It rises to 5 times s and the crown starts at 3 times s, so
            // the crown hides the trunk's top.
            c.Fill(
                at - glm::vec2(2, 5 * s), at + glm::vec2(2, 0),
                [&](glm::vec2 q) {
                    return SdBox(q, at - glm::vec2(0, 2.5f * s), glm::vec2(0.9f * s, 2.5f * s));
                },
                trunk);
            const glm::vec2 crown = at - glm::vec2(0, 8 * s);
            c.Fill(
                crown - glm::vec2(6 * s), crown + glm::vec2(6 * s),
                [&](glm::vec2 q) { return SdEllipse(q, crown, glm::vec2(4.5f, 5.0f) * s); },
                [&](glm::vec2 q) {
                    // Shades along the diagonal: fully light where the x and y offsets from the
                    // centre add up to -4 times s, half and half at the centre, fully dark at +4
                    // times s.
                    return glm::mix(glm::mix(leaf, glm::vec3(1), 0.25f), dark,
                                    std::clamp((q.x - crown.x + q.y - crown.y) / (8 * s) + 0.5f, 0.0f, 1.0f));
                });
            break;
        }
    }
}

// Works from back to front: base pixels, things in the sky, the volcano, the scenery, and the
// rounded corners last.
void PaintArea(engine::Sprites& sprites, int idArea) {
    PictureCanvas c(kAreaWidth, kAreaHeight);
    const IslandPalette p = IslandPaletteOf(idArea);
    const Sky sky = SkyOf(idArea);
    const HeightGrid ground(idArea);
    const IslandTerrain& terrain = IslandTerrainOf(idArea);
    const glm::vec3 sea = Rgb3Of(p.sea), sand = Rgb3Of(p.sand), grass = Rgb3Of(p.grass);

    // The sky, the sea and the island's ground, pixel by pixel; the heights once a pixel, so the
    // light on the slopes reads its neighbours from them.
    const int rows = kAreaHeight - static_cast<int>(kHorizon);
    // Row 0 here is picture row 46. Only the ground rows are stored.
    std::vector<float> heights(static_cast<std::size_t>(rows) * kAreaWidth);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < kAreaWidth; ++x) {
            heights[static_cast<std::size_t>(y) * kAreaWidth + static_cast<std::size_t>(x)] =
                ground.At({static_cast<float>(x) + 0.5f, kHorizon + static_cast<float>(y) + 0.5f});
        }
    }
    // Clamps both indices, so the slope below can ask for neighbours two pixels away at the
    // picture's edges and gets the edge pixel's height.
    const auto height = [&](int x, int y) {
        return heights[static_cast<std::size_t>(std::clamp(y, 0, rows - 1)) * kAreaWidth +
                       static_cast<std::size_t>(std::clamp(x, 0, kAreaWidth - 1))];
    };
    for (int y = 0; y < kAreaHeight; ++y) {
        for (int x = 0; x < kAreaWidth; ++x) {
            const float fy = static_cast<float>(y) + 0.5f;
            glm::vec3 col;
            if (fy < kHorizon) {
                col = glm::mix(sky.top, sky.horizon, fy / kHorizon);
            } else {
                const int row = y - static_cast<int>(kHorizon);
                const float h = height(x, row);
                // Full at the horizon and gone 30 pixels below it: at fy = 61 it is 0.5.
                const float haze = std::clamp(1 - (fy - kHorizon) / 30, 0.0f, 1.0f);
                const glm::vec2 w = HeightGrid::World({static_cast<float>(x) + 0.5f, fy});
                // The water body is looked up only for ground below -0.5. A null result falls
                // through to the sea colours.
                const IslandWater* water = h < -0.5f ? WaterAt(terrain, w.x, w.y) : nullptr;
                if (water != nullptr && water->lava && LandHeight(terrain, w.x, w.y) > -0.6f) {
                    col = glm::mix(Rgb3(255, 120, 40), Rgb3(255, 200, 90), 0.3f * haze);
                } else if (h < -0.5f) {
                    // Goes from 0 at a height of -0.5 to 1 at -4, so -2.25 gives 0.5. Shallow
                    // water is the sea colour mixed with 45 percent white, deep water the sea
                    // colour at 85 percent.
                    const float depth = std::clamp((-h - 0.5f) / 3.5f, 0.0f, 1.0f);
                    col = glm::mix(glm::mix(sea, glm::vec3(1), 0.45f), sea * 0.85f, depth);
                    col = glm::mix(col, sky.horizon, 0.5f * haze);
                } else if (h < 0.12f) {
                    col = sand;
                } else {
                    // Light from the upper left: slopes facing it are lighter.
                    const float slope = height(x - 2, row - 2) - height(x + 2, row + 2);
                    // On flat ground a height of 0.2 gives 0.92 and one of 1.2 gives 1.0. The
                    // clamp keeps steep ground from turning black or washing out.
                    col = grass * std::clamp(0.92f + 0.08f * (h - 0.2f) + 0.5f * slope, 0.6f, 1.3f);
                }
            }
            // Written directly, without blending. With alpha 1 everywhere, the fills that follow
            // leave the picture opaque.
            c.At(x, y) = glm::vec4(col, 1);
        }
    }

    // What hangs in the sky of each island.
    if (idArea == 5) {
        Scatter twinkle{static_cast<std::uint32_t>(77)};
        for (int i = 0; i < 18; ++i) {
            // The height range stops 8 pixels above the horizon, so no star touches the sea or the
            // land.
            const glm::vec2 at(twinkle.Next() * kAreaWidth, twinkle.Next() * (kHorizon - 8));
            c.Fill(
                at - glm::vec2(2), at + glm::vec2(2), [&](glm::vec2 q) { return SdCircle(q, at, 0.8f); },
                glm::vec3(1), 0.9f);
        }
        c.Fill(
            {190, 4}, {222, 36},
            [](glm::vec2 q) {
                // The larger of one distance and the negative of another cuts the second circle
                // out of the first, leaving a crescent. At (197, 24) the values are -3.2 and -6,
                // so it is inside; at the moon's own centre the second is +3.8, so it is cut away.
                return std::max(SdCircle(q, {206, 20}, 13), -SdCircle(q, {212, 16}, 11));
            },
            Rgb3(250, 244, 210));
    } else if (idArea == 4) {
        for (int i = 0; i < 4; ++i) {
            // Each puff is 9 pixels further right and higher than the last and 3 larger in radius,
            // from (134, 42) with radius 7 to (161, 15) with radius 16.
            const glm::vec2 puff(134.0f + 9.0f * static_cast<float>(i), 42.0f - 9.0f * static_cast<float>(i));
            const float r = 7.0f + 3.0f * static_cast<float>(i);
            c.Fill(
                puff - glm::vec2(r), puff + glm::vec2(r), [&](glm::vec2 q) { return SdCircle(q, puff, r); },
                Rgb3(90, 80, 84), 0.8f);
        }
    } else {
        const glm::vec2 sun(206, 20);
        c.Fill(
            sun - glm::vec2(14), sun + glm::vec2(14), [&](glm::vec2 q) { return SdCircle(q, sun, 11); },
            idArea == 3 ? Rgb3(250, 250, 255) : Rgb3(255, 236, 150), idArea == 3 ? 0.8f : 1.0f);
        for (int i = 0; i < 2; ++i) {
            const glm::vec2 cloud(50.0f + 110.0f * static_cast<float>(i),
                                  18.0f + 8.0f * static_cast<float>(i));
            c.Fill(
                cloud - glm::vec2(22, 10), cloud + glm::vec2(22, 10),
                [&](glm::vec2 q) {
                    // The round bump reaches 12 pixels above the cloud's centre while the box
                    // reaches 10. The two pixels Fill adds around a box cover the difference, so a
                    // smaller margin there would cut the bump flat.
                    return std::min(SdEllipse(q, cloud, {18, 6}), SdCircle(q, cloud + glm::vec2(-4, -5), 7));
                },
                glm::vec3(1), 0.85f);
        }
    }

    // The volcano in the middle of the volcanic island, lava running down from its glowing top.
    if (idArea == 4) {
        const glm::vec3 rock = Rgb3Of(p.rock);
        c.Fill(
            {78, 50}, {178, 108},
            [](glm::vec2 q) {
                return SdPolygon(q, {{116, 56}, {140, 56}, {176, 104}, {80, 104}});
            },
            [&](glm::vec2 q) { return rock * (q.x < 128 ? 1.25f : 0.95f); });
        // Each stream starts near the crater at 0.3 of its sideways offset and spreads to the full
        // offset at the foot: -14 runs from x = 123.8 to 114.
        for (float dx : {-14.0f, 4.0f, 16.0f}) {
            c.Fill(
                {100, 54}, {160, 100},
                [&](glm::vec2 q) {
                    return SdSegment(q, {128 + dx * 0.3f, 57}, {128 + dx, 96}, 1.6f);
                },
                Rgb3(255, 120, 40));
        }
        // Painted after the streams, so that it covers their round upper ends.
        c.Fill(
            {112, 50}, {144, 62},
            [](glm::vec2 q) {
                return SdEllipse(q, {128, 56}, {12, 3.5f});
            },
            Rgb3(255, 200, 80));
    }

    // The scenery, the farthest first.
    Scatter rnd{static_cast<std::uint32_t>(911 + idArea * 131)};
    std::vector<glm::vec2> spots;
    const float radius = IslandRadius(idArea);
    // At most 70 tries for at most 34 spots. A rejected try still counts, so an island with little
    // grass simply gets less scenery and the loop always ends.
    for (int i = 0; i < 70 && spots.size() < 34; ++i) {
        const float a = rnd.Next() * 6.2831853f;
        // The square root spreads the spots evenly over the disc; without it they would crowd the
        // centre. A draw of 0.25 gives half the radius, which encloses a quarter of the area.
        const float r = std::sqrt(rnd.Next()) * (radius - 14);
        if (r < 16) continue;
        // The reverse of HeightGrid::World: the z part is halved, so the circle of spots becomes a
        // flat ellipse in the picture.
        const glm::vec2 at(kIslandCentre.x + r * std::cos(a),
                           kIslandCentre.y + r * std::sin(a) * kDepthScale);
        // A little above the 0.12 where sand ends, so scenery stands on grass and not on the beach
        // or in water.
        if (ground.At(at) < 0.15f) continue;
        // The volcano's outline widened by 6 pixels on each side and 4 at top and bottom, which
        // keeps the boulders' feet off the cone.
        if (idArea == 4 && SdPolygon(at, {{110, 52}, {146, 52}, {182, 108}, {74, 108}}) < 0) continue;
        spots.push_back(at);
    }
    std::sort(spots.begin(), spots.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    // Size grows towards the viewer: 0.8 at the horizon, 1.05 at y = 103 and 1.3 at the bottom
    // edge, 114 being the height of the ground part.
    for (const glm::vec2& at : spots) Scenery(c, idArea, at, 0.8f + 0.5f * (at.y - kHorizon) / 114, p);

    // Round corners, so the view sits inside its button.
    c.RoundCorners(14);
    // The corners are cut after every fill, because a later fill over them would raise their alpha
    // again. The name must match its entry in PanelPictureNames.
    sprites.RegisterSprite("area" + std::to_string(idArea), kAreaWidth, kAreaHeight, c.Rgba());
}

// An area button's background: a lit gold frame with a warm glow when chosen, a quiet slate one
// otherwise.
void PaintAreaBackground(engine::Sprites& sprites, bool selected) {
    constexpr int kW = 160, kH = 125;
    PictureCanvas c(kW, kH);
    const glm::vec2 mid(kW / 2.0f, kH / 2.0f);
    // Makes the distance function of a rounded card set in from the picture's edge. The inner
    // lambda copies its captures because inset and round are gone once card returns.
    const auto card = [&](float inset, float round) {
        return [=](glm::vec2 q) { return SdBox(q, mid, mid - glm::vec2(inset), round); };
    };
    if (selected) {
        // Two faint layers make a stepped glow: the outer ring has an alpha of 0.3, and where both
        // overlap it is 0.3 + 0.3 * 0.7 = 0.51.
        c.FillAll(card(0, 24), Rgb3(255, 220, 90), 0.3f);
        c.FillAll(card(2.5f, 22), Rgb3(255, 220, 90), 0.3f);
        c.FillAll(card(5, 20),
                  [&](glm::vec2 q) { return glm::mix(Rgb3(255, 236, 130), Rgb3(230, 150, 30), q.y / kH); });
        // Set in 12 against the gold card's 5, so 7 pixels of gold stay visible as the frame.
        c.FillAll(card(12, 12),
                  [&](glm::vec2 q) { return glm::mix(Rgb3(255, 250, 226), Rgb3(255, 216, 140), q.y / kH); });
    } else {
        // Starts at the same inset and rounding as the gold frame, so the card keeps its size and
        // place when the selection changes. The outer 5 pixels stay transparent.
        c.FillAll(card(5, 20), Rgb3(70, 84, 110));
        c.FillAll(card(8, 17),
                  [&](glm::vec2 q) { return glm::mix(Rgb3(58, 68, 92), Rgb3(34, 40, 58), q.y / kH); });
    }
    sprites.RegisterSprite(selected ? "area_bg_selected" : "area_bg_normal", kW, kH, c.Rgba());
}

constexpr int kIcon = 96;
const glm::vec3 kEdge = Rgb3(30, 30, 44);

// A padlock: a silver shackle over a gold body with a keyhole.
void PaintLock(engine::Sprites& sprites) {
    PictureCanvas c(kIcon, kIcon);
    const auto shackle = [](glm::vec2 q) {
        const glm::vec2 top(48, 40);
        // Above y = 40 this is a ring between radii 14 and 24, below it two upright bars the same
        // distances from the middle. Both formulas agree at y = 40, so the bow runs into the legs
        // without a step.
        const float bow =
            q.y < top.y ? std::abs(glm::length(q - top) - 19) - 5 : std::abs(std::abs(q.x - top.x) - 19) - 5;
        // Ends the legs at y = 56, which is hidden because the body starts at y = 44 and is
        // painted later.
        return std::max(bow, q.y - 56);
    };
    const auto body = [](glm::vec2 q) { return SdBox(q, {48, 66}, {30, 22}, 8); };
    // Subtracting 4 from the joined distance grows the whole outline by 4 pixels. Painted first,
    // it shows only as a rim around the shackle and the body.
    c.FillAll([&](glm::vec2 q) { return std::min(shackle(q), body(q)) - 4; }, kEdge, 0.8f);
    c.FillAll(shackle, [](glm::vec2 q) {
        return glm::mix(Rgb3(240, 244, 250), Rgb3(150, 160, 176), (q.x - 24) / 48);
    });
    c.FillAll(body,
              [](glm::vec2 q) { return glm::mix(Rgb3(255, 220, 90), Rgb3(220, 150, 30), (q.y - 44) / 44); });
    c.FillAll(
        [](glm::vec2 q) {
            return std::min(SdCircle(q, {48, 61}, 6.5f), SdBox(q, {48, 70}, {3, 8}, 1.5f));
        },
        kEdge);
    sprites.RegisterSprite("lock", kIcon, kIcon, c.Rgba());
}

// A rune: a coloured stone disc with a white sign, each sign its own shape.
template <class F>
void PaintRune(engine::Sprites& sprites, const std::string& name, glm::vec3 stone, F sign) {
    PictureCanvas c(kIcon, kIcon);
    const glm::vec2 mid(48, 48);
    // The dark disc is 4 pixels larger in radius than the stone painted over it, which leaves a
    // rim.
    c.FillAll([&](glm::vec2 q) { return SdCircle(q, mid, 46); }, kEdge);
    c.FillAll([&](glm::vec2 q) { return SdCircle(q, mid, 42); },
              [&](glm::vec2 q) {
                  return glm::mix(glm::mix(stone, glm::vec3(1), 0.3f), stone * 0.7f, q.y / kIcon);
              });
    // The sign's distance sets both the 3.5 pixel edge and the smoothing, so a sign that scales
    // its point must return its distance in picture pixels.
    c.FillOutlined(sign, 3.5f, kEdge, 0.75f,
                   [](glm::vec2 q) { return glm::mix(glm::vec3(1), Rgb3(220, 226, 236), q.y / kIcon); });
    sprites.RegisterSprite(name, kIcon, kIcon, c.Rgba());
}

void PaintRunes(engine::Sprites& sprites) {
    // HP: a heart.
    PaintRune(sprites, "rune_hp", Rgb3(220, 64, 80), [](glm::vec2 q) {
        return std::min({SdCircle(q, {37, 41}, 12), SdCircle(q, {59, 41}, 12),
                         SdPolygon(q, {{26.5f, 46}, {69.5f, 46}, {48, 70}})});
    });
    // ATK: a sword, point up and to the right.
    PaintRune(sprites, "rune_atk", Rgb3(236, 128, 40), [](glm::vec2 q) {
        // Static, so the sine and cosine are worked out once and not for every pixel.
        static const Turn turn({48, 48}, -45);
        // Shrinking the point enlarges the shape by 1 / 0.8 = 1.25, and dividing the result by 0.8
        // turns the distance back into pixels. The tip at 33 ends 41.25 pixels from the centre,
        // just within the stone's 42.
        const glm::vec2 s = turn(q) * 0.8f;
        return std::min({SdPolygon(s, {{-4.5f, 8}, {-4.5f, -24}, {0, -33}, {4.5f, -24}, {4.5f, 8}}),
                         SdBox(s, {0, 12}, {13, 3.2f}, 1.5f), SdBox(s, {0, 20}, {3, 6}),
                         SdCircle(s, {0, 28}, 4.5f)}) /
               0.8f;
    });
    // CTR: a target, where critical hits land.
    PaintRune(sprites, "rune_ctr", Rgb3(150, 80, 200), [](glm::vec2 q) {
        const glm::vec2 mid(48, 48);
        // Folds the four quarters onto one, so two boxes draw four ticks: (48, 20) and (48, 76)
        // both become (0, 28).
        const glm::vec2 a = glm::abs(q - mid);
        const float ticks = std::min(SdBox(a, {0, 28}, {3, 8}, 1.5f), SdBox(a, {28, 0}, {8, 3}, 1.5f));
        return std::min({std::abs(SdCircle(q, mid, 19)) - 3.5f, SdCircle(q, mid, 5.5f), ticks});
    });
    // SPD: a wing of four feathers.
    const glm::vec2 root(30, 64);
    // Degrees above the horizontal, paired by index with the lengths below.
    const std::array<float, 4> angles{12, 36, 60, 84};
    const std::array<float, 4> lengths{44, 42, 36, 28};
    std::vector<Turn> feathers;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const float a = glm::radians(angles[i]);
        // The centre lies half a length from the root, so each feather's inner end meets it there.
        // The sine is negated because y grows downwards, and the negative angle lays the feather
        // along its own x axis. The first one, 12 degrees and 44 long, is centred near (51.5,
        // 59.4).
        feathers.emplace_back(root + glm::vec2(std::cos(a), -std::sin(a)) * (lengths[i] * 0.5f), -angles[i]);
    }
    // The feathers and lengths are captured by reference, which holds because the sign is used
    // only while PaintRune runs.
    PaintRune(sprites, "rune_spd", Rgb3(50, 170, 220), [&](glm::vec2 q) {
        float d = 1e9f;
        for (std::size_t i = 0; i < feathers.size(); ++i)
            d = std::min(d, SdEllipse(feathers[i](q), {0, 0}, {lengths[i] * 0.5f, 5.5f}));
        return d;
    });
}

// A rating star: gold and shining when earned, dark grey when not.
void PaintStar(engine::Sprites& sprites, bool lit) {
    constexpr int kS = 64;
    PictureCanvas c(kS, kS);
    const glm::vec2 mid(32, 34);
    // The larger star remains as a border around the radius 25 one: 5 pixels at the points and 2.5
    // at the inner corners, since those lie at half the radius.
    c.FillAll([&](glm::vec2 q) { return SdStar5(q, mid, 30, 0.5f); },
              lit ? Rgb3(120, 60, 10) : Rgb3(36, 40, 50));
    if (lit) {
        c.FillAll([&](glm::vec2 q) { return SdStar5(q, mid, 25, 0.5f); },
                  [](glm::vec2 q) { return glm::mix(Rgb3(255, 244, 150), Rgb3(245, 170, 30), q.y / kS); });
        // The highlight goes on last, and at 0.7 the gold still shows through it.
        c.FillAll([&](glm::vec2 q) { return SdEllipse(q, {26, 26}, {5, 3}); }, glm::vec3(1), 0.7f);
    } else {
        c.FillAll([&](glm::vec2 q) { return SdStar5(q, mid, 25, 0.5f); }, Rgb3(84, 90, 104));
    }
    sprites.RegisterSprite(lit ? "star_on" : "star_off", kS, kS, c.Rgba());
}

}  // namespace

// Returns the same list on every call, built on the first. It is written by hand and not gathered
// from the painters, so a picture added, renamed or removed there must be changed here too.
const std::vector<std::string>& PanelPictureNames() {
    static const std::vector<std::string> names{
        "area0",          "area1", "area2",   "area3",    "area4",    "area5",    "area_bg_selected",
        "area_bg_normal", "lock",  "rune_hp", "rune_atk", "rune_ctr", "rune_spd", "star_on",
        "star_off"};
    return names;
}

// Paints everything anew on each call and finishes before it returns.
void RegisterPanelPictures(engine::Engine& engine) {
    engine::Sprites& sprites = engine::Sprites::Of(engine);
    // Ids 0 to 5 give "area0" to "area5". A further island needs its name in the list above, and
    // without cases in SkyOf and Scenery it gets the default sky and round trees.
    for (int idArea = 0; idArea < 6; ++idArea) PaintArea(sprites, idArea);
    PaintAreaBackground(sprites, true);
    PaintAreaBackground(sprites, false);
    PaintLock(sprites);
    PaintRunes(sprites);
    PaintStar(sprites, true);
    PaintStar(sprites, false);
}

}  // namespace game
