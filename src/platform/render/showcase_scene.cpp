/*
 * Fills an engine with a small island scene whose placement is the same for the same options,
 * since its random numbers come from one Scatter with a fixed seed. BuildShowcase sets the fog,
 * then adds the ground, the figures and houses at fixed spots, random trees and rocks, the sun,
 * the camera and, if asked, the interface. The helpers build upward from single parts: Root makes
 * a parentless object, Part hangs a mesh on it, and Rect, Widget and Label do the same for
 * interface elements. A running caster count is passed by reference through the builders and
 * decides when the random filling stops.
 */
#include "platform/render/showcase_scene.h"

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

constexpr float kIslandRadius = 46.0f;
// The square ground reaches 60 units from the middle, past the island's radius of 46, so
// GroundHeight puts its whole border more than 5 units down, below the sea.
constexpr float kTerrainSize = 120.0f;
// Samples along each side: 48 cells of 120 / 48 = 2.5 units.
constexpr int kGrid = 49;

// A deterministic sequence for placing things (the game's own Random is left alone).
struct Scatter {
    std::uint32_t state;
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. Each call moves
        // the shared state on, so an added or removed draw changes everything placed after it.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Ground level at a point. The dome term is 1 in the middle, 0 at the island's radius and negative
// beyond, where the hills fade out and the slope steepens from 3.2 to 7.2 per unit of dome. The
// middle comes to about 3.2 + 0.8 - 0.4 = 3.6, the shoreline to -0.4, just under the sea's -0.2.
// Both switches happen at dome = 0, where their terms vanish, so there is no step.
float GroundHeight(float x, float z) {
    const float r = std::sqrt(x * x + z * z) / kIslandRadius;
    const float dome = 1.0f - r * r;
    const float hills = 0.9f * std::sin(x * 0.11f + 1.3f) * std::cos(z * 0.09f - 0.4f) +
                        0.45f * std::sin(x * 0.23f - z * 0.19f);
    return dome * 3.2f + hills * std::max(dome, 0.0f) + (dome > 0 ? 0.0f : dome * 4.0f) - 0.4f;
}

glm::vec4 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Adds one mesh object and returns its renderer, so that a caller can set what the parameters
// leave out. A null parent makes a parentless object. Part does not touch the caster count: a
// builder that gains or loses a part must adjust its own sum.
MeshRenderer& Part(Engine& e, GameObject* parent, const char* name, MeshShape shape, glm::vec3 position,
                   glm::vec3 size, glm::vec4 color, bool flat = false, int segments = 16) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = position;
    auto& mr = o.AddComponent<MeshRenderer>();
    mr.shape = shape;
    mr.size = size;
    mr.color = color;
    mr.flatShading = flat;
    mr.segments = segments;
    return mr;
}

// Yaw is in degrees. The scale applies to everything hung below the object, so builders give part
// sizes and offsets for scale 1.
GameObject& Root(Engine& e, const char* name, glm::vec3 position, float yaw = 0.0f, float scale = 1.0f) {
    GameObject& o = e.CreateObject(name);
    o.transform().localPosition = position;
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    o.transform().localScale = glm::vec3(scale);
    return o;
}

// With both anchors at one point, size is the element's own size; with anchors spread from {0, 0}
// to {1, 1}, it is added to the parent's size, so zero fills the parent.
RectTransform& Rect(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

// The anchor is a single point and the pivot the middle, so position is where the element's centre
// lies relative to that point of the parent.
GameObject& Widget(Engine& e, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, glm::vec4 color, const char* sprite) {
    GameObject& o = e.CreateObject(name, &parent);
    Rect(o, anchor, anchor, {0.5f, 0.5f}, position, size);
    auto& img = o.AddComponent<Image>();
    img.color = color;
    img.sprite = sprite;
    return o;
}

// The text box fills the parent, so the alignment places the text within the parent's rectangle.
Text& Label(Engine& e, GameObject& parent, const char* name, const std::string& text, int size,
            glm::vec4 color, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true) {
    GameObject& o = e.CreateObject(name, &parent);
    Rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    return t;
}

// Takes three random numbers whichever crown is chosen, so the choice does not shift the sequence
// for later objects. The lower edge of either crown, 1.5 for the cone and 1.75 for the sphere,
// lies below the trunk's top at 1.8, which leaves no gap.
void Tree(Engine& e, glm::vec3 at, float scale, Scatter& rnd, int& casters) {
    GameObject& root = Root(e, "Tree", at, rnd.Range(0, 360), scale);
    Part(e, &root, "Trunk", MeshShape::Cylinder, {0, 0.9f, 0}, {0.45f, 1.8f, 0.45f}, Rgb(126, 86, 58), true,
         6);
    const glm::vec4 leaf = rnd.Next() < 0.5f ? Rgb(74, 150, 72) : Rgb(98, 168, 70);
    if (rnd.Next() < 0.6f) {
        Part(e, &root, "Crown", MeshShape::Cone, {0, 2.9f, 0}, {2.6f, 2.8f, 2.6f}, leaf, true, 7);
        Part(e, &root, "Top", MeshShape::Cone, {0, 4.1f, 0}, {1.8f, 2.0f, 1.8f}, leaf * 1.08f, true, 7);
        casters += 3;
    } else {
        Part(e, &root, "Crown", MeshShape::Sphere, {0, 3.0f, 0}, {2.8f, 2.5f, 2.8f}, leaf, true, 8);
        casters += 2;
    }
}

void Rock(Engine& e, glm::vec3 at, Scatter& rnd, int& casters) {
    GameObject& root = Root(e, "Rock", at, rnd.Range(0, 360));
    const float s = rnd.Range(0.6f, 1.6f);
    const int grey = static_cast<int>(rnd.Range(140, 175));
    // The centre is raised less than half the height, which buries the underside: at s = 1 the
    // stone spans -0.2 to 0.7.
    Part(e, &root, "Stone", MeshShape::Sphere, {0, s * 0.25f, 0}, {s * 1.4f, s * 0.9f, s * 1.1f},
         Rgb(grey, grey - 4, grey - 12), true, 6);
    ++casters;
}

void House(Engine& e, glm::vec3 at, float yaw, glm::vec4 roof, int& casters) {
    GameObject& root = Root(e, "House", at, yaw);
    Part(e, &root, "Walls", MeshShape::Box, {0, 1.4f, 0}, {4.0f, 2.8f, 3.4f}, Rgb(244, 228, 198));
    // Part sets no rotation, so the roof needs a pivot of its own. Its cone has four segments, a
    // pyramid, and the 45 degree turn lines its sides up with the walls. Centred at 3.9 and 2.2
    // high, it starts at 2.8, exactly the top of the walls.
    GameObject& top = e.CreateObject("RoofPivot", &root);
    top.transform().localPosition = {0, 3.9f, 0};
    top.transform().SetLocalEulerAngles({0, 45, 0});
    Part(e, &top, "Roof", MeshShape::Cone, {0, 0, 0}, {6.4f, 2.2f, 6.4f}, roof, true, 4);
    // The walls end at z = -1.7 and the door reaches -1.77, so its face stands clear of the wall
    // instead of sharing its plane.
    Part(e, &root, "Door", MeshShape::Box, {0, 0.8f, -1.72f}, {0.9f, 1.6f, 0.1f}, Rgb(140, 92, 60));
    casters += 3;
}

// Builds a figure facing local +z out of ten parts, with an optional name plate. The size scales
// the plate too, as it hangs below the same root.
GameObject& Monster(Engine& e, glm::vec3 at, float yaw, glm::vec4 body, float size, const std::string& name,
                    int level, bool label, int& casters) {
    GameObject& root = Root(e, "Monster", at, yaw, size);
    const glm::vec4 belly = glm::mix(body, glm::vec4(1), 0.55f);
    Part(e, &root, "Body", MeshShape::Sphere, {0, 0.8f, 0}, {1.5f, 1.4f, 1.4f}, body, false, 20);
    Part(e, &root, "Belly", MeshShape::Sphere, {0, 0.7f, 0.35f}, {1.0f, 0.95f, 0.8f}, belly, false, 16);
    Part(e, &root, "EyeL", MeshShape::Sphere, {-0.3f, 1.15f, 0.55f}, glm::vec3(0.36f), Rgb(255, 255, 255),
         false, 12);
    Part(e, &root, "EyeR", MeshShape::Sphere, {0.3f, 1.15f, 0.55f}, glm::vec3(0.36f), Rgb(255, 255, 255),
         false, 12);
    // The pupil's front reaches z = 0.795 against 0.73 for the eye; set further back, it would
    // vanish inside the white.
    Part(e, &root, "PupilL", MeshShape::Sphere, {-0.3f, 1.15f, 0.71f}, glm::vec3(0.17f), Rgb(30, 30, 40),
         false, 10);
    Part(e, &root, "PupilR", MeshShape::Sphere, {0.3f, 1.15f, 0.71f}, glm::vec3(0.17f), Rgb(30, 30, 40),
         false, 10);
    Part(e, &root, "EarL", MeshShape::Cone, {-0.45f, 1.55f, 0}, {0.35f, 0.6f, 0.35f}, body * 0.9f, false, 10);
    Part(e, &root, "EarR", MeshShape::Cone, {0.45f, 1.55f, 0}, {0.35f, 0.6f, 0.35f}, body * 0.9f, false, 10);
    Part(e, &root, "FootL", MeshShape::Capsule, {-0.4f, 0.15f, 0.1f}, {0.35f, 0.5f, 0.35f}, body * 0.85f,
         false, 10);
    Part(e, &root, "FootR", MeshShape::Capsule, {0.4f, 0.15f, 0.1f}, {0.35f, 0.5f, 0.35f}, body * 0.85f,
         false, 10);
    casters += 10;
    if (label) {
        GameObject& tag = e.CreateObject("Label", &root);
        tag.transform().localPosition = {0, 2.35f, 0};
        // Canvas units become hundredths: the 230 by 80 plate measures 2.3 by 0.8 before the
        // monster's own size is applied.
        tag.transform().localScale = glm::vec3(0.01f);
        // Labels face the camera, whichever way their monster looks.
        tag.transform().SetRotation(EulerToQuat({43.0f, 0.0f, 0.0f}));
        auto& canvas = tag.AddComponent<Canvas>();
        canvas.renderMode = Canvas::RenderMode::WorldSpace;
        Rect(tag, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {230, 80});
        GameObject& back = e.CreateObject("Back", &tag);
        Rect(back, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& bg = back.AddComponent<Image>();
        bg.color = {0.1f, 0.12f, 0.2f, 0.75f};
        bg.sprite = "rounded";
        Label(e, back, "Name", "Lv" + std::to_string(level) + " " + name, 30, {1, 1, 1, 1},
              TextAnchor::UpperCenter);
        GameObject& bar = e.CreateObject("Hp", &back);
        // Anchor and pivot are both at the bottom centre, so the bar's lower edge sits 10 units
        // above the plate's, leaving the upper part for the name.
        Rect(bar, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {200, 16});
        auto& hp = bar.AddComponent<Image>();
        hp.color = Rgb(110, 220, 90);
        hp.sprite = "rounded";
        // Gives the bars different lengths between 0.35 and 0.95: level 3 gives 0.35 + 0.6 * 3 / 4
        // = 0.8, level 5 gives 0.35.
        hp.fillAmount = 0.35f + 0.6f * static_cast<float>(level % 5) / 4.0f;
    }
    return root;
}

// Every position hangs on a corner or an edge of the canvas, so the groups keep their distance
// from it at other canvas sizes. The values shown are fixed samples.
void Hud(Engine& e, Showcase& out) {
    GameObject& hud = e.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    out.hud = &hud;
    // Counters along the top.
    GameObject& gold =
        Widget(e, hud, "Gold", {0, 1}, {230, -90}, {340, 96}, {0.08f, 0.1f, 0.18f, 0.55f}, "rounded");
    Widget(e, gold, "Coin", {0, 0.5f}, {48, 0}, {72, 72}, Rgb(255, 206, 60), "circle");
    Widget(e, gold, "CoinStar", {0, 0.5f}, {48, 0}, {44, 44}, Rgb(255, 240, 170), "star");
    GameObject& goldText = e.CreateObject("Amount", &gold);
    // In the 340-wide counter this leaves 240 units centred at 210, so the text runs from 90 to
    // 330 and clears the coin, which ends at 84.
    Rect(goldText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-100, 0});
    auto& gt = goldText.AddComponent<Text>();
    gt.text = "12,480";
    gt.fontSize = 46;
    gt.bold = true;
    gt.alignment = TextAnchor::MiddleLeft;
    GameObject& gems =
        Widget(e, hud, "Gems", {1, 1}, {-230, -90}, {340, 96}, {0.08f, 0.1f, 0.18f, 0.55f}, "rounded");
    Widget(e, gems, "Gem", {0, 0.5f}, {48, 0}, {66, 66}, Rgb(120, 200, 255), "star");
    GameObject& gemText = e.CreateObject("Amount", &gems);
    Rect(gemText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-100, 0});
    auto& mt = gemText.AddComponent<Text>();
    mt.text = "350";
    mt.fontSize = 46;
    mt.bold = true;
    mt.alignment = TextAnchor::MiddleLeft;
    // Team experience bar.
    GameObject& xp =
        Widget(e, hud, "Experience", {0.5f, 1}, {0, -200}, {700, 44}, {0.08f, 0.1f, 0.18f, 0.6f}, "rounded");
    // Leaves a margin of 8 units at the ends and 7 above and below inside the 700 by 44 bar.
    GameObject& fill = Widget(e, xp, "Fill", {0.5f, 0.5f}, {0, 0}, {684, 30}, Rgb(255, 178, 62), "rounded");
    fill.GetComponent<Image>()->fillAmount = 0.62f;
    Label(e, xp, "Level", "Team Lv 12", 30, {1, 1, 1, 1});
    // Round buttons on the right.
    const char* names[3] = {"Team", "Map", "Shop"};
    const glm::vec4 colours[3] = {Rgb(255, 120, 90), Rgb(90, 170, 255), Rgb(120, 210, 110)};
    for (int i = 0; i < 3; ++i) {
        // Centres lie at heights 620, 450 and 280; with a diameter of 140 that leaves 30 units
        // between buttons.
        GameObject& b = Widget(e, hud, names[i], {1, 0}, {-110, 620.0f - static_cast<float>(i) * 170.0f},
                               {140, 140}, colours[i], "circle");
        Widget(e, b, "Rim", {0.5f, 0.5f}, {0, 0}, {140, 140}, {1, 1, 1, 0.85f}, "ring");
        Label(e, b, "Caption", names[i], 30, {1, 1, 1, 1});
    }
    // The movement joystick.
    GameObject& stick =
        Widget(e, hud, "Joystick", {0, 0}, {210, 260}, {260, 260}, {1, 1, 1, 0.18f}, "circle");
    Widget(e, stick, "Rim", {0.5f, 0.5f}, {0, 0}, {260, 260}, {1, 1, 1, 0.6f}, "ring");
    Widget(e, stick, "Knob", {0.5f, 0.5f}, {30, 20}, {110, 110}, {1, 1, 1, 0.85f}, "circle");
    // A notice at the bottom.
    GameObject& notice =
        Widget(e, hud, "Notice", {0.5f, 0}, {120, 110}, {560, 90}, {0.08f, 0.1f, 0.18f, 0.6f}, "rounded");
    Label(e, notice, "Text", "A wild Sparkit appears!", 34, Rgb(255, 236, 160));
}

}  // namespace

// Adds to what the engine already holds and overwrites its fog settings; nothing is cleared. The
// returned pointers refer to objects created through the engine, and the hud pointer is set only
// when the interface is asked for.
Showcase BuildShowcase(Engine& e, const ShowcaseOptions& options) {
    Showcase out;
    Scatter rnd{12345u};
    RenderSettings& rs = e.renderSettings();
    rs.fogColor = {0.74f, 0.86f, 0.95f};
    rs.fogStart = 45.0f;
    rs.fogEnd = 150.0f;

    // Sea, beach and the island's faceted ground.
    Part(e, nullptr, "Sea", MeshShape::Plane, {0, -0.2f, 0}, {600, 1, 600}, Rgb(86, 170, 214))
        .receiveShadows = true;
    // Sea, beach and ground are switched off as casters and are therefore left out of the count
    // below.
    e.FindObjectByName("Sea")->GetComponent<MeshRenderer>()->castShadows = false;
    auto& beach = Part(e, nullptr, "Beach", MeshShape::Cylinder, {0, -0.35f, 0},
                       {kIslandRadius * 2.1f, 0.5f, kIslandRadius * 2.1f}, Rgb(236, 214, 160), true, 40);
    beach.castShadows = false;
    GameObject& ground = Root(e, "Ground", {0, 0, 0});
    auto& terrain = ground.AddComponent<MeshRenderer>();
    terrain.shape = MeshShape::Terrain;
    terrain.gridWidth = kGrid;
    terrain.gridDepth = kGrid;
    terrain.size = {kTerrainSize, 1.0f, kTerrainSize};
    terrain.flatShading = true;
    terrain.castShadows = false;
    terrain.color = Rgb(124, 190, 88);
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            // Indices 0, 24 and 48 map to -60, 0 and 60. Heights are stored row by row, x running
            // fastest.
            const float x = (static_cast<float>(i) / (kGrid - 1) - 0.5f) * kTerrainSize;
            const float z = (static_cast<float>(j) / (kGrid - 1) - 0.5f) * kTerrainSize;
            terrain.heights.push_back(GroundHeight(x, z));
        }
    }

    // The player's spot and what is around it.
    const glm::vec3 focus(0, GroundHeight(0, 0), 0);
    int casters = 0;
    GameObject& player = Root(e, "Player", focus, 20.0f);
    Part(e, &player, "Body", MeshShape::Capsule, {0, 0.75f, 0}, {0.7f, 1.3f, 0.7f}, Rgb(70, 110, 220));
    Part(e, &player, "Head", MeshShape::Sphere, {0, 1.7f, 0}, glm::vec3(0.62f), Rgb(250, 214, 180), false,
         16);
    Part(e, &player, "Cap", MeshShape::Sphere, {0, 1.86f, 0.02f}, {0.66f, 0.36f, 0.66f}, Rgb(230, 70, 60),
         false, 16);
    casters += 3;

    const char* names[5] = {"Sparkit", "Mossling", "Aquapup", "Emberoo", "Pebblin"};
    const glm::vec4 colours[5] = {Rgb(255, 214, 70), Rgb(120, 200, 100), Rgb(90, 170, 250), Rgb(250, 120, 80),
                                  Rgb(180, 160, 200)};
    for (int i = 0; i < 8; ++i) {
        // The eight stand around a point 4 units beyond the player, 0.9 radians apart. The last
        // angle, 6.7, is more than a full turn and falls almost on the first, but its radius is
        // 8.5 against 5, so the two stay apart.
        const float a = static_cast<float>(i) * 0.9f + 0.4f;
        const float r = 5.0f + static_cast<float>(i % 3) * 3.5f;
        const glm::vec3 p(std::sin(a) * r, 0, std::cos(a) * r + 4.0f);
        // Yaws of 145, 180 and 215 turn the faces roughly towards the camera, which stands on the
        // -z side. Levels run from 3 to 17.
        Monster(e, {p.x, GroundHeight(p.x, p.z), p.z}, 180.0f + static_cast<float>(i % 3 - 1) * 35.0f,
                colours[i % 5], 0.8f + 0.15f * static_cast<float>(i % 3), names[i % 5], 3 + i * 2,
                options.labels && i < 4, casters);
    }
    House(e, {-12, GroundHeight(-12, 14), 14}, 15, Rgb(214, 96, 80), casters);
    House(e, {11, GroundHeight(11, 18), 18}, -20, Rgb(90, 130, 200), casters);
    House(e, {-18, GroundHeight(-18, -6), -6}, 70, Rgb(230, 160, 70), casters);
    // A fence along a path.
    for (int i = 0; i < 14; ++i) {
        // Fourteen posts from x = -9 to 9.2, each raised by half its height so that it stands on
        // the ground.
        const float x = -9.0f + static_cast<float>(i) * 1.4f;
        const float z = -7.0f;
        Part(e, nullptr, "Post", MeshShape::Box, {x, GroundHeight(x, z) + 0.45f, z}, {0.22f, 0.9f, 0.22f},
             Rgb(190, 140, 96));
        ++casters;
    }
    // Trees and rocks until the island holds about the asked number of casters.
    while (casters < options.objects) {
        // The fixed figures, houses and fence already make 106 casters, so a smaller request adds
        // nothing here. One pass adds at most 3, so the total can end up to 2 above the request.
        const float a = rnd.Range(0, 6.2831853f);
        const float r = rnd.Range(9.0f, kIslandRadius - 4.0f);
        const float x = std::sin(a) * r;
        const float z = std::cos(a) * r;
        if (std::abs(x) < 6 && z > -8 && z < 14) continue;  // keep the meadow in front of the camera clear
        // The mesh is flat between its samples and can lie a little below GroundHeight, so bases
        // are sunk by 0.1.
        const glm::vec3 at(x, GroundHeight(x, z) - 0.1f, z);
        if (rnd.Next() < 0.7f) {
            Tree(e, at, rnd.Range(0.8f, 1.3f), rnd, casters);
        } else {
            Rock(e, at, rnd, casters);
        }
    }
    out.shadowCasters = casters;

    GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetEulerAngles({48.0f, -35.0f, 0.0f});
    auto& light = sun.AddComponent<Light>();
    light.color = {1.0f, 0.95f, 0.84f};
    light.intensity = 1.05f;
    out.sun = &sun;

    // A follow camera like the game's: pitched 43 degrees down, a long lens, well back from the player.
    GameObject& cam = e.CreateObject("Main Camera");
    // The monsters' labels are tilted by the same 43 degrees, as is the camera's rotation below;
    // change all three together.
    const float pitch = glm::radians(43.0f);
    const float distance = 46.0f;
    // Steps back 46 units along the view direction from a point 1 above and 5 beyond the player,
    // which keeps that point in the middle of the view: about 31.4 up and 33.6 back.
    cam.transform().localPosition =
        focus + glm::vec3(0, 1.0f, 5.0f) + glm::vec3(0, std::sin(pitch), -std::cos(pitch)) * distance;
    cam.transform().SetLocalEulerAngles({43.0f, 0.0f, 0.0f});
    auto& camera = cam.AddComponent<Camera>();
    camera.focalLength = 50.0f;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 400.0f;
    out.camera = &cam;

    if (options.interface) Hud(e, out);
    return out;
}

}  // namespace engine
