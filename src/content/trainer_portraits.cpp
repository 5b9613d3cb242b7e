/*
 * Paints one 128 by 128 picture for each trainer and registers it as a sprite under the name that
 * TrainerPortraitName gives. PaintPortrait takes the look of the trainer's figure and lays its
 * shapes on a fresh canvas from back to front, with PaintHat last. A shape is a function giving
 * the distance from a pixel to its edge, negative inside, and y grows downward. Later shapes cover
 * earlier ones, so the order of the calls decides what shows.
 */
#include "content/trainer_portraits.h"

#include <algorithm>
#include <string>

#include "content/figures.h"
#include "content/picture_canvas.h"
#include "platform/render/sprites.h"

namespace game {

namespace {

constexpr int kSize = 128;
const glm::vec3 kEdge = Rgb3(30, 30, 44);

// The backdrop takes the colour of the trainer's area, so that the portraits of one island belong
// together.
glm::vec3 BackdropOf(int idNPC) {
    static const glm::vec3 kAreas[] = {Rgb3(120, 200, 240), Rgb3(250, 200, 150), Rgb3(130, 210, 170),
                                       Rgb3(200, 210, 230), Rgb3(230, 140, 100), Rgb3(150, 120, 200)};
    // Four trainers to an area: 0 to 3 take the first colour, 20 to 23 the last. The clamp keeps
    // other numbers within the six colours, so 24 / 4 = 6 becomes 5.
    return kAreas[std::clamp(idNPC / 4, 0, 5)];
}

void PaintHat(PictureCanvas& c, const FigureLook& look, glm::vec2 head) {
    const glm::vec3 hat(look.hat);
    switch (look.hatStyle) {
        case 0:  // a cap with a peak
            c.FillOutlined([&](glm::vec2 q) { return std::max(SdCircle(q, head, 30), q.y - (head.y - 10)); },
                           2.5f, kEdge, 0.8f, hat);
            c.FillOutlined(
                [&](glm::vec2 q) {
                    return SdBox(q, {head.x + 22, head.y - 12}, {18, 4}, 3);
                },
                2.5f, kEdge, 0.8f, hat * 0.85f);
            break;
        case 1:  // a pointed hat
            c.FillOutlined(
                [&](glm::vec2 q) {
                    return SdPolygon(
                        q, {{head.x - 30, head.y - 14}, {head.x + 30, head.y - 14}, {head.x, head.y - 70}});
                },
                2.5f, kEdge, 0.8f, hat);
            break;
        case 2:  // a top hat
            c.FillOutlined(
                [&](glm::vec2 q) {
                    return SdBox(q, {head.x, head.y - 20}, {40, 5}, 2);
                },
                2.5f, kEdge, 0.8f, hat * 0.8f);
            c.FillOutlined(
                [&](glm::vec2 q) {
                    return SdBox(q, {head.x, head.y - 42}, {22, 20}, 2);
                },
                2.5f, kEdge, 0.8f, hat * 0.8f);
            break;
        case 3:  // a bobble beanie
            c.FillOutlined([&](glm::vec2 q) { return std::max(SdCircle(q, head, 31), q.y - (head.y - 6)); },
                           2.5f, kEdge, 0.8f, hat);
            c.FillOutlined(
                [&](glm::vec2 q) {
                    return SdCircle(q, {head.x, head.y - 34}, 8);
                },
                2.5f, kEdge, 0.8f, glm::vec3(0.98f));
            break;
        case 4:  // a wide straw hat
            // The straw hat has a fixed colour of its own and ignores look.hat. The brim goes
            // first, so that the crown, cut off flat at the brim's middle, covers its far side.
            c.FillOutlined(
                [&](glm::vec2 q) {
                    return SdEllipse(q, {head.x, head.y - 16}, {52, 8});
                },
                2.5f, kEdge, 0.8f, Rgb3(236, 206, 120));
            c.FillOutlined(
                [&](glm::vec2 q) {
                    return std::max(SdCircle(q, {head.x, head.y - 12}, 24), q.y - (head.y - 16));
                },
                2.5f, kEdge, 0.8f, Rgb3(236, 206, 120));
            break;
        default:  // bare head: the backpack's straps show on the shoulders instead
            for (const float x : {head.x - 22, head.x + 22}) {
                c.FillAll([&](glm::vec2 q) { return SdSegment(q, {x, head.y + 40}, {x, kSize}, 4); }, hat);
            }
            break;
    }
}

void PaintPortrait(engine::Sprites& sprites, int idNPC) {
    const FigureLook look = TrainerFigureLook(idNPC);
    PictureCanvas c(kSize, kSize);
    const glm::vec3 back = BackdropOf(idNPC);
    // A distance of -1 everywhere counts as inside, so the whole canvas is filled: the area's
    // colour mixed 35 in 100 with white at the top, fading to the plain colour at the bottom.
    c.FillAll([](glm::vec2) { return -1.0f; },
              [&](glm::vec2 q) { return glm::mix(glm::mix(back, glm::vec3(1), 0.35f), back, q.y / kSize); });
    const glm::vec2 head(64, 58);
    // Shoulders in the shirt, the head in the skin, the hair behind and over the brow.
    c.FillOutlined(
        [&](glm::vec2 q) {
            // The centre lies below the canvas and the top at 132 - 40 = 92, so only the rounded
            // upper part shows, as shoulders.
            return SdEllipse(q, {64, 132}, {52, 40});
        },
        3, kEdge, 0.8f, glm::vec3(look.shirt));
    c.FillAll([&](glm::vec2 q) { return SdBox(q, {64, 92}, {9, 10}, 3); }, glm::vec3(look.skin) * 0.9f);
    // The hair circle reaches up to 58 - 3 - 29 = 26 and the face to 58 - 26 = 32, while both end
    // at 84: a rim of hair shows over the head and none under the chin.
    c.FillOutlined(
        [&](glm::vec2 q) {
            return SdCircle(q, {head.x, head.y - 3}, 29);
        },
        3, kEdge, 0.8f, glm::vec3(look.hair));
    c.FillOutlined([&](glm::vec2 q) { return SdCircle(q, head, 26); }, 2.5f, kEdge, 0.7f,
                   glm::vec3(look.skin));
    c.FillAll(
        [&](glm::vec2 q) {
            return std::max(SdCircle(q, {head.x, head.y - 4}, 27), q.y - (head.y - 14));
        },
        glm::vec3(look.hair));
    for (const float x : {head.x - 9, head.x + 9})
        c.FillAll([&](glm::vec2 q) { return SdCircle(q, {x, head.y + 2}, 3.5f); }, Rgb3(30, 30, 40));
    c.FillAll(
        [&](glm::vec2 q) {
            return SdSegment(q, {head.x - 7, head.y + 13}, {head.x + 7, head.y + 13}, 1.6f);
        },
        Rgb3(150, 70, 60));
    // After the face, since a hat has to cover hair and brow. Rounding the corners follows it, so
    // that the cut goes through everything painted, hat and straps included.
    PaintHat(c, look, head);
    c.RoundCorners(14);
    sprites.RegisterSprite(TrainerPortraitName(idNPC), kSize, kSize, c.Rgba());
}

}  // namespace

std::string TrainerPortraitName(int idNPC) {
    return "trainer" + std::to_string(idNPC);
}

void RegisterTrainerPortraits(engine::Engine& engine) {
    engine::Sprites& sprites = engine::Sprites::Of(engine);
    for (int idNPC = 0; idNPC < kTrainerCount; ++idNPC) PaintPortrait(sprites, idNPC);
}

}  // namespace game
