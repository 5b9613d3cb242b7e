#include "content/hud_icons.h"

#include <algorithm>
#include <cmath>

#include "content/picture_canvas.h"
#include "platform/render/sprites.h"

namespace game {

namespace {

constexpr int kIcon = 80;
const glm::vec3 kEdge = Rgb3(24, 26, 40);

// White with a dark edge, so the sign reads on any button; `accent` paints over it where its
// shape is inside (a map pin).
template <class F, class A>
void PaintIcon(engine::Sprites& sprites, const char* name, F sign, A accent, glm::vec3 accentColour) {
    PictureCanvas c(kIcon, kIcon);
    // Painted on a 96-pixel grid, shown on 80 pixels.
    const auto grid = [](glm::vec2 q) { return q * 1.2f; };
    c.FillOutlined([&](glm::vec2 q) { return sign(grid(q)) / 1.2f; }, 3.5f, kEdge, 0.7f,
                   [](glm::vec2 q) { return glm::mix(glm::vec3(1), Rgb3(214, 222, 234), q.y / kIcon); });
    c.FillAll([&](glm::vec2 q) { return accent(grid(q)) / 1.2f; }, accentColour);
    sprites.RegisterSprite(name, kIcon, kIcon, c.Rgba());
}

float Nothing(glm::vec2) {
    return 1e9f;
}

}  // namespace

const std::vector<std::string>& HudIconNames() {
    static const std::vector<std::string> names{"icon_team", "icon_characters", "icon_shop",
                                                "icon_map",  "icon_settings",   "icon_online"};
    return names;
}

void RegisterHudIcons(engine::Engine& engine) {
    engine::Sprites& sprites = engine::Sprites::Of(engine);
    const glm::vec3 none(1);

    // The team: a monster's paw.
    PaintIcon(
        sprites, "icon_team",
        [](glm::vec2 q) {
            return std::min({SdEllipse(q, {48, 62}, {21, 17}), SdEllipse(q, {23, 41}, {8, 10}),
                             SdEllipse(q, {38, 26}, {8.5f, 11}), SdEllipse(q, {58, 26}, {8.5f, 11}),
                             SdEllipse(q, {73, 41}, {8, 10})});
        },
        Nothing, none);
    // The characters: a person's head and shoulders.
    PaintIcon(
        sprites, "icon_characters",
        [](glm::vec2 q) {
            return std::min(SdCircle(q, {48, 30}, 16), std::max(SdEllipse(q, {48, 86}, {32, 34}), q.y - 84));
        },
        Nothing, none);
    // The shop: a shopping bag with its handle.
    PaintIcon(
        sprites, "icon_shop",
        [](glm::vec2 q) {
            const float handle = std::max(std::abs(SdCircle(q, {48, 38}, 15)) - 3.5f, q.y - 38);
            const float bag = SdPolygon(q, {{22, 36}, {74, 36}, {80, 84}, {16, 84}}) - 2;
            const float clasp = SdCircle(q, {48, 54}, 5);
            return std::min(handle, std::max(bag, -clasp));
        },
        Nothing, none);
    // The map: folded in three, with a red pin.
    PaintIcon(
        sprites, "icon_map",
        [](glm::vec2 q) {
            return SdPolygon(
                q, {{12, 24}, {36, 16}, {60, 24}, {84, 16}, {84, 74}, {60, 82}, {36, 74}, {12, 82}});
        },
        [](glm::vec2 q) {
            return std::min(SdCircle(q, {58, 42}, 8), SdPolygon(q, {{51, 45}, {65, 45}, {58, 60}}));
        },
        Rgb3(230, 60, 60));
    // The settings: a gear of eight teeth around a hole.
    PaintIcon(
        sprites, "icon_settings",
        [](glm::vec2 q) {
            const glm::vec2 d = q - glm::vec2(48, 48);
            const float r = glm::length(d);
            const float tooth = std::clamp(std::cos(8 * std::atan2(d.y, d.x)) * 2.5f + 0.3f, -1.0f, 1.0f);
            return std::max((r - (32 + 6 * tooth)) * 0.8f, 13 - r);
        },
        Nothing, none);
    // Online and the stadium: a trophy.
    PaintIcon(
        sprites, "icon_online",
        [](glm::vec2 q) {
            const float cup = std::max(SdEllipse(q, {48, 18}, {25, 36}), 18 - q.y);
            const float rim = SdBox(q, {48, 19}, {27, 3.5f}, 1.5f);
            // Both handles: the right one, mirrored.
            const glm::vec2 side(48 + std::abs(q.x - 48), q.y);
            const float ear = std::max(std::abs(SdCircle(side, {72, 32}, 11)) - 3.5f, 72 - side.x);
            const float stem = SdBox(q, {48, 60}, {5, 8});
            const float base = std::min(SdBox(q, {48, 80}, {22, 6}, 2), SdBox(q, {48, 70}, {14, 4}, 1.5f));
            return std::min({cup, rim, ear, stem, base});
        },
        Nothing, none);
}

}  // namespace game
