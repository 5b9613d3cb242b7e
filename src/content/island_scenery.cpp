#include "content/island_scenery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/island.h"
#include "content/island_parts.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
using Palette = IslandPalette;

void Tree(engine::Engine& e, engine::GameObject& block, glm::vec3 at, Scatter& rnd, const Palette& p) {
    engine::GameObject& tree = Node(e, block, "Tree", at, rnd.Range(0, 360), rnd.Range(0.85f, 1.35f));
    Part(e, tree, "Trunk", engine::MeshShape::Cylinder, {0, 1.0f, 0}, {0.5f, 2.0f, 0.5f}, p.trunk, true, 6);
    const glm::vec4 leaf = rnd.Next() < 0.5f ? p.leaf : p.leafDark;
    if (rnd.Next() < 0.55f) {
        Part(e, tree, "Crown", engine::MeshShape::Cone, {0, 3.1f, 0}, {2.8f, 3.0f, 2.8f}, leaf, true, 7);
        Part(e, tree, "Top", engine::MeshShape::Cone, {0, 4.4f, 0}, {1.9f, 2.1f, 1.9f}, leaf * 1.08f, true,
             7);
    } else {
        Part(e, tree, "Crown", engine::MeshShape::Sphere, {0, 3.2f, 0}, {3.0f, 2.7f, 3.0f}, leaf, true, 8);
    }
    auto& trunk = tree.AddComponent<engine::CapsuleCollider>();
    trunk.radius = 0.45f;
    trunk.height = 4.0f;
    trunk.center = {0, 2.0f, 0};
}

void Rock(engine::Engine& e, engine::GameObject& block, glm::vec3 at, Scatter& rnd, const Palette& p) {
    const float s = rnd.Range(0.9f, 2.2f);
    engine::GameObject& rock = Node(e, block, "Rock", at, rnd.Range(0, 360));
    const float shade = rnd.Range(0.9f, 1.1f);
    Part(e, rock, "Stone", engine::MeshShape::Sphere, {0, s * 0.3f, 0}, {s * 1.5f, s * 1.0f, s * 1.2f},
         glm::vec4(glm::vec3(p.rock) * shade, 1), true, 6);
    auto& box = rock.AddComponent<engine::BoxCollider>();
    box.size = {s * 1.3f, s * 1.2f, s * 1.0f};
    box.center = {0, s * 0.4f, 0};
}

// Keeps scenery off the paths, the stations and the spawn points.
bool NearAnyMark(const std::vector<glm::vec2>& marks, glm::vec2 at, float clearance) {
    for (const glm::vec2& m : marks) {
        if (glm::distance(m, at) < clearance) return true;
    }
    return false;
}

std::vector<glm::vec2> MarksOf(const engine::Json& area) {
    std::vector<glm::vec2> marks{{0, 0}};
    auto add = [&](const engine::Json& p) {
        marks.emplace_back(static_cast<float>(p[0].AsDouble()), static_cast<float>(p[2].AsDouble()));
    };
    for (const engine::Json& group : area.Get("spawnGroups").AsArray()) {
        for (const engine::Json& point : group.Get("points").AsArray()) add(point.Get("position"));
    }
    for (const engine::Json& t : area.Get("trainers").AsArray()) add(t.Get("position"));
    for (const engine::Json& c : area.Get("checkpoints").AsArray()) add(c);
    for (const engine::Json& b : area.Get("bridges").AsArray()) add(b.Get("position"));
    add(area.Get("boat").Get("position"));
    return marks;
}

}  // namespace

void BuildScenery(engine::Engine& e, engine::GameObject& root, int idArea, const engine::Json& area) {
    const Palette p = IslandPaletteOf(idArea);
    Scatter rnd{static_cast<std::uint32_t>(4242 + idArea * 977)};
    // Blocks 1 onwards: scenery in slices of the island, so block volumes can thin out what is far.
    const std::vector<glm::vec2> marks = MarksOf(area);
    const auto& blocks = area.Get("blocks").AsArray();
    const int sceneryBlocks = std::max(1, static_cast<int>(blocks.size()) - 1);
    std::vector<engine::GameObject*> slices;
    for (int b = 1; b <= sceneryBlocks; ++b) {
        const std::string name = static_cast<std::size_t>(b) < blocks.size()
                                     ? blocks[static_cast<std::size_t>(b)].Get("name").AsString()
                                     : "Block" + std::to_string(b);
        slices.push_back(&Node(e, root, name, {0, 0, 0}));
    }
    const float radius = IslandRadius(idArea);
    for (int i = 0; i < 220; ++i) {
        const float a = rnd.Range(0, 2 * kPi);
        const float r = std::sqrt(rnd.Next()) * (radius - 12);
        const glm::vec2 at(r * std::cos(a), r * std::sin(a));
        const bool rock = rnd.Next() < 0.3f;
        if (r < 12 || NearAnyMark(marks, at, rock ? 6.0f : 8.0f)) continue;
        const int slice = std::min(sceneryBlocks - 1,
                                   static_cast<int>((a / (2 * kPi)) * static_cast<float>(sceneryBlocks)));
        const glm::vec3 place(at.x, IslandGroundHeight(idArea, at.x, at.y), at.y);
        if (rock) {
            Rock(e, *slices[static_cast<std::size_t>(slice)], place, rnd, p);
        } else {
            Tree(e, *slices[static_cast<std::size_t>(slice)], place, rnd, p);
        }
    }
}

}  // namespace game
