// The area data checked against what the world's builders and the game controller address.
#include "content/area_data_check.h"

#include "content/island.h"
#include "content/island_terrain.h"
#include "profile/database.h"

namespace game {

namespace {

constexpr int kTrainersPerArea = 4;
constexpr int kSlotsPerPoint = 4;
// Slots name positions 0..9 of the area's ten wild kinds, or -1 for none.
constexpr int kKindsPerArea = 10;
// The ground is 240 units square around the middle: the coast must leave room for the sea.
constexpr double kMostRadius = 110;
// A bridge's deck is 12 long; its banks must be on land.
constexpr double kWidestWater = 9;

// Walks the parsed areas depth first and gathers a line for each problem instead of stopping at
// the first. The checks that return bool tell the caller whether the value has the shape needed to
// read inside it; the others report and go on, so a bad entry costs its own subtree while its
// siblings are still checked. The path text grows on the way down, as in
// areas[2].trainers[0].position[1].
class AreaChecker {
public:
    explicit AreaChecker(std::string file) : file_(std::move(file)) {}

    void Problem(const std::string& where, const std::string& what) {
        problems_.push_back(file_ + ": " + where + ": " + what);
    }

    // False means the problem is already reported and the caller must not read members of `j`.
    bool Object(const engine::Json& j, const std::string& where) {
        if (j.IsObject()) return true;
        Problem(where, "wants an object");
        return false;
    }

    // An array, of exactly `count` entries when count is not negative.
    bool Array(const engine::Json& j, const std::string& where, int count = -1) {
        if (!j.IsArray()) {
            Problem(where, "wants an array");
            return false;
        }
        // `count` is known not to be negative by the time it is cast, so the unsigned value cannot
        // wrap; with -1 any length passes, an empty array too.
        if (count >= 0 && j.Size() != static_cast<std::size_t>(count)) {
            Problem(where, std::to_string(j.Size()) + " entries, the game needs " + std::to_string(count));
            return false;
        }
        return true;
    }

    void Number(const engine::Json& j, const std::string& where) {
        if (!j.IsNumber()) Problem(where, "wants a number");
    }

    void Int(const engine::Json& j, const std::string& where, int lowest, int highest) {
        // The type test comes first, so AsInt is reached only for whole numbers. Both bounds are
        // allowed values, and equal bounds demand one exact value, as the area id does.
        if (!j.IsInt() || j.AsInt() < lowest || j.AsInt() > highest) {
            Problem(where, "wants a whole number " + std::to_string(lowest) + ".." + std::to_string(highest));
        }
    }

    void Vec3(const engine::Json& j, const std::string& where) {
        // A wrong length gives one problem and no look at the numbers, so the loop never indexes
        // past the end.
        if (!Array(j, where, 3)) return;
        for (std::size_t k = 0; k < 3; ++k) Number(j[k], where + "[" + std::to_string(k) + "]");
    }

    // A list whose entries each need `each`.
    template <class Each>
    void List(const engine::Json& j, const std::string& where, int count, Each each) {
        // `each` gets the entry and its path, so entry 3 of areas[0].bridges is named
        // areas[0].bridges[3]. `count` is passed on to Array: -1 leaves the length open.
        if (!Array(j, where, count)) return;
        for (std::size_t i = 0; i < j.Size(); ++i) each(j[i], where + "[" + std::to_string(i) + "]");
    }

    void Area(const engine::Json& area, const std::string& at, int id) {
        if (!Object(area, at)) return;
        // The controller's per-area lists are indexed by id, built in file order.
        Int(area.Get("id"), at + ".id", id, id);
        List(area.Get("spawnGroups"), at + ".spawnGroups", -1,
             [this](const engine::Json& g, const std::string& w) {
                 if (!Object(g, w)) return;
                 List(g.Get("points"), w + ".points", -1,
                      [this](const engine::Json& p, const std::string& pw) {
                          if (!Object(p, pw)) return;
                          Vec3(p.Get("position"), pw + ".position");
                          List(p.Get("slots"), pw + ".slots", kSlotsPerPoint,
                               [this](const engine::Json& s, const std::string& sw) {
                                   Int(s, sw, -1, kKindsPerArea - 1);
                               });
                      });
             });
        List(area.Get("trainers"), at + ".trainers", kTrainersPerArea,
             [this](const engine::Json& t, const std::string& w) {
                 if (!Object(t, w)) return;
                 Vec3(t.Get("position"), w + ".position");
                 Int(t.Get("idBlock"), w + ".idBlock", 0, 1 << 16);
             });
        if (Object(area.Get("boat"), at + ".boat"))
            Vec3(area.Get("boat").Get("position"), at + ".boat.position");
        List(area.Get("checkpoints"), at + ".checkpoints", Database::kCheckpointCount,
             [this](const engine::Json& c, const std::string& w) { Vec3(c, w); });
        List(area.Get("bridges"), at + ".bridges", -1, [this](const engine::Json& b, const std::string& w) {
            if (!Object(b, w)) return;
            Vec3(b.Get("position"), w + ".position");
            Number(b.Get("yaw"), w + ".yaw");
        });
        List(area.Get("triggerBlocks"), at + ".triggerBlocks", -1,
             [this](const engine::Json& v, const std::string& w) {
                 if (!Object(v, w)) return;
                 Vec3(v.Get("position"), w + ".position");
                 Vec3(v.Get("size"), w + ".size");
                 List(v.Get("listIDBlockOpen"), w + ".listIDBlockOpen", -1,
                      [this](const engine::Json& i, const std::string& iw) { Int(i, iw, 0, 1 << 16); });
             });
        // The yaw is read only from an object, since a boat of another type was already reported
        // above and would otherwise give a second problem.
        if (area.Get("boat").IsObject()) Number(area.Get("boat").Get("yaw"), at + ".boat.yaw");
        Terrain(area, at);
        // BridgesOverWater reads the entries without testing them, so it must follow Terrain and
        // the bridges list and runs only while nothing at all has been reported. The problem list
        // is shared by the whole file: a problem in areas[0] also skips this test for the areas
        // after it, and a misplaced bridge there shows up only once the earlier problems are gone.
        if (area.Get("bridges").IsArray() && problems_.empty()) BridgesOverWater(area, at);
        List(area.Get("blocks"), at + ".blocks", -1, [this](const engine::Json& b, const std::string& w) {
            if (Object(b, w) && !b.Get("name").IsString()) Problem(w + ".name", "wants a text");
        });
    }

    // The ranged form of Number, with both bounds allowed. Json's Dump writes the bounds, where
    // std::to_string would give six decimals, as in -0.300000.
    void Number(const engine::Json& j, const std::string& where, double lowest, double highest) {
        if (!j.IsNumber() || j.AsDouble() < lowest || j.AsDouble() > highest) {
            Problem(where, "wants a number from " + engine::Json(lowest).Dump() + " to " +
                               engine::Json(highest).Dump());
        }
    }

    void Vec2(const engine::Json& j, const std::string& where) {
        if (!Array(j, where, 2)) return;
        for (std::size_t k = 0; k < 2; ++k) Number(j[k], where + "[" + std::to_string(k) + "]");
    }

    // Only the fields the game reads: a misspelt one would silently change nothing.
    void Fields(const engine::Json& j, const std::string& where, std::initializer_list<const char*> known) {
        // Needs an object, which the callers have tested. It looks only for extra keys, one
        // problem each; a required field that is missing is left to that field's own check.
        for (const auto& [key, value] : j.AsObject()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (found) continue;
            std::string entry = where;
            entry += "." + key;
            Problem(entry, "is not a field the game knows");
        }
    }

    void Terrain(const engine::Json& area, const std::string& at) {
        const engine::Json& terrain = area.Get("terrain");
        const std::string tw = at + ".terrain";
        if (!Object(terrain, tw)) return;
        Fields(terrain, tw, {"radius", "coast", "hills", "waters", "paths"});
        Number(terrain.Get("radius"), tw + ".radius", 20, kMostRadius);
        // The coast is tested without asking Has first, unlike hills, waters and paths, which may
        // be left out. Its list may be empty; an entry is exactly three numbers, the first whole.
        List(terrain.Get("coast"), tw + ".coast", -1, [this](const engine::Json& w, const std::string& ww) {
            if (!Array(w, ww, 3)) return;
            Int(w[0], ww + "[0]", 1, 32);
            Number(w[1], ww + "[1]", -0.3, 0.3);
            Number(w[2], ww + "[2]");
        });
        if (terrain.Has("hills")) {
            List(terrain.Get("hills"), tw + ".hills", -1,
                 [this](const engine::Json& h, const std::string& hw) {
                     if (!Object(h, hw)) return;
                     Fields(h, hw, {"at", "radius", "height"});
                     Vec2(h.Get("at"), hw + ".at");
                     Number(h.Get("radius"), hw + ".radius", 1, 200);
                     Number(h.Get("height"), hw + ".height", -20, 30);
                 });
        }
        if (terrain.Has("waters")) {
            List(terrain.Get("waters"), tw + ".waters", -1,
                 [this](const engine::Json& w, const std::string& ww) {
                     if (!Object(w, ww)) return;
                     Fields(w, ww, {"kind", "width", "points"});
                     const std::string& kind = w.Get("kind").AsString();
                     if (kind != "river" && kind != "lava")
                         Problem(ww + ".kind", "wants \"river\" or \"lava\"");
                     Number(w.Get("width"), ww + ".width", 2, kWidestWater);
                     // List can demand an exact length but not a least one, so the two-point
                     // minimum is tested here; the return keeps a value that is no array from
                     // being reported twice.
                     if (!w.Get("points").IsArray() || w.Get("points").Size() < 2) {
                         Problem(ww + ".points", "wants a line of at least two [x, z] points");
                         return;
                     }
                     List(w.Get("points"), ww + ".points", -1,
                          [this](const engine::Json& p, const std::string& pw) { Vec2(p, pw); });
                 });
        }
        if (terrain.Has("paths")) {
            List(terrain.Get("paths"), tw + ".paths", -1,
                 [this](const engine::Json& l, const std::string& lw) {
                     List(l, lw, -1, [this](const engine::Json& p, const std::string& pw) { Vec2(p, pw); });
                 });
        }
    }

    // Every bridge spans a water: otherwise its block closes nothing off.
    void BridgesOverWater(const engine::Json& area, const std::string& at) {
        const IslandTerrain terrain = IslandTerrainFrom(area);
        const engine::Json& bridges = area.Get("bridges");
        for (std::size_t i = 0; i < bridges.Size(); ++i) {
            const engine::Json& p = bridges[i].Get("position");
            // Seen from above: x and z of the position make the 2D spot, and the height p[1] is
            // left out.
            const glm::vec2 spot(static_cast<float>(p[0].AsDouble()), static_cast<float>(p[2].AsDouble()));
            bool over = false;
            // Over water means nearer than half its width: for a width of 6, a distance of 2.9
            // counts and 3 does not. One such water is enough, and a terrain with no waters fails
            // every bridge.
            for (const IslandWater& w : terrain.waters) over = over || DistanceToWater(w, spot) < w.width / 2;
            if (!over)
                Problem(at + ".bridges[" + std::to_string(i) + "]", "stands over no water of the terrain");
        }
    }

    std::vector<std::string> Check(const engine::Json& root) {
        if (!Object(root, "(top)")) return problems_;
        const engine::Json& areas = root.Get("areas");
        // A wrong number of areas ends the check with that one problem, and no area is looked
        // into.
        if (!Array(areas, "areas", Database::kAreaCount)) return problems_;
        for (std::size_t i = 0; i < areas.Size(); ++i)
            Area(areas[i], "areas[" + std::to_string(i) + "]", static_cast<int>(i));
        return problems_;
    }

private:
    std::string file_;
    // In the order found. Besides being the result, its emptiness decides in Area whether the
    // bridges are tested against the water.
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckAreaData(const engine::Json& areas, const std::string& file) {
    // A fresh checker for each call, so problems from one file never show up in another's list.
    return AreaChecker(file).Check(areas);
}

}  // namespace game
