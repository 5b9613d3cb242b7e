/*
 * Builds people out of simple shapes, steered by a single style number. LookOf turns the style
 * into colours and a hat, and Figure assembles limbs, body, head and hat under a root whose scale
 * sets the height. The two public builders only choose the name, style and scale.
 * TrainerFigureLook goes through the same style mapping, so a picture drawn from it matches the
 * trainer's model.
 */
#include "content/figures.h"

#include <string>

#include "content/model_parts.h"
#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"

namespace game {

namespace {

// The lengths of these tables are repeated as the divisors in LookOf: 11 shirts, 5 trousers, 4
// skins and 5 hair colours. Change both together, since a divisor larger than its table reads past
// the end.
const glm::vec4 kShirts[] = {Rgb(230, 80, 70),   Rgb(70, 130, 220),  Rgb(250, 190, 60), Rgb(90, 180, 110),
                             Rgb(160, 90, 200),  Rgb(240, 140, 60),  Rgb(60, 190, 200), Rgb(235, 110, 170),
                             Rgb(120, 120, 130), Rgb(250, 250, 245), Rgb(40, 60, 90)};
const glm::vec4 kTrousers[] = {Rgb(50, 60, 90), Rgb(90, 70, 50), Rgb(40, 40, 45), Rgb(70, 110, 160),
                               Rgb(120, 100, 80)};
const glm::vec4 kSkins[] = {Rgb(250, 214, 180), Rgb(226, 180, 140), Rgb(190, 140, 100), Rgb(140, 96, 66)};
const glm::vec4 kHair[] = {Rgb(60, 40, 30), Rgb(230, 200, 120), Rgb(170, 70, 40), Rgb(30, 30, 35),
                           Rgb(200, 200, 210)};

engine::MeshRenderer& Part(engine::Engine& e, engine::GameObject& parent, const char* name,
                           engine::MeshShape shape, glm::vec3 at, glm::vec3 size, glm::vec4 color,
                           int segments = 12) {
    auto& mr = MeshPart(e, parent, name, shape, at, size, color);
    mr.segments = segments;
    return mr;
}

// Each table is stepped through at its own pace, so neighbouring styles differ in more than the
// shirt. Style 8 gives shirt 8, trousers 4, skin 0, hair 1, the hat in shirt colour 1 and hat
// style 2. The hat is four places on from the shirt in a table of 11, so the two never share an
// entry. The style must not be negative.
FigureLook LookOf(int style) {
    return {kShirts[style % 11],    kTrousers[(style / 2) % 5], kSkins[(style * 3) % 4],
            kHair[(style * 7) % 5], kShirts[(style + 4) % 11],  style % 6};
}

// The trainers wear the styles after the first seven characters'.
int TrainerStyle(int idNPC) {
    // Trainer 0 gets style 7 and trainer 23 gets style 30, which LookOf wraps to shirt 8 and hat
    // style 0.
    return idNPC + 7;
}

// A limb hangs from a pivot at its top so that turning the pivot swings it.
void Limb(engine::Engine& e, engine::GameObject& parent, const char* name, glm::vec3 pivot, glm::vec3 size,
          glm::vec4 color) {
    engine::GameObject& joint = e.CreateObject(name, &parent);
    joint.transform().localPosition = pivot;
    // The shape's centre goes half its length below the joint. A leg of length 0.8 on a pivot at
    // height 0.8 is centred at 0.4 and so ends at height 0, the figure's ground.
    Part(e, joint, "Shape", engine::MeshShape::Capsule, {0, -size.y / 2, 0}, size, color, 10);
}

engine::GameObject& Figure(engine::Engine& e, engine::GameObject& parent, const std::string& name, int style,
                           float height) {
    engine::GameObject& root = e.CreateObject(name, &parent);
    // The scale sits on the root alone, so the measures below stay the same for every figure and
    // the feet stay at the root's origin.
    root.transform().localScale = glm::vec3(height);
    const FigureLook look = LookOf(style);
    const glm::vec4 shirt = look.shirt;
    const glm::vec4 trousers = look.trousers;
    const glm::vec4 skin = look.skin;
    const glm::vec4 hair = look.hair;

    Limb(e, root, "LegL", {-0.16f, 0.8f, 0}, {0.24f, 0.8f, 0.24f}, trousers);
    Limb(e, root, "LegR", {0.16f, 0.8f, 0}, {0.24f, 0.8f, 0.24f}, trousers);
    Part(e, root, "Body", engine::MeshShape::Capsule, {0, 1.15f, 0}, {0.62f, 0.85f, 0.45f}, shirt, 14);
    Limb(e, root, "ArmL", {-0.4f, 1.45f, 0}, {0.18f, 0.65f, 0.18f}, Shade(shirt, 0.92f));
    Limb(e, root, "ArmR", {0.4f, 1.45f, 0}, {0.18f, 0.65f, 0.18f}, Shade(shirt, 0.92f));
    Part(e, root, "Head", engine::MeshShape::Sphere, {0, 1.85f, 0}, glm::vec3(0.52f), skin, 16);
    // The eyes sit just at the skin of the head, about 0.256 from its centre against a radius of
    // 0.26. They are on the +z side, which makes that the figure's front; the cap's peak is there
    // too and the backpack is on -z.
    Part(e, root, "EyeL", engine::MeshShape::Sphere, {-0.1f, 1.9f, 0.23f}, glm::vec3(0.07f), Rgb(30, 30, 40),
         8);
    Part(e, root, "EyeR", engine::MeshShape::Sphere, {0.1f, 1.9f, 0.23f}, glm::vec3(0.07f), Rgb(30, 30, 40),
         8);
    Part(e, root, "Hair", engine::MeshShape::Sphere, {0, 1.98f, -0.04f}, {0.56f, 0.34f, 0.56f}, hair, 14);

    // Hats make the characters easy to tell apart at a glance.
    const glm::vec4 hat = look.hat;
    switch (look.hatStyle) {
        case 0:  // a cap with a peak
            Part(e, root, "Hat", engine::MeshShape::Sphere, {0, 2.06f, 0}, {0.56f, 0.3f, 0.56f}, hat, 14);
            Part(e, root, "Peak", engine::MeshShape::Box, {0, 2.0f, 0.28f}, {0.4f, 0.04f, 0.26f},
                 Shade(hat, 0.85f));
            break;
        case 1:  // a pointed hat
            Part(e, root, "Hat", engine::MeshShape::Cone, {0, 2.35f, 0}, {0.5f, 0.7f, 0.5f}, hat, 12);
            break;
        case 2:  // a top hat
            Part(e, root, "Brim", engine::MeshShape::Cylinder, {0, 2.08f, 0}, {0.8f, 0.05f, 0.8f},
                 Shade(hat, 0.8f), 16);
            Part(e, root, "Hat", engine::MeshShape::Cylinder, {0, 2.3f, 0}, {0.45f, 0.45f, 0.45f},
                 Shade(hat, 0.8f), 16);
            break;
        case 3:  // a bobble beanie
            Part(e, root, "Hat", engine::MeshShape::Sphere, {0, 2.05f, 0}, {0.58f, 0.38f, 0.58f}, hat, 14);
            Part(e, root, "Bobble", engine::MeshShape::Sphere, {0, 2.3f, 0}, glm::vec3(0.16f),
                 Rgb(250, 250, 250), 8);
            break;
        case 4:  // a wide straw hat
            Part(e, root, "Brim", engine::MeshShape::Cylinder, {0, 2.05f, 0}, {1.1f, 0.04f, 1.1f},
                 Rgb(236, 206, 120), 18);
            Part(e, root, "Hat", engine::MeshShape::Sphere, {0, 2.12f, 0}, {0.5f, 0.26f, 0.5f},
                 Rgb(236, 206, 120), 12);
            break;
        default:  // bare head and a backpack
            // Style 5 ends up here, and the pack takes the hat's colour.
            Part(e, root, "Pack", engine::MeshShape::Box, {0, 1.25f, -0.32f}, {0.5f, 0.6f, 0.25f}, hat, 4);
            break;
    }
    return root;
}

}  // namespace

engine::GameObject& BuildCharacterFigure(engine::Engine& e, engine::GameObject& parent, int id) {
    // The scale runs from 0.95 to 1.01 in steps of 0.02 and repeats every four characters: id 21
    // has remainder 1 and gets 0.97.
    return Figure(e, parent, "Character" + std::to_string(id), id,
                  0.95f + 0.02f * static_cast<float>(id % 4));
}

engine::GameObject& BuildTrainerFigure(engine::Engine& e, engine::GameObject& parent, int idNPC) {
    // Trainers of later areas stand a little taller; an area has four trainers.
    const int area = idNPC / 4;
    // Whole-number division gives the area: trainers 0 to 3 stand at 1.0, trainer 23 is in area 5
    // and stands at 1.10.
    return Figure(e, parent, "TrainerModel" + std::to_string(idNPC), TrainerStyle(idNPC),
                  1.0f + 0.02f * static_cast<float>(area));
}

FigureLook TrainerFigureLook(int idNPC) {
    return LookOf(TrainerStyle(idNPC));
}

}  // namespace game
