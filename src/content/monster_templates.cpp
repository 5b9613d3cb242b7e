// The monster templates of the 60 kinds and their avatar pictures (see monster_templates.h). The
// models are made here, shape by shape; the floating panel is data, assets/templates/animal_panel.json.
#include "content/monster_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/animal.h"
#include "content/animator_controllers.h"
#include "content/asset_files.h"
#include "content/model_parts.h"
#include "content/monster_kinds.h"
#include "platform/animation/animator.h"
#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprites.h"
#include "platform/scene_file.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/face_camera.h"

namespace game {

namespace {

using engine::GameObject;
using engine::MeshShape;

// Per element: the main colour, the second colour of the accents, and the glyph's colour.
struct ElementLook {
    glm::vec4 main;
    glm::vec4 accent;
    glm::vec4 glyph;
};
const ElementLook kLooks[5] = {
    {Rgb(226, 78, 44), Rgb(255, 176, 48), Rgb(255, 236, 140)},    // Fire: embers
    {Rgb(52, 124, 222), Rgb(120, 214, 240), Rgb(230, 248, 255)},  // Water: sea and foam
    {Rgb(72, 168, 72), Rgb(176, 214, 80), Rgb(40, 96, 40)},       // Nature: leaves
    {Rgb(246, 206, 40), Rgb(250, 244, 150), Rgb(70, 60, 160)},    // Electric: sparks
    {Rgb(146, 104, 64), Rgb(196, 170, 120), Rgb(90, 86, 80)},     // Ground: earth and stone
};

const char* const kElementNames[5] = {"FIRE", "WATER", "NATURE", "ELECTRIC", "GROUND"};

int ElementOf(const MonsterKinds& kinds, int id) {
    const auto i = static_cast<std::size_t>(id);
    return i < kinds.element.size() ? std::clamp(kinds.element[i], 0, 4) : 0;
}

GameObject& Node(engine::Engine& e, GameObject& parent, const std::string& name,
                 glm::vec3 at = glm::vec3(0)) {
    GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    return o;
}

GameObject& Part(engine::Engine& e, GameObject& parent, const std::string& name, MeshShape shape,
                 glm::vec3 at, glm::vec3 size, glm::vec4 color, glm::vec3 euler = glm::vec3(0),
                 int segments = 12) {
    auto& mr = MeshPart(e, parent, name, shape, at, size, color);
    mr.segments = segments;
    GameObject& o = mr.gameObject();
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

// The element's glyph, a shape that tells the element without its colour; `s` scales it.
void Glyph(engine::Engine& e, GameObject& parent, int element, glm::vec3 at, float s, glm::vec4 color) {
    GameObject& g = Node(e, parent, "Glyph", at);
    switch (element) {
        case 0:  // a flame: a tall cone over a small bulb
            Part(e, g, "Flame", MeshShape::Cone, {0, 0.25f * s, 0}, glm::vec3(0.3f, 0.6f, 0.3f) * s, color);
            Part(e, g, "Bulb", MeshShape::Sphere, {0, 0, 0}, glm::vec3(0.32f) * s, color);
            break;
        case 1:  // a drop: a ball with a point on top
            Part(e, g, "Ball", MeshShape::Sphere, {0, 0, 0}, glm::vec3(0.34f) * s, color);
            Part(e, g, "Tip", MeshShape::Cone, {0, 0.24f * s, 0}, glm::vec3(0.26f, 0.3f, 0.26f) * s, color);
            break;
        case 2:  // a leaf on a stalk
            Part(e, g, "Stalk", MeshShape::Cylinder, {0, 0, 0}, glm::vec3(0.05f, 0.25f, 0.05f) * s, color);
            Part(e, g, "Leaf", MeshShape::Sphere, {0.1f * s, 0.2f * s, 0}, glm::vec3(0.36f, 0.14f, 0.2f) * s,
                 color, {0, 0, 30});
            break;
        case 3:  // a zig-zag bolt of three slanted bars
            Part(e, g, "Bar0", MeshShape::Box, {0.06f * s, 0.3f * s, 0}, glm::vec3(0.1f, 0.26f, 0.08f) * s,
                 color, {0, 0, -30});
            Part(e, g, "Bar1", MeshShape::Box, {0, 0.12f * s, 0}, glm::vec3(0.26f, 0.08f, 0.08f) * s, color);
            Part(e, g, "Bar2", MeshShape::Box, {-0.06f * s, -0.06f * s, 0}, glm::vec3(0.1f, 0.26f, 0.08f) * s,
                 color, {0, 0, -30});
            break;
        default:  // a stack of two stones
            Part(e, g, "Stone0", MeshShape::Box, {0, 0, 0}, glm::vec3(0.34f, 0.2f, 0.3f) * s, color,
                 {0, 20, 0});
            Part(e, g, "Stone1", MeshShape::Box, {0, 0.18f * s, 0}, glm::vec3(0.22f, 0.16f, 0.2f) * s, color,
                 {0, -15, 8});
            break;
    }
}

// The accents along the back that carry the element's shape language: flames, fins, leaves, spikes
// or plates. `n` of them, `s` their size.
void BackAccents(engine::Engine& e, GameObject& parent, int element, int n, float s, float y, glm::vec4 color,
                 const std::string& prefix) {
    for (int i = 0; i < n; ++i) {
        const float z = -0.3f + 0.6f * (n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1));
        const std::string name = prefix + std::to_string(i);
        switch (element) {
            case 0:
                Part(e, parent, name, MeshShape::Cone, {0, y, -z}, glm::vec3(0.22f, 0.5f, 0.22f) * s, color);
                break;
            case 1:
                Part(e, parent, name, MeshShape::Box, {0, y, -z}, glm::vec3(0.05f, 0.4f, 0.3f) * s, color,
                     {-25, 0, 0});
                break;
            case 2:
                Part(e, parent, name, MeshShape::Sphere, {0, y, -z}, glm::vec3(0.18f, 0.42f, 0.3f) * s, color,
                     {-20, 0, 0});
                break;
            case 3:
                Part(e, parent, name, MeshShape::Box, {0, y, -z}, glm::vec3(0.08f, 0.45f, 0.08f) * s, color,
                     {0, 0, i % 2 == 0 ? 25.0f : -25.0f});
                break;
            default:
                Part(e, parent, name, MeshShape::Box, {0, y, -z}, glm::vec3(0.32f, 0.14f, 0.26f) * s, color,
                     {0, 15.0f * static_cast<float>(i), 0});
                break;
        }
    }
}

// The model: body and head by the kind's build, eyes, legs, the element accents and glyph, and the
// two evolution parts.
void BuildModel(engine::Engine& e, GameObject& root, Animal& animal, int id, int element) {
    const ElementLook& look = kLooks[element];
    // Kinds of one element differ by build and shade; the later kinds of a family are bigger.
    const int build = (id / 2) % 3;  // 0 four legs, 1 two legs, 2 legless
    const float shade = 0.82f + 0.06f * static_cast<float>(id % 4);
    const glm::vec4 body = glm::vec4(glm::vec3(look.main) * shade, 1.0f);
    const float scale = 0.8f + 0.05f * static_cast<float>(id % 6);

    GameObject& model = Node(e, root, "Model");
    model.transform().localScale = glm::vec3(scale);
    // Its parts never move on their own: drawn as one mesh, a monster costs the renderer one
    // instance instead of one per part.
    model.AddComponent<engine::MeshGroup>();
    // Round shapes for water and nature, boxes for ground and electric, a tear-drop for fire.
    const MeshShape bodyShape = element == 4 || element == 3 ? MeshShape::Box : MeshShape::Sphere;
    const float bodyY = build == 2 ? 0.55f : 0.85f;
    const glm::vec3 bodySize = build == 1 ? glm::vec3(0.8f, 1.0f, 0.7f) : glm::vec3(0.9f, 0.75f, 1.2f);
    Part(e, model, "Body", bodyShape, {0, bodyY, 0}, bodySize, body, {}, 16);
    const float headY = bodyY + (build == 1 ? 0.75f : 0.45f);
    const float headZ = build == 1 ? 0.0f : 0.55f;
    Part(e, model, "Head", element == 4 ? MeshShape::Box : MeshShape::Sphere, {0, headY, headZ},
         glm::vec3(0.62f), body, {}, 16);
    Part(e, model, "EyeL", MeshShape::Sphere, {-0.14f, headY + 0.06f, headZ + 0.29f}, glm::vec3(0.12f),
         Rgb(250, 250, 250), {}, 8);
    Part(e, model, "EyeR", MeshShape::Sphere, {0.14f, headY + 0.06f, headZ + 0.29f}, glm::vec3(0.12f),
         Rgb(250, 250, 250), {}, 8);
    Part(e, model, "PupilL", MeshShape::Sphere, {-0.14f, headY + 0.06f, headZ + 0.34f}, glm::vec3(0.06f),
         Rgb(20, 20, 30), {}, 6);
    Part(e, model, "PupilR", MeshShape::Sphere, {0.14f, headY + 0.06f, headZ + 0.34f}, glm::vec3(0.06f),
         Rgb(20, 20, 30), {}, 6);
    if (build == 0) {
        for (int i = 0; i < 4; ++i) {
            const float x = i % 2 == 0 ? -0.3f : 0.3f;
            const float z = i < 2 ? 0.35f : -0.35f;
            Part(e, model, "Leg" + std::to_string(i), MeshShape::Capsule, {x, 0.3f, z}, {0.2f, 0.6f, 0.2f},
                 Shade(body, 0.85f), {}, 8);
        }
    } else if (build == 1) {
        Part(e, model, "LegL", MeshShape::Capsule, {-0.22f, 0.25f, 0}, {0.24f, 0.5f, 0.24f},
             Shade(body, 0.85f), {}, 8);
        Part(e, model, "LegR", MeshShape::Capsule, {0.22f, 0.25f, 0}, {0.24f, 0.5f, 0.24f},
             Shade(body, 0.85f), {}, 8);
        Part(e, model, "ArmL", MeshShape::Capsule, {-0.48f, 1.0f, 0.1f}, {0.16f, 0.45f, 0.16f},
             Shade(body, 0.9f), {0, 0, -25}, 8);
        Part(e, model, "ArmR", MeshShape::Capsule, {0.48f, 1.0f, 0.1f}, {0.16f, 0.45f, 0.16f},
             Shade(body, 0.9f), {0, 0, 25}, 8);
    } else {
        Part(e, model, "Base", MeshShape::Cylinder, {0, 0.1f, 0}, {1.0f, 0.2f, 1.0f}, Shade(body, 0.8f), {},
             16);
    }
    BackAccents(e, model, element, 2 + id % 2, 1.0f, bodyY + bodySize.y * 0.5f, look.accent, "Accent");
    Glyph(e, model, element, {0, headY + 0.42f, headZ}, 1.0f, look.glyph);

    // Stage 1: shoulder pieces of the element and a second row of accents.
    GameObject& evolve1 = Node(e, model, "Evolve1");
    BackAccents(e, evolve1, element, 3, 1.25f, bodyY + bodySize.y * 0.5f + 0.15f, look.accent, "Crest");
    Part(e, evolve1, "ShoulderL", MeshShape::Sphere, {-0.5f, bodyY + 0.25f, 0}, glm::vec3(0.3f), look.accent,
         {}, 10);
    Part(e, evolve1, "ShoulderR", MeshShape::Sphere, {0.5f, bodyY + 0.25f, 0}, glm::vec3(0.3f), look.accent,
         {}, 10);
    // Stage 2: a halo ring, a crown of the element's glyphs and a tail.
    GameObject& evolve2 = Node(e, model, "Evolve2");
    Part(e, evolve2, "Halo", MeshShape::Cylinder, {0, headY + 0.9f, headZ}, {0.9f, 0.04f, 0.9f}, look.glyph,
         {}, 20);
    Glyph(e, evolve2, element, {-0.3f, headY + 0.35f, headZ}, 0.6f, look.accent);
    Glyph(e, evolve2, element, {0.3f, headY + 0.35f, headZ}, 0.6f, look.accent);
    Part(e, evolve2, "Tail", MeshShape::Cone, {0, bodyY, -0.8f}, {0.3f, 0.9f, 0.3f}, look.accent, {-70, 0, 0},
         10);
    // A new monster shows its first stage; its own refresh shows the parts of its stage.
    evolve1.SetActive(false);
    evolve2.SetActive(false);
    animal.evolveObject1 = &evolve1;
    animal.evolveObject2 = &evolve2;
}

// The floating panel's layout, a template data file that every kind's panel is built from.
constexpr const char* kPanelFile = "templates/animal_panel.json";

engine::Json ReadPanelLayout() {
    std::string error;
    std::optional<engine::Json> layout = ReadJsonAsset(kPanelFile, &error);
    if (!layout) throw std::runtime_error("the game data is damaged: " + error);
    return std::move(*layout);
}

// The game's component types; a bare engine (the template tests, the benchmarks) has none of its
// own, and gets those that a panel is made of.
const engine::ComponentTypes& PanelTypes(const engine::Engine& e) {
    if (const auto* types = e.GetService<engine::ComponentTypes>()) return *types;
    static const engine::ComponentTypes panelTypes = [] {
        engine::ComponentTypes t;
        t.Register<engine::RectTransform>();
        t.Register<engine::Canvas>();
        t.Register<engine::Image>();
        t.Register<engine::Text>();
        t.Register<FaceCamera>();
        return t;
    }();
    return panelTypes;
}

// A part of the panel by its path; the monster cannot do without it.
GameObject& PanelPart(GameObject& panel, const std::string& path) {
    GameObject* part = panel.Find(path);
    if (part == nullptr)
        throw std::runtime_error(std::string("the game data is damaged: ") + kPanelFile + " has no " + path);
    return *part;
}

// The kind's panel, built from the layout under "Canvas"; then what differs per kind (the level box
// in the element's colour, the element's icon, the names) and the bars and labels the monster draws.
void BuildPanel(engine::Engine& e, const engine::Json& layout, GameObject& root, Animal& animal,
                const std::string& name, int element) {
    engine::SceneFileLoader loader(e, PanelTypes(e));
    loader.SetFile(kPanelFile);
    for (const engine::Json& node : layout.Get("objects").AsArray()) loader.Build(node, &root);
    loader.ResolveReferences();
    // Each error names the file and the path in it.
    for (const std::string& error : loader.errors()) e.log().Error(error);
    GameObject& panel = PanelPart(root, "Canvas/Panel");

    PanelPart(panel, "LevelBox").GetComponent<engine::Image>()->color = kLooks[element].main;
    PanelPart(panel, "NameBox/Label").GetComponent<engine::Text>()->text = name;
    PanelPart(panel, "ElementName").GetComponent<engine::Text>()->text = kElementNames[element];
    GameObject& icons = PanelPart(panel, "Elements");
    for (int k = 0; k < icons.childCount(); ++k) icons.GetChild(k)->SetActive(k == element);

    animal.hpBar = PanelPart(panel, "HPBar/Fill").GetComponent<engine::Image>();
    animal.hpText = PanelPart(panel, "HPBar/Label").GetComponent<engine::Text>();
    animal.skillBar = PanelPart(panel, "SkillBar/Fill").GetComponent<engine::Image>();
    animal.levelText = PanelPart(panel, "LevelBox/Label").GetComponent<engine::Text>();
    animal.nameText = PanelPart(panel, "NameBox/Label").GetComponent<engine::Text>();
    animal.atkText = PanelPart(panel, "Stats/ATK/Label").GetComponent<engine::Text>();
    animal.ctrText = PanelPart(panel, "Stats/CTR/Label").GetComponent<engine::Text>();
    animal.spdText = PanelPart(panel, "Stats/SPD/Label").GetComponent<engine::Text>();
}

GameObject& BuildKindTemplate(engine::Engine& e, const engine::Json& panelLayout, int id,
                              const std::string& nameAnimal, int element) {
    GameObject& root = e.CreateTemplate("Animal" + std::to_string(id));
    auto& animal = root.AddComponent<Animal>();
    animal.idAnimal = id;
    animal.nameAnimal = nameAnimal;
    // The whole panel: a player tells the monsters apart by the names over their heads.
    animal.isLessUI = false;
    animal.typeElement = static_cast<Animal::TypeElement>(element);
    animal.idElement = element;
    root.AddComponent<engine::Animator>().SetController(MonsterAnimatorController());
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.radius = 0.6f;
    agent.height = 1.6f;
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    // A knock-back slides the monster about three units and no further; it never tips over.
    body.drag = 0.95f;
    body.freezeRotation = true;
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.radius = 0.7f;
    sphere.center = {0, 0.8f, 0};
    BuildModel(e, root, animal, id, element);
    BuildPanel(e, panelLayout, root, animal, nameAnimal, element);
    Node(e, root, "PositionHit", {0, 1.0f, 0.5f});
    Node(e, root, "PositionCrit", {0, 2.0f, 0});
    return root;
}

}  // namespace

GameObject& BuildMonsterTemplate(engine::Engine& e, int id, const std::string& nameAnimal, int element) {
    return BuildKindTemplate(e, ReadPanelLayout(), id, nameAnimal, element);
}

std::vector<engine::ObjectRef> BuildMonsterTemplates(engine::Engine& e, const MonsterKinds& kinds) {
    const engine::Json panelLayout = ReadPanelLayout();
    std::vector<engine::ObjectRef> out;
    for (std::size_t i = 0; i < kinds.names.size(); ++i) {
        const int id = static_cast<int>(i);
        out.emplace_back(&BuildKindTemplate(e, panelLayout, id, kinds.names[i], ElementOf(kinds, id)));
    }
    return out;
}

namespace {

// A 64x64 portrait: a disc of the element's colour, the kind's face and the element's glyph painted
// as a white silhouette, so the portrait reads without colour too.
bool InGlyph(int element, float x, float y) {
    switch (element) {
        case 0:  // flame: a drop pointing up with a notch
            return (x * x + (y + 0.2f) * (y + 0.2f) < 0.09f) ||
                   (y > -0.2f && y < 0.4f && std::abs(x) < (0.4f - y) * 0.5f);
        case 1:  // drop
            return (x * x + (y + 0.1f) * (y + 0.1f) < 0.1f) ||
                   (y > -0.1f && y < 0.45f && std::abs(x) < (0.45f - y) * 0.55f);
        case 2: {  // leaf: an ellipse slanted
            const float u = (x + y) * 0.7071f;
            const float v = (x - y) * 0.7071f;
            return u * u / 0.16f + v * v / 0.03f < 1.0f;
        }
        case 3:  // bolt: two slanted bars
            return (std::abs(x + y * 0.5f - 0.08f) < 0.08f && y > 0 && y < 0.45f) ||
                   (std::abs(x + y * 0.5f + 0.08f) < 0.08f && y < 0 && y > -0.45f) ||
                   (std::abs(y) < 0.06f && std::abs(x) < 0.2f);
        default:  // stone: a block
            return std::abs(x) < 0.3f && std::abs(y) < 0.22f;
    }
}

}  // namespace

std::vector<std::string> RegisterMonsterAvatars(engine::Engine& e, const MonsterKinds& kinds) {
    constexpr int kSize = 64;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kinds.names.size(); ++i) {
        const int id = static_cast<int>(i);
        const int element = ElementOf(kinds, id);
        const ElementLook& look = kLooks[element];
        const float shade = 0.82f + 0.06f * static_cast<float>(id % 4);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4, 0);
        for (int py = 0; py < kSize; ++py) {
            for (int px = 0; px < kSize; ++px) {
                const float x = (static_cast<float>(px) + 0.5f) / kSize * 2 - 1;
                const float y = 1 - (static_cast<float>(py) + 0.5f) / kSize * 2;
                glm::vec4 c(0.0f);
                if (x * x + y * y < 1.0f)
                    c = glm::vec4(glm::vec3(look.main) * shade * (0.8f + 0.2f * y), 1.0f);
                // The face: a lighter disc with two eyes.
                const float fy = y + 0.15f;
                if (x * x + fy * fy < 0.3f) c = glm::vec4(glm::vec3(look.accent), 1.0f);
                const float ex = std::abs(x) - 0.2f;
                if (ex * ex + (fy - 0.05f) * (fy - 0.05f) < 0.012f) c = glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
                // The glyph above the face.
                if (InGlyph(element, (x) / 0.45f, (y - 0.62f) / 0.45f)) c = glm::vec4(1.0f);
                const std::size_t at =
                    (static_cast<std::size_t>(py) * kSize + static_cast<std::size_t>(px)) * 4;
                for (int k = 0; k < 4; ++k) {
                    rgba[at + static_cast<std::size_t>(k)] =
                        static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
                }
            }
        }
        const std::string name = "Avatar" + std::to_string(id);
        engine::Sprites::Of(e).RegisterSprite(name, kSize, kSize, std::move(rgba));
        names.push_back(name);
    }
    return names;
}

}  // namespace game
