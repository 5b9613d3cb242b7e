#include "content/island_scenery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/island.h"
#include "content/island_parts.h"
#include "content/prop_models.h"
#include "content/scenery_themes.h"
#include "platform/engine.h"
#include "world/fade_near_camera.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

glm::vec2 Flat(const engine::Json& p) {
    return {static_cast<float>(p[0].AsDouble()), static_cast<float>(p[2].AsDouble())};
}

// The places scenery keeps off: the stations, the spawn points, the checkpoints, the bridges and the
// boat, and the paths that run from the middle out to the stations and the boat.
struct Clearings {
    std::vector<glm::vec2> marks{{0, 0}};
    std::vector<glm::vec2> pathEnds;

    explicit Clearings(const engine::Json& area) {
        for (const engine::Json& group : area.Get("spawnGroups").AsArray()) {
            for (const engine::Json& point : group.Get("points").AsArray())
                marks.push_back(Flat(point.Get("position")));
        }
        for (const engine::Json& t : area.Get("trainers").AsArray()) {
            marks.push_back(Flat(t.Get("position")));
            pathEnds.push_back(marks.back());
        }
        for (const engine::Json& c : area.Get("checkpoints").AsArray()) marks.push_back(Flat(c));
        for (const engine::Json& b : area.Get("bridges").AsArray()) marks.push_back(Flat(b.Get("position")));
        marks.push_back(Flat(area.Get("boat").Get("position")));
        pathEnds.push_back(marks.back());
    }

    bool Near(glm::vec2 at, float markClearance, float pathClearance) const {
        for (const glm::vec2& m : marks) {
            if (glm::distance(m, at) < markClearance) return true;
        }
        for (const glm::vec2& end : pathEnds) {
            const float t = std::clamp(glm::dot(at, end) / std::max(glm::dot(end, end), 1e-3f), 0.0f, 1.0f);
            if (glm::distance(end * t, at) < pathClearance) return true;
        }
        return false;
    }
};

// Dry land all round the prop's foot, so that nothing stands in a river or hangs over the shore.
bool OnDryLand(int idArea, glm::vec2 at, float footprint) {
    if (!IslandIsDryLand(idArea, at.x, at.y)) return false;
    for (int i = 0; i < 4; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) + 0.4f;
        if (!IslandIsDryLand(idArea, at.x + footprint * std::cos(a), at.y + footprint * std::sin(a)))
            return false;
    }
    return true;
}

// The lowest ground under the prop's foot: on a slope, a big prop sinks in rather than floats.
float FootHeight(int idArea, glm::vec2 at, float footprint) {
    float low = IslandGroundHeight(idArea, at.x, at.y);
    for (int i = 0; i < 4; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i);
        low = std::min(low, IslandGroundHeight(idArea, at.x + 0.6f * footprint * std::cos(a),
                                               at.y + 0.6f * footprint * std::sin(a)));
    }
    return low;
}

PropKind Pick(const std::vector<PropChance>& table, float roll) {
    float total = 0;
    for (const PropChance& c : table) total += c.weight;
    float r = roll * total;
    for (const PropChance& c : table) {
        if (r < c.weight) return c.kind;
        r -= c.weight;
    }
    return table.back().kind;
}

// One scenery block: a slice of the island around its middle, with the crowns that fade in it.
struct Slice {
    engine::GameObject* object;
    CrownList crowns;
};

class SceneryBuilder {
public:
    SceneryBuilder(engine::Engine& e, int idArea, const engine::Json& area, std::vector<Slice>& slices)
        : e_(e),
          id_(idArea),
          theme_(SceneryThemeOf(idArea)),
          clearings_(area),
          slices_(slices),
          rnd_{static_cast<std::uint32_t>(4242 + idArea * 977)},
          boat_(Flat(area.Get("boat").Get("position"))),
          start_(Flat(area.Get("checkpoints")[0])) {}

    // Beside the first checkpoint, off the way from it to the middle.
    void Welcome() {
        const glm::vec2 spots[] = {{-3.4f, 2.5f}, {3.4f, 2.5f}, {-3.2f, -2.6f}, {3.4f, -3.0f}};
        const glm::vec2 in = glm::length(start_) > 1 ? -glm::normalize(start_) : glm::vec2(0, 1);
        const glm::vec2 side(in.y, -in.x);
        std::size_t s = 0;
        for (const PropKind kind : theme_.welcome) {
            if (s == std::size(spots)) break;
            const glm::vec2 at = start_ + side * spots[s].x + in * spots[s].y;
            ++s;
            const float foot = PropFootprint(kind);
            if (clearings_.Near(at, 2.5f, 0.0f) || !OnDryLand(id_, at, foot * 0.5f)) continue;
            Place(kind, at, rnd_.Range(0, 360), 1.0f);
        }
    }

    void Landmarks() {
        for (const PropKind kind : theme_.landmarks) {
            if (kind == PropKind::Lighthouse) {
                Lighthouse();
                continue;
            }
            // Out in the open land, where the slopes begin, on the side away from the harbour.
            const float foot = PropFootprint(kind);
            const float start = std::atan2(-boat_.y, -boat_.x) + rnd_.Range(-0.6f, 0.6f);
            for (int tries = 0; tries < 48; ++tries) {
                // Swinging out to either side of the first angle, one step further each second try.
                const int swing = (tries + 1) / 2;
                const float a = start + 0.37f * static_cast<float>(swing) * (tries % 2 ? 1.0f : -1.0f);
                const float r = IslandRadius(id_) * (0.5f + 0.05f * static_cast<float>(tries % 4));
                const glm::vec2 at(r * std::cos(a), r * std::sin(a));
                if (clearings_.Near(at, foot + 7, foot + 4) || !OnDryLand(id_, at, foot)) continue;
                // Facing the island's middle, where the player comes from.
                Place(kind, at, glm::degrees(std::atan2(-at.x, -at.y)), 1.0f);
                break;
            }
        }
    }

    // `reach` is how far from the middle, as a part of the island's radius.
    void Scatter(const std::vector<PropChance>& table, int tries, bool cover, float reach = 1.0f) {
        if (table.empty()) return;
        const float radius = IslandRadius(id_) * reach;
        for (int i = 0; i < tries; ++i) {
            const float a = rnd_.Range(0, 2 * kPi);
            const float r = std::sqrt(rnd_.Next()) * (radius - 8 * reach);
            const glm::vec2 at(r * std::cos(a), r * std::sin(a));
            const PropKind kind = Pick(table, rnd_.Next());
            const float scale = cover ? rnd_.Range(0.8f, 1.3f) : rnd_.Range(0.85f, 1.3f);
            const float foot = PropFootprint(kind) * scale;
            const float yaw = rnd_.Range(0, 360);
            // The middle stays open; ground cover may come close to the paths and stations, the rest
            // keeps a walking lane clear.
            if (r < (cover ? 5.0f : 12.0f)) continue;
            if (cover ? clearings_.Near(at, 3.0f, 0.5f) : clearings_.Near(at, foot + 5.5f, foot + 2.5f))
                continue;
            if (!OnDryLand(id_, at, foot) || Crowded(at, foot, cover)) continue;
            Place(kind, at, yaw, scale);
        }
    }

private:
    engine::Engine& e_;
    int id_;
    const SceneryTheme& theme_;
    Clearings clearings_;
    std::vector<Slice>& slices_;
    game::Scatter rnd_;
    glm::vec2 boat_;
    glm::vec2 start_;
    // What stands so far and how much room it takes, so props do not grow into each other.
    struct Taken {
        glm::vec2 at;
        float foot;
    };
    std::vector<Taken> taken_;

    bool Crowded(glm::vec2 at, float foot, bool cover) const {
        for (const Taken& t : taken_) {
            const float room = cover ? 0.5f * (t.foot + foot) : t.foot + foot;
            if (glm::distance(t.at, at) < room) return true;
        }
        return false;
    }

    Slice& SliceAt(glm::vec2 at) {
        float a = std::atan2(at.y, at.x);
        if (a < 0) a += 2 * kPi;
        const int n = static_cast<int>(slices_.size());
        return slices_[static_cast<std::size_t>(
            std::min(n - 1, static_cast<int>(a / (2 * kPi) * static_cast<float>(n))))];
    }

    void Place(PropKind kind, glm::vec2 at, float yaw, float scale) {
        const float foot = PropFootprint(kind) * scale;
        Slice& slice = SliceAt(at);
        const glm::vec3 place(at.x, FootHeight(id_, at, foot), at.y);
        BuildProp(e_, *slice.object, kind, {place, yaw, scale}, theme_.colours, rnd_, slice.crowns);
        taken_.push_back({at, foot});
    }

    // The lighthouse stands on the shore beside the harbour, a little back from the pier.
    void Lighthouse() {
        const float foot = PropFootprint(PropKind::Lighthouse);
        const glm::vec2 out = glm::length(boat_) > 1 ? glm::normalize(boat_) : glm::vec2(0, 1);
        const glm::vec2 side(-out.y, out.x);
        for (int tries = 0; tries < 40; ++tries) {
            const int further = tries / 4;
            const float along = (tries % 2 ? 1.0f : -1.0f) * (12.0f + 2.0f * static_cast<float>(further));
            const float back = 4.0f + 3.0f * static_cast<float>((tries / 2) % 2);
            const glm::vec2 at = boat_ + side * along - out * back;
            if (clearings_.Near(at, foot + 4, foot + 2) || !OnDryLand(id_, at, foot * 0.8f)) continue;
            Place(PropKind::Lighthouse, at, glm::degrees(std::atan2(-out.x, -out.y)), 1.0f);
            return;
        }
    }
};

}  // namespace

void BuildScenery(engine::Engine& e, engine::GameObject& root, int idArea, const engine::Json& area) {
    // Blocks 1 onwards: scenery in slices of the island, so block volumes can thin out what is far.
    const auto& blocks = area.Get("blocks").AsArray();
    const int sceneryBlocks = std::max(1, static_cast<int>(blocks.size()) - 1);
    std::vector<Slice> slices;
    for (int b = 1; b <= sceneryBlocks; ++b) {
        const std::string name = static_cast<std::size_t>(b) < blocks.size()
                                     ? blocks[static_cast<std::size_t>(b)].Get("name").AsString()
                                     : "Block" + std::to_string(b);
        slices.push_back({&Node(e, root, name, {0, 0, 0}), {}});
    }
    const SceneryTheme& theme = SceneryThemeOf(idArea);
    SceneryBuilder builder(e, idArea, area, slices);
    // The landmarks first, so the scattered props make room for them.
    builder.Landmarks();
    builder.Welcome();
    builder.Scatter(theme.large, theme.largeTries, false);
    builder.Scatter(theme.cover, theme.coverTries, true);
    // More of it round the middle, where the player spends the first minutes.
    builder.Scatter(theme.cover, theme.coverTries / 3, true, 0.4f);
    for (Slice& slice : slices) {
        auto& fade = slice.object->AddComponent<FadeNearCamera>();
        for (engine::MeshRenderer* crown : slice.crowns) fade.listCrown.emplace_back(crown);
    }
}

}  // namespace game
