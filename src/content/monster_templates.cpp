#include "content/monster_templates.h"

#include "battle/animal.h"
#include "content/animator_controllers.h"
#include "content/monster_kinds.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

namespace {

glm::vec4 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Main and accent colours by element: Fire, Water, Nature, Electric, Ground.
const glm::vec4 kMain[] = {Rgb(235, 95, 55), Rgb(70, 140, 230), Rgb(95, 185, 90), Rgb(245, 210, 60),
                           Rgb(160, 120, 80)};
const glm::vec4 kAccent[] = {Rgb(255, 200, 80), Rgb(200, 235, 255), Rgb(40, 120, 50), Rgb(90, 70, 40),
                             Rgb(110, 85, 60)};

engine::GameObject& Shape(engine::Engine& e, engine::GameObject& parent, const char* name,
                          engine::MeshShape shape, glm::vec3 at, glm::vec3 size, glm::vec4 color) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    auto& mr = o.AddComponent<engine::MeshRenderer>();
    mr.shape = shape;
    mr.size = size;
    mr.color = color;
    mr.segments = 12;
    return o;
}

engine::GameObject& Box(engine::Engine& e, engine::GameObject& parent, const char* name, glm::vec2 at,
                        glm::vec2 size) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
}

engine::Image& Fill(engine::Engine& e, engine::GameObject& parent, const char* name, glm::vec2 at,
                    glm::vec2 size, glm::vec4 color) {
    auto& image = Box(e, parent, name, at, size).AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& Label(engine::Engine& e, engine::GameObject& parent, const char* name, glm::vec2 at,
                    int fontSize) {
    auto& text = Box(e, parent, name, at, {200, 60}).AddComponent<engine::Text>();
    text.fontSize = fontSize;
    return text;
}

// The creature: a body, a head, eyes, ears or horns that differ from kind to kind, and the parts
// that its evolution stages add.
void BuildModel(engine::Engine& e, engine::GameObject& root, Animal& animal, int id, int element) {
    const glm::vec4 main = kMain[element];
    const glm::vec4 accent = kAccent[element];
    const float bulk = 0.85f + 0.05f * static_cast<float>(id % 4);
    engine::GameObject& model = e.CreateObject("Model", &root);
    Shape(e, model, "Body", engine::MeshShape::Sphere, {0, 0.55f, 0}, {0.9f * bulk, 0.8f, 1.0f * bulk}, main);
    Shape(e, model, "Head", engine::MeshShape::Sphere, {0, 1.05f, 0.35f}, glm::vec3(0.6f), main);
    Shape(e, model, "Belly", engine::MeshShape::Sphere, {0, 0.5f, 0.2f}, {0.6f, 0.55f, 0.7f}, accent);
    Shape(e, model, "EyeL", engine::MeshShape::Sphere, {-0.13f, 1.12f, 0.62f}, glm::vec3(0.1f),
          Rgb(25, 25, 35));
    Shape(e, model, "EyeR", engine::MeshShape::Sphere, {0.13f, 1.12f, 0.62f}, glm::vec3(0.1f),
          Rgb(25, 25, 35));
    const engine::MeshShape ears = id % 2 == 0 ? engine::MeshShape::Cone : engine::MeshShape::Sphere;
    Shape(e, model, "EarL", ears, {-0.22f, 1.38f, 0.3f}, {0.16f, 0.28f, 0.16f}, accent);
    Shape(e, model, "EarR", ears, {0.22f, 1.38f, 0.3f}, {0.16f, 0.28f, 0.16f}, accent);
    Shape(e, model, "Tail", engine::MeshShape::Capsule, {0, 0.6f, -0.55f},
          {0.15f, 0.15f, 0.4f + 0.05f * (id % 3)}, accent);
    engine::GameObject& stage1 =
        Shape(e, model, "Crest", engine::MeshShape::Cone, {0, 1.45f, 0.25f}, {0.2f, 0.3f, 0.2f}, accent);
    engine::GameObject& stage2 = e.CreateObject("Wings", &model);
    Shape(e, stage2, "WingL", engine::MeshShape::Box, {-0.55f, 0.85f, -0.1f}, {0.5f, 0.05f, 0.35f}, accent);
    Shape(e, stage2, "WingR", engine::MeshShape::Box, {0.55f, 0.85f, -0.1f}, {0.5f, 0.05f, 0.35f}, accent);
    animal.evolveObject1 = stage1;
    animal.evolveObject2 = stage2;
}

void BuildPanel(engine::Engine& e, engine::GameObject& root, Animal& animal, int element) {
    engine::GameObject& canvasObject = e.CreateObject("Canvas", &root);
    canvasObject.transform().localPosition = {0, 2.0f, 0};
    canvasObject.transform().localScale = glm::vec3(0.006f);
    canvasObject.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvasObject.AddComponent<engine::RectTransform>().sizeDelta = {400, 200};
    engine::GameObject& panel = Box(e, canvasObject, "Panel", {0, 0}, {400, 200});

    engine::GameObject& hp = Box(e, panel, "HPBar", {0, 0}, {300, 28});
    Fill(e, hp, "Back", {0, 0}, {300, 28}, Rgb(40, 40, 40));
    animal.hpText = &Label(e, hp, "HPText", {0, 0}, 24);
    animal.hpBar = &Fill(e, hp, "Fill", {0, 0}, {300, 28}, Rgb(90, 210, 90));
    engine::GameObject& skill = Box(e, panel, "SkillBar", {0, -22}, {300, 10});
    animal.skillBar = &Fill(e, skill, "Fill", {0, 0}, {300, 10}, Rgb(80, 170, 250));
    engine::GameObject& level = Box(e, panel, "Level", {-180, 0}, {50, 50});
    Fill(e, level, "Back", {0, 0}, {50, 50}, kMain[element]);
    animal.levelText = &Label(e, level, "LevelText", {0, 0}, 30);
    engine::GameObject& stars = Box(e, panel, "Stars", {0, 30}, {120, 30});
    for (int k = 0; k < 3; ++k) {
        engine::GameObject& star =
            Box(e, stars, "Star", {-40.0f + 40.0f * static_cast<float>(k), 0}, {30, 30});
        Fill(e, star, "Filled", {0, 0}, {30, 30}, Rgb(255, 215, 60));
    }
    engine::GameObject& name = Box(e, panel, "Name", {0, 70}, {400, 70});
    animal.nameText = &Label(e, name, "NameText", {0, 0}, 65);
    engine::GameObject& icons = Box(e, panel, "Elements", {180, 0}, {40, 40});
    for (int i = 0; i < 5; ++i) Fill(e, icons, "Element", {0, 0}, {40, 40}, kMain[i]);
    engine::GameObject& statBox = Box(e, panel, "Stats", {0, -60}, {300, 40});
    engine::Text* statTexts[3] = {};
    const char* statNames[3] = {"ATK", "CTR", "SPD"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& box =
            Box(e, statBox, statNames[i], {-100.0f + 100.0f * static_cast<float>(i), 0}, {90, 40});
        Label(e, box, "Name", {0, 12}, 18).text = statNames[i];
        statTexts[i] = &Label(e, box, "Value", {0, -10}, 22);
    }
    animal.atkText = statTexts[0];
    animal.ctrText = statTexts[1];
    animal.spdText = statTexts[2];
    Fill(e, panel, "ElementBadge", {0, -90}, {40, 12}, kAccent[element]);

    engine::GameObject& runes = Box(e, panel, "ListRune", {0, -110}, {300, 40});
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& slot =
            Box(e, runes, "Slot", {-105.0f + 70.0f * static_cast<float>(i), 0}, {60, 40});
        Fill(e, slot, "Icon", {0, 0}, {40, 40}, Rgb(80, 80, 90));
        engine::GameObject& badge = Box(e, slot, "Badge", {0, 0}, {60, 40});
        Fill(e, badge, "Back", {0, 0}, {60, 40}, Rgb(130, 80, 200));
        Label(e, badge, "Level", {-15, 0}, 18);
        Label(e, badge, "Value", {15, 0}, 18);
    }
    engine::GameObject& newSign = Box(e, panel, "NewSign", {150, 40}, {60, 30});
    Label(e, newSign, "Text", {0, 0}, 22).text = "NEW";
    Box(e, panel, "PositionHP", {0, 40}, {10, 10});
}

}  // namespace

engine::GameObject& BuildMonsterTemplate(engine::Engine& e, int idAnimal, const std::string& nameAnimal,
                                         int idElement) {
    const int element = idElement >= 0 && idElement <= 4 ? idElement : 0;
    engine::GameObject& root = e.CreateTemplate("Monster" + std::to_string(idAnimal));
    root.AddComponent<engine::Animator>().SetController(MonsterAnimatorController());
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.acceleration = 30;
    agent.angularSpeed = 360;
    agent.radius = 0.5f;
    agent.stoppingDistance = 0.1f;
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.freezeRotation = true;
    body.drag = 0.9f;
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.center = {0, 0.55f, 0};
    sphere.radius = 0.5f;
    auto& animal = root.AddComponent<Animal>();
    animal.idAnimal = idAnimal;
    animal.nameAnimal = nameAnimal;
    BuildModel(e, root, animal, idAnimal, element);
    BuildPanel(e, root, animal, element);
    e.CreateObject("PositionHit", &root).transform().localPosition = {0, 0.7f, 0.3f};
    e.CreateObject("PositionCrit", &root).transform().localPosition = {0, 1.1f, 0};
    return root;
}

std::vector<engine::ObjectRef> BuildMonsterTemplates(engine::Engine& e, const MonsterKinds& kinds) {
    std::vector<engine::ObjectRef> out;
    for (std::size_t id = 0; id < kinds.names.size(); ++id) {
        out.emplace_back(BuildMonsterTemplate(e, static_cast<int>(id), kinds.names[id],
                                              id < kinds.element.size() ? kinds.element[id] : 0));
    }
    return out;
}

}  // namespace game
