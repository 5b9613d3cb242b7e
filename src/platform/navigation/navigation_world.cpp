// The navigation world: gathering the ground and obstacles, building the tiled Recast mesh, and
// stepping the Detour crowd.
#include "platform/navigation/navigation_world.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <sched.h>  // Required for: the cores the process may run on

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation_internal.h"
#include "platform/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/transform.h"

namespace engine {

namespace {

// The only flag handed out. The query filter includes every bit, so a polygon with this flag
// passes, while one whose flags are 0 shares no bit with the filter and is never found.
constexpr unsigned short kWalkFlag = 1;  // polygons need non-zero flags or queries find nothing
constexpr int kMaxVertsPerPoly = 6;

// A solid thing standing in the way: its footprint as a convex polygon (x, z) and its height range.
struct Obstacle {
    std::vector<glm::vec2> footprint;
    float bottom = 0;
    float top = 0;
    // Bounds of the footprint, with world z kept in y. They let a tile skip far obstacles without
    // looking at the polygon.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// What one build reads from the scene, copied out so that the tiles can be built on other threads
// without touching an engine object. The triangles hold vertex numbers, three to a triangle, and
// the bounds cover the ground's vertices only, not the obstacles.
struct BuildInput {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;
    std::vector<Obstacle> obstacles;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line. For o (0,0), a (1,0), b (0,1) it gives 1.
float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; counter-clockwise seen from above with x right and z up the page.
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
    // Sorted by x, then y, which the chain needs; sorting also puts equal points side by side, so
    // that unique can drop them.
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // One or two distinct points have no area and come back as they are; AddObstacle checks for
    // this.
    if (points.size() < 3) return points;
    // Room for both chains before the tail is cut off; k counts the points kept so far.
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    // The lower chain, left to right. A point that makes no left turn is popped, and as the test
    // is <= 0, points in the middle of a straight edge go too.
    for (const glm::vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The upper chain, right to left. The limit t keeps it from popping the lower chain's points:
    // at least one new point must be on top before a pop is allowed.
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        const glm::vec2& p = points[i - 1];
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The upper chain ends on the point the lower one began with, so the last entry is a repeat.
    // Points all in one line come out as just their two ends.
    hull.resize(k - 1);
    return hull;
}

// A footprint's sum with a square of half-side `half`: the centres of the cells of that size which
// the footprint touches all lie inside it.
std::vector<glm::vec2> CellCovering(const std::vector<glm::vec2>& footprint, float half) {
    // The sum of two convex shapes is the hull of the sums of their corners, so four shifted
    // copies of each corner are enough. A unit square with half 0.5 becomes a square of side 2.
    std::vector<glm::vec2> points;
    points.reserve(footprint.size() * 4);
    for (const glm::vec2& p : footprint) {
        for (const glm::vec2 corner : {glm::vec2(-half, -half), glm::vec2(half, -half), glm::vec2(half, half),
                                       glm::vec2(-half, half)}) {
            points.push_back(p + corner);
        }
    }
    return ConvexHull(std::move(points));
}

// Reduces a solid to an upright prism: the hull of its points seen from above, between its lowest
// and highest point. Hollows and overhangs are filled, so an arch that is not walkable blocks the
// way beneath it as well.
void AddObstacle(BuildInput& input, const std::vector<glm::vec3>& points) {
    if (points.empty()) return;
    Obstacle o;
    std::vector<glm::vec2> flat;
    o.bottom = points[0].y;
    o.top = points[0].y;
    for (const glm::vec3& p : points) {
        flat.emplace_back(p.x, p.z);
        o.bottom = std::min(o.bottom, p.y);
        o.top = std::max(o.top, p.y);
    }
    o.footprint = ConvexHull(std::move(flat));
    // A shape without area from above, such as an upright flat sheet of points in one line, leaves
    // no obstacle.
    if (o.footprint.size() < 3) return;
    o.min = o.max = o.footprint[0];
    for (const glm::vec2& p : o.footprint) {
        o.min = glm::min(o.min, p);
        o.max = glm::max(o.max, p);
    }
    input.obstacles.push_back(std::move(o));
}

// Points around a round shape's axis from `a` to `b`, on circles that enclose its cross-section.
std::vector<glm::vec3> RoundPoints(const glm::vec3& a, const glm::vec3& b, float radius) {
    // The shape is given as two rings of eight points plus a point above and below each centre, 18
    // in all. For a sphere both ends are the same, and the hull drops the repeats.
    std::vector<glm::vec3> points;
    // The corners of an octagon must stand farther out than the circle for its sides to clear it:
    // by 1 / cos(22.5°), about 1.082. A radius of 1 gives corners at 1.082 and sides that touch
    // the circle at 1.
    const float r = radius / std::cos(3.14159265f / 8.0f);
    for (const glm::vec3& c : {a, b}) {
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 3.14159265f / 4.0f;
            points.push_back(c + glm::vec3(r * std::cos(angle), 0, r * std::sin(angle)));
        }
        // The poles use the true radius, since they set the height range and do not widen the
        // footprint.
        points.push_back(c + glm::vec3(0, radius, 0));
        points.push_back(c - glm::vec3(0, radius, 0));
    }
    return points;
}

void AddTriangles(BuildInput& input, const std::vector<glm::vec3>& vertices,
                  const std::vector<int>& triangles) {
    // The new triangles count their vertices from 0, so they are shifted past those already
    // gathered. With 8 vertices in place, corner 2 of the next shape becomes 10. The base must be
    // taken before the insert.
    const int base = static_cast<int>(input.vertices.size() / 3);
    for (const glm::vec3& v : vertices) input.vertices.insert(input.vertices.end(), {v.x, v.y, v.z});
    for (int t : triangles) input.triangles.push_back(base + t);
}

// Sorts the scene's colliders into ground and obstacles. Ground is a heightfield, mesh or box
// whose object carries NavMeshWalkable; other solid shapes become obstacles. It reads live
// objects, so both callers run it on their own thread before any worker starts.
BuildInput Gather(const Engine& engine) {
    BuildInput input;
    for (Collider* c : engine.FindObjectsOfType<Collider>()) {
        // Triggers block nobody, and a collider on a rigidbody may move away later, which a mesh
        // built once could not follow.
        if (!c->enabled() || c->isTrigger || c->attachedRigidbody() != nullptr) continue;
        GameObject& object = c->gameObject();
        // Agents are kept apart by the crowd; cut into the mesh, each would stand in a hole of its
        // own.
        if (object.GetComponent<NavMeshAgent>() != nullptr) continue;
        const bool walkable = object.GetComponent<NavMeshWalkable>() != nullptr;
        const Transform& t = object.transform();
        switch (c->shape()) {
            case Collider::Shape::Heightfield: {
                // A heightfield that is not walkable is left out altogether: as an obstacle, its
                // prism would cover everything within its outline.
                if (!walkable) break;
                std::vector<glm::vec3> v;
                std::vector<int> tris;
                static_cast<HeightfieldCollider*>(c)->AppendWorldTriangles(v, tris);
                AddTriangles(input, v, tris);
                break;
            }
            case Collider::Shape::Mesh: {
                std::vector<glm::vec3> v;
                std::vector<int> tris;
                static_cast<MeshCollider*>(c)->AppendWorldTriangles(v, tris);
                if (walkable) {
                    AddTriangles(input, v, tris);
                } else {
                    AddObstacle(input, v);
                }
                break;
            }
            case Collider::Shape::Box: {
                const auto corners = static_cast<BoxCollider*>(c)->WorldCorners();
                std::vector<glm::vec3> v(corners.begin(), corners.end());
                if (walkable) {
                    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z; faces wound outward.
                    AddTriangles(input, v, {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                                            1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6});
                } else {
                    AddObstacle(input, v);
                }
                break;
            }
            case Collider::Shape::Sphere: {
                const auto& s = *static_cast<SphereCollider*>(c);
                // A sphere stays a sphere under uneven scale, so the largest axis sets the radius.
                // A radius of 0.5 scaled by (1, 3, 2) becomes 1.5. The absolute value keeps a
                // mirrored object from giving a negative one.
                const glm::vec3 scale = glm::abs(t.lossyScale());
                const glm::vec3 p = t.TransformPoint(s.center);
                AddObstacle(input, RoundPoints(p, p, s.radius * std::max({scale.x, scale.y, scale.z})));
                break;
            }
            case Collider::Shape::Capsule: {
                const auto& cap = *static_cast<CapsuleCollider*>(c);
                const int axis = std::clamp(cap.direction, 0, 2);
                const glm::vec3 scale = glm::abs(t.lossyScale());
                // The capsule's thickness follows the larger of the two scales across its axis;
                // the scale along the axis reaches the end points through TransformPoint.
                const float across = axis == 0   ? std::max(scale.y, scale.z)
                                     : axis == 1 ? std::max(scale.x, scale.z)
                                                 : std::max(scale.x, scale.y);
                const float r = cap.radius * across;
                glm::vec3 dir(0.0f);
                // From the middle to the centre of an end cap, in local units. Height 2 and radius
                // 0.5 give 0.5; a height below twice the radius gives 0, and the capsule becomes a
                // sphere.
                dir[axis] = std::max(0.0f, cap.height * 0.5f - cap.radius);
                AddObstacle(input, RoundPoints(t.TransformPoint(cap.center - dir),
                                               t.TransformPoint(cap.center + dir), r));
                break;
            }
        }
    }
    // With no ground the bounds stay at zero. Both builds look for triangles first and do not
    // start on an empty input.
    if (!input.vertices.empty()) {
        input.min = input.max = glm::vec3(input.vertices[0], input.vertices[1], input.vertices[2]);
        for (std::size_t i = 0; i < input.vertices.size(); i += 3) {
            const glm::vec3 v(input.vertices[i], input.vertices[i + 1], input.vertices[i + 2]);
            input.min = glm::min(input.min, v);
            input.max = glm::max(input.max, v);
        }
    }
    return input;
}

// One finished tile in memory from Detour's allocator, which BuildTiles copies and frees. Null
// data means that the tile has nothing to walk on.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// A Recast context that records nothing, one per thread.
class QuietContext final : public rcContext {
public:
    QuietContext() : rcContext(false) {}
};

// Builds the tiles one at a time from shared input. Bin must run once before the first Build;
// after that Build only reads the members, which lets several threads call it at the same time.
struct TileBuilder {
    const BuildInput& input;
    // The settings common to the tiles. Its bounds are those of the whole ground, while its width
    // and height are those of a single tile with its border.
    rcConfig base;
    int tilesX = 0;
    int tilesZ = 0;
    float tileWorld = 0;
    std::vector<std::vector<int>> tileTriangles;  // per tile, indices of triangles touching it

    // Lists for each tile the triangles whose bounds meet it, so that Build need not go through
    // the whole ground. The lists keep the input's order, whatever the number of threads.
    void Bin() {
        tileTriangles.assign(static_cast<std::size_t>(tilesX) * tilesZ, {});
        // Each tile is rasterised with a border around it, so a triangle also belongs to a tile it
        // comes within a border of. With tiles 16 wide, a border of 2 and the ground starting at
        // 0, a triangle from x 10 to 15 goes into tile 0 and, as (15 + 2) / 16 is over 1, into
        // tile 1.
        const float border = static_cast<float>(base.borderSize) * base.cs;
        const int n = static_cast<int>(input.triangles.size() / 3);
        for (int t = 0; t < n; ++t) {
            float lo[2] = {1e30f, 1e30f};
            float hi[2] = {-1e30f, -1e30f};
            for (int k = 0; k < 3; ++k) {
                const float* v = &input.vertices[static_cast<std::size_t>(
                                                     input.triangles[static_cast<std::size_t>(t) * 3 + k]) *
                                                 3];
                lo[0] = std::min(lo[0], v[0]);
                lo[1] = std::min(lo[1], v[2]);
                hi[0] = std::max(hi[0], v[0]);
                hi[1] = std::max(hi[1], v[2]);
            }
            // The range is held to the tiles that exist, because the border reaches past the
            // ground's edge at the outermost ones.
            const int x0 =
                std::max(0, static_cast<int>(std::floor((lo[0] - border - base.bmin[0]) / tileWorld)));
            const int x1 = std::min(
                tilesX - 1, static_cast<int>(std::floor((hi[0] + border - base.bmin[0]) / tileWorld)));
            const int z0 =
                std::max(0, static_cast<int>(std::floor((lo[1] - border - base.bmin[2]) / tileWorld)));
            const int z1 = std::min(
                tilesZ - 1, static_cast<int>(std::floor((hi[1] + border - base.bmin[2]) / tileWorld)));
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x)
                    tileTriangles[static_cast<std::size_t>(z) * tilesX + x].push_back(t);
            }
        }
    }

    // Takes one tile through Recast, from triangles to a block of Detour data. An empty result
    // means that the tile holds nothing walkable or that a step failed; the rest of the mesh is
    // built without it.
    TileData Build(int tx, int tz) const {
        const auto& mine = tileTriangles[static_cast<std::size_t>(tz) * tilesX + tx];
        if (mine.empty()) return {};
        QuietContext ctx;
        // A copy, since the builder is shared between threads. Only x and z are narrowed to the
        // tile and its border; the height range stays that of the whole ground, so neighbours
        // count their heights from the same floor.
        rcConfig cfg = base;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tileWorld - border;
        cfg.bmin[2] = base.bmin[2] + static_cast<float>(tz) * tileWorld - border;
        cfg.bmax[0] = base.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
        cfg.bmax[2] = base.bmin[2] + static_cast<float>(tz + 1) * tileWorld + border;

        std::vector<int> tris;
        tris.reserve(mine.size() * 3);
        for (int t : mine) {
            for (int k = 0; k < 3; ++k) tris.push_back(input.triangles[static_cast<std::size_t>(t) * 3 + k]);
        }
        const int nt = static_cast<int>(mine.size());
        const int nv = static_cast<int>(input.vertices.size() / 3);
        // One area id per triangle, starting as unwalkable; the slope test below raises those that
        // are flat enough.
        std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);

        // Holds Recast's working objects, so that each early return below frees them.
        struct Owned {
            rcHeightfield* hf = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcContourSet* cset = rcAllocContourSet();
            rcPolyMesh* pmesh = rcAllocPolyMesh();
            rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
            ~Owned() {
                rcFreeHeightField(hf);
                rcFreeCompactHeightfield(chf);
                rcFreeContourSet(cset);
                rcFreePolyMesh(pmesh);
                rcFreePolyMeshDetail(dmesh);
            }
        } o;
        if (!rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return {};
        // Judges each triangle by the slope of its normal, so the winding matters: a floor wound
        // to face downward is not walkable.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, input.vertices.data(), nv, tris.data(), nt,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, input.vertices.data(), nv, tris.data(), areas.data(), nt, *o.hf,
                                  cfg.walkableClimb)) {
            return {};
        }
        // The order counts. The first filter lets small steps be walked on, the second removes
        // spans beside a drop higher than the climb, and the third removes those without headroom.
        // Run later, the first could give back spans that the others had taken away.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf)) return {};

        // Obstacles are cut out before the erosion, so that the agents keep their radius from them too.
        const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
        // Recast cuts the cells whose centres lie in a footprint, so a post thinner than a cell would cut
        // none: each footprint is grown by half a cell on every side and cuts every cell it touches.
        const float halfCell = cfg.cs * 0.5f;
        for (const Obstacle& ob : input.obstacles) {
            // The footprint's y is world z, hence the comparison with bmin[2] and bmax[2]. The
            // bounds include the tile's border, so that an obstacle just outside still wears away
            // the ground inside.
            if (ob.max.x + halfCell < cfg.bmin[0] || ob.min.x - halfCell > cfg.bmax[0] ||
                ob.max.y + halfCell < cfg.bmin[2] || ob.min.y - halfCell > cfg.bmax[2]) {
                continue;
            }
            std::vector<float> verts;
            for (const glm::vec2& p : CellCovering(ob.footprint, halfCell))
                verts.insert(verts.end(), {p.x, ob.bottom, p.y});
            rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(ob.footprint.size()), ob.bottom - climb,
                                 ob.top, RC_NULL_AREA, *o.chf);
        }
        // Draws the walkable area in by the agent's radius. From here on an agent counts as a
        // point: wherever its centre is on the mesh, its body clears the walls.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return {};
        // Monotone partitioning needs no distance field, so none is built. The border cells are
        // kept out of the regions, and so out of the polygons.
        if (!rcBuildRegionsMonotone(&ctx, *o.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return {};
        if (!rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return {};
        // No contour means that no walkable ground is left in the tile, which is common where an
        // obstacle covers it.
        if (o.cset->nconts == 0) return {};
        if (!rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return {};
        if (!rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                   *o.dmesh)) {
            return {};
        }
        if (o.pmesh->npolys == 0) return {};
        for (int i = 0; i < o.pmesh->npolys; ++i) {
            o.pmesh->flags[i] = o.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        }

        dtNavMeshCreateParams params{};
        params.verts = o.pmesh->verts;
        params.vertCount = o.pmesh->nverts;
        params.polys = o.pmesh->polys;
        params.polyAreas = o.pmesh->areas;
        params.polyFlags = o.pmesh->flags;
        params.polyCount = o.pmesh->npolys;
        params.nvp = o.pmesh->nvp;
        params.detailMeshes = o.dmesh->meshes;
        params.detailVerts = o.dmesh->verts;
        params.detailVertsCount = o.dmesh->nverts;
        params.detailTris = o.dmesh->tris;
        params.detailTriCount = o.dmesh->ntris;
        // Turned back from whole cells to world units, so Detour gets the rounded sizes the tile
        // was really built with.
        params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
        params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
        params.walkableClimb = climb;
        // The tile's place in the grid. Detour joins neighbours by these numbers, and its tile y
        // runs along world z.
        params.tileX = tx;
        params.tileY = tz;
        params.tileLayer = 0;
        // The polygon mesh's bounds are those of the tile itself, the border already taken off, so
        // neighbouring tiles meet edge to edge.
        rcVcopy(params.bmin, o.pmesh->bmin);
        rcVcopy(params.bmax, o.pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        TileData tile;
        if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) return {};
        return tile;
    }
};

// The smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 gives 1.
unsigned NextPow2(unsigned v) {
    unsigned p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The whole part of the base-two logarithm: 8 gives 3. Both 0 and 1 give 0.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v > 1) {
        v >>= 1;
        ++r;
    }
    return r;
}

// Detour takes points as three floats in a row, which is how a vec3 lies in memory. The pointer is
// good only as long as the vector it came from.
const float* Ptr(const glm::vec3& v) {
    return &v.x;
}

// FNV-1a over the build's input and settings: the same ground gives the same key.
class Hasher {
public:
    // Hashes the raw bytes, so the match is exact to the last bit. It suits only types without
    // padding, whose stray bytes would change the key.
    template <class T>
    void Add(const T* data, std::size_t count) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count * sizeof(T); ++i) {
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, 1);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Everything that shapes the tiles must go in here, or a changed setting would be answered with an
// old mesh. The thread count and the number of agents are left out because they do not alter the
// tiles; an obstacle's bounds follow from its footprint.
std::uint64_t KeyOf(const BuildInput& input, const NavMeshBuildSettings& s) {
    Hasher h;
    h.Add(input.vertices.data(), input.vertices.size());
    h.Add(input.triangles.data(), input.triangles.size());
    for (const Obstacle& o : input.obstacles) {
        h.Add(o.footprint.data(), o.footprint.size());
        h.Add(o.bottom);
        h.Add(o.top);
    }
    h.Add(s.cellSize);
    h.Add(s.cellHeight);
    h.Add(s.agentHeight);
    h.Add(s.agentRadius);
    h.Add(s.agentMaxClimb);
    h.Add(s.agentMaxSlope);
    h.Add(s.tileSize);
    return h.value();
}

}  // namespace

// ---------------------------------------------------------------- Impl

dtPolyRef NavigationWorld::Impl::Nearest(const glm::vec3& p, glm::vec3& nearest, const float* extents) const {
    // Finds the mesh polygon nearest to a point, asking the memo first. Returns 0 when there is
    // none and then leaves `nearest` untouched, so callers must test the result before using the
    // point.
    if (!query) return 0;
    const NearestMemo::Key key = NearestMemo::KeyOf(p, extents);
    if (const NearestMemo::Answer* known = nearestMemo.Find(key)) {
        if (known->ref != 0) nearest = known->point;
        return static_cast<dtPolyRef>(known->ref);
    }
    dtPolyRef ref = 0;
    float out[3];
    if (dtStatusFailed(query->findNearestPoly(Ptr(p), extents, &filter, &ref, out)) || ref == 0) {
        // Misses are remembered as well, with a ref of 0: an agent off the mesh asks again at each
        // step, and the search would fail each time.
        nearestMemo.Keep(key, {});
        return 0;
    }
    nearest = glm::vec3(out[0], out[1], out[2]);
    nearestMemo.Keep(key, {ref, nearest});
    return ref;
}

// Under way means having a destination, not being stopped and not having arrived. ParamsOf picks
// the cheaper settings for the rest, and PhysicsStep watches for changes of this answer.
bool NavigationWorld::Impl::Walking(const NavMeshAgent& a) {
    return a.hasDestination_ && !a.stopped_ && !a.arrived_;
}

dtCrowdAgentParams NavigationWorld::Impl::ParamsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    // The crowd is created for agents up to maxAgentRadius, so a larger one is held to that; the
    // lower limits keep a zero or negative size out of Detour.
    p.radius = std::clamp(a.radius, 0.01f, maxAgentRadius);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Both this range and the query range grow with the agent: a radius of 0.5 gives 15 here, then
    // 6 under way or 2 standing.
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Steering round the others is the crowd's dearest work: only an agent under way needs it, not
    // one stopped in a melee, arrived or idle. An agent under way looks at the walls and the others
    // within twelve radii, as Detour's sample does; one standing only needs those it could be pushed
    // against, within four (a ninth of the area searched whenever it is pushed on).
    if (Walking(a)) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.collisionQueryRange = p.radius * 12.0f;
    } else {
        p.collisionQueryRange = p.radius * 4.0f;
    }
    // Slot 0 is the one whose avoidance settings Install replaces when it makes the crowd.
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

// Null while there is no crowd or the agent has no slot in it. The pointer goes into the crowd's
// own storage and must not be kept past a Remove or an Install.
dtCrowdAgent* NavigationWorld::Impl::AgentOf(const NavMeshAgent& agent) const {
    if (!crowd || agent.index_ < 0) return nullptr;
    return crowd->getEditableAgent(agent.index_);
}

// Puts an agent into the crowd afresh at the mesh point nearest to `at`, then restores its state:
// stopped, or heading for its destination. If there is no mesh nearby or the crowd is full, index_
// stays negative and PhysicsStep tries again.
void NavigationWorld::Impl::Place(NavMeshAgent& agent, const glm::vec3& at) {
    Remove(agent);
    if (!crowd) return;
    glm::vec3 nearest;
    if (Nearest(at, nearest) == 0) return;
    const dtCrowdAgentParams params = ParamsOf(agent);
    agent.index_ = crowd->addAgent(Ptr(nearest), &params);
    // Records what the crowd has just been told, so that PhysicsStep passes the settings on again
    // only when one changes.
    agent.appliedSpeed_ = agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
    agent.appliedWalking_ = Impl::Walking(agent);
    // The object's own position, not the snapped one: the gap between the two must not look like a
    // move by hand at the next step.
    agent.written_ = agent.transform().position();
    if (agent.index_ < 0) return;
    if (agent.stopped_) {
        HardStop(agent);
    } else if (agent.hasDestination_ && !agent.arrived_) {
        RequestDestination(agent);
    }
}

void NavigationWorld::Impl::Remove(NavMeshAgent& agent) {
    // Only the crowd's slot is given up. The destination and the stopped and arrived marks stay
    // with the agent, which is how Place can resume them.
    if (crowd && agent.index_ >= 0) crowd->removeAgent(agent.index_);
    agent.index_ = -1;
    // Placed again, perhaps on a new mesh: its polygons are looked up afresh.
    agent.targetKnown_ = false;
}

// Sends the agent towards its destination with as little replanning as possible: nothing if the
// target is the same, a shifted path end if it moved within its polygon, and a new request
// otherwise.
void NavigationWorld::Impl::RequestDestination(NavMeshAgent& agent) {
    if (!crowd || agent.index_ < 0 || !agent.hasDestination_) return;
    glm::vec3 nearest = agent.destinationPoint_;
    const dtPolyRef ref = agent.targetKnown_ ? static_cast<dtPolyRef>(agent.destinationRef_)
                                             : Nearest(agent.destination_, nearest);
    // No mesh near the destination: whatever path the crowd already follows is left as it is.
    if (ref == 0) return;
    // The same destination again (a monster re-aiming at an enemy standing still, every frame) keeps
    // the path under way: Detour would plan it afresh and gather the walls around the agent anew.
    dtCrowdAgent* ag = AgentOf(agent);
    const bool underWay = ag != nullptr && (ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
                                            ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                                            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                                            ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
    // Exact comparison is enough here, since an unchanged destination leads to the same polygon
    // and the same point. The states above matter as well: after a stop the agent is steered by
    // velocity, so even the same target must be requested again.
    if (underWay && ag->targetRef == ref && ag->targetPos[0] == nearest.x && ag->targetPos[1] == nearest.y &&
        ag->targetPos[2] == nearest.z) {
        return;
    }
    // A destination moved within the polygon the whole path already ends in (an enemy walking a
    // step, asked for every frame): the path's end moves with it, as Detour moves a corridor's target.
    if (ag != nullptr && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        ag->targetRef == ref && ag->corridor.getLastPoly() == ref &&
        ag->corridor.moveTargetPosition(Ptr(nearest), query.get(), &filter)) {
        // The crowd keeps the target both in the corridor and in the agent, and plans again from
        // the agent's copy. Without this line a later replan would head for the old point.
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        return;
    }
    crowd->requestMoveTarget(agent.index_, ref, Ptr(nearest));
}

// Halts the agent at once. The zero velocity request drops the path but alone would only brake at
// the agent's acceleration, so the current, desired and adjusted velocities are cleared too. To go
// on, the destination must be requested again.
void NavigationWorld::Impl::HardStop(NavMeshAgent& agent) {
    dtCrowdAgent* ag = AgentOf(agent);
    if (ag == nullptr) return;
    const float zero[3] = {0, 0, 0};
    crowd->requestMoveVelocity(agent.index_, zero);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
}

// ---------------------------------------------------------------- NavigationWorld

NavigationWorld& NavigationWorld::Install(Engine& engine, NavMeshBuildSettings settings) {
    NavigationWorld& world = engine.SetService(std::make_shared<NavigationWorld>(engine, settings));
    engine.AddService(&world);
    return world;
}

NavigationWorld::NavigationWorld(Engine& engine, NavMeshBuildSettings settings)
    : engine_(&engine), settings_(settings), impl_(std::make_unique<Impl>()) {
    // Accepts a polygon with any flag set, which leaves out only those with none.
    impl_->filter.setIncludeFlags(0xffff);
    impl_->filter.setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld() {
    // The worker must be joined before its thread object is destroyed, since destroying a running
    // std::thread ends the program.
    CancelPendingBuild();
    for (NavMeshAgent* a : impl_->agents) {
        // Agents may outlive the world, so they are told that it is gone. Their crowd slots need
        // no removal, as the crowd goes with impl_.
        a->world_ = nullptr;
        a->index_ = -1;
    }
}

bool NavigationWorld::hasNavMesh() const {
    // Waits for a build under way, as the other questions about the mesh do; navMeshBuildPending
    // is the one that does not wait.
    PickUpPendingBuild();
    return impl_->mesh != nullptr;
}

int NavigationWorld::tileCount() const {
    PickUpPendingBuild();
    if (!impl_->mesh) return 0;
    int n = 0;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // The mesh has a fixed number of slots, and those without a header hold no tile.
        if (tile != nullptr && tile->header != nullptr) ++n;
    }
    return n;
}

int NavigationWorld::polygonCount() const {
    PickUpPendingBuild();
    if (!impl_->mesh) return 0;
    int n = 0;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) n += tile->header->polyCount;
    }
    return n;
}

void NavigationWorld::ScenesChanged(Engine&) {
    // Builds in the background, so the change of scene waits only for the gathering. The first
    // question or crowd step that needs the mesh waits for the rest.
    StartNavMeshBuild();
}

namespace {

// The cores this process may run on: a game held to two cores (taskset) builds on two threads, not on
// one per core of the machine, which would only take turns with the game's own thread.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    // hardware_concurrency may answer 0 when it does not know, hence at least one.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Builds every tile of the ground, in parallel; the tiles come out in a fixed order.
NavigationWorld::Impl::CachedMesh BuildTiles(const BuildInput& input, const NavMeshBuildSettings& s,
                                             const std::atomic<bool>* cancel = nullptr) {
    TileBuilder builder{input, rcConfig{}, 0, 0, 0.0f, {}};
    rcConfig& cfg = builder.base;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded to the cautious side: height and radius up, climb down. With cells 0.25 wide and 0.2
    // high, a height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a radius of 0.6 becomes
    // 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Edges up to 12 world units long, counted in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: islands under 64 cells are dropped, and regions under 400 are merged into a
    // neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = std::max(8, s.tileSize);
    // Erosion eats inward from the edge of the rasterised field as well. A border wider than the
    // radius keeps that loss outside the tile, or gaps would open along each seam. With tiles of
    // 64 and a radius of 3 the border is 6 and the field 76 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcVcopy(cfg.bmin, Ptr(input.min));
    rcVcopy(cfg.bmax, Ptr(input.max));
    // Flat ground has no height range of its own. The margins give the field some depth below the
    // lowest ground and room for an agent above the highest.
    cfg.bmin[1] -= 1.0f;
    cfg.bmax[1] += s.agentHeight;
    int gw = 0;
    int gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Rounded up, so that a remainder gets a tile too: 130 cells in tiles of 64 make (130 + 63) /
    // 64 = 3.
    builder.tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
    builder.tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
    builder.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    builder.Bin();

    const int tiles = builder.tilesX * builder.tilesZ;
    std::vector<TileData> results(static_cast<std::size_t>(tiles));
    // Hands out the tile numbers, each to one thread. A thread writes only the slot of its own
    // number, so the results need no lock and their order does not depend on who finishes first.
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < tiles; i = next++) {
            // A build that is no longer wanted stops at its next tile.
            if (cancel != nullptr && cancel->load()) break;
            // Row by row: with 4 tiles along x, number 6 is tile (2, 1).
            results[static_cast<std::size_t>(i)] = builder.Build(i % builder.tilesX, i / builder.tilesX);
        }
    };
    const int cores = s.threads > 0 ? s.threads : UsableCores();
    const int workers = std::clamp(cores, 1, tiles);
    std::vector<std::thread> pool;
    // The calling thread works too, so the pool has one fewer. The joins must come before the
    // return, because the workers use this function's locals by reference.
    for (int i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    NavigationWorld::Impl::CachedMesh made;
    dtNavMeshParams& params = made.params;
    rcVcopy(params.orig, cfg.bmin);
    params.tileWidth = builder.tileWorld;
    params.tileHeight = builder.tileWorld;
    const unsigned maxTiles = NextPow2(static_cast<unsigned>(tiles));
    // Detour packs tile, polygon and a salt into one 32-bit reference and wants at least 10 bits
    // for the salt, which leaves 22 for the other two. With 100 tiles, maxTiles is 128, taking 7
    // bits, and each tile may have 1 << 15 = 32768 polygons.
    const unsigned tileBits = std::min(14u, Log2(maxTiles));
    params.maxTiles = static_cast<int>(maxTiles);
    params.maxPolys = 1 << (22 - tileBits);
    for (TileData& t : results) {
        // Copied out of Detour's memory so that the cache can keep the bytes. A tile without data
        // becomes an empty entry, which Install skips.
        made.tiles.emplace_back(t.data, t.data + t.size);
        dtFree(t.data);
    }
    return made;
}

}  // namespace

// Builds and installs the mesh before it returns, and reports whether there is one. An index equal
// to the cache's size stands for no mesh, which is what ground without triangles leads to.
bool NavigationWorld::BuildNavMesh() {
    CancelPendingBuild();
    const auto started = std::chrono::steady_clock::now();
    const BuildInput input = Gather(*engine_);
    std::size_t index = impl_->cache.size();
    if (!input.triangles.empty()) {
        const std::uint64_t key = KeyOf(input, settings_);
        index = settings_.reuseCachedMeshes ? impl_->Find(key) : impl_->cache.size();
        lastBuildWasCached_ = index < impl_->cache.size();
        if (!lastBuildWasCached_) {
            Impl::CachedMesh made = BuildTiles(input, settings_);
            made.key = key;
            // The mesh goes through the cache even when reuse is off, since Install reads it from
            // there by index.
            index = impl_->Keep(std::move(made));
        }
    }
    return Install(
        index, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
}

// Gathers here and leaves the rest to a worker. Until PickUpPendingBuild installs the result, the
// old mesh and crowd stay in place.
void NavigationWorld::StartNavMeshBuild() {
    CancelPendingBuild();
    const auto started = std::chrono::steady_clock::now();
    BuildInput input = Gather(*engine_);
    const double gatherMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // No ground: nothing to build, and nothing to wait for.
    if (input.triangles.empty()) {
        Install(impl_->cache.size(), gatherMs);
        return;
    }
    // The worker gets a copy of the keys, so it never touches the cache itself.
    std::vector<std::uint64_t> known;
    if (settings_.reuseCachedMeshes) {
        for (const Impl::CachedMesh& m : impl_->cache) known.push_back(m.key);
    }
    auto pending = std::make_unique<Impl::PendingBuild>();
    Impl::PendingBuild& p = *pending;
    p.started = started;
    p.gatherMs = gatherMs;
    // Notes where the agents stand now, so that where they are placed does not depend on how late
    // the mesh is picked up.
    for (NavMeshAgent* a : impl_->agents) p.standing.emplace_back(a, a->transform().position());
    // The key, the cache's answer and the tiles, all off the game's thread; the same steps as BuildNavMesh.
    p.worker = std::thread([&p, input = std::move(input), settings = settings_, known = std::move(known)] {
        const auto begun = std::chrono::steady_clock::now();
        p.key = KeyOf(input, settings);
        p.cached = std::find(known.begin(), known.end(), p.key) != known.end();
        if (!p.cached) {
            p.made = BuildTiles(input, settings, &p.cancel);
            p.made.key = p.key;
        }
        p.tilesMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    });
    impl_->pending = std::move(pending);
}

bool NavigationWorld::navMeshBuildPending() const {
    // Stays true after the worker has finished, until something picks the mesh up.
    return impl_->pending != nullptr;
}

void NavigationWorld::CancelPendingBuild() {
    if (!impl_->pending) return;
    // The flag is looked at between tiles, so the join waits at most for those already begun. What
    // was made is thrown away, which is why a half-built result can never reach the cache.
    impl_->pending->cancel = true;
    impl_->pending->worker.join();
    impl_->pending.reset();
}

void NavigationWorld::PickUpPendingBuild() const {
    if (!impl_->pending) return;
    // Picking the mesh up changes no answer, only when the work is done, so a question may do it.
    auto& self = const_cast<NavigationWorld&>(*this);
    // Taken out of impl_ first: Install calls tileCount, which comes back to this function and
    // must find nothing pending.
    const std::unique_ptr<Impl::PendingBuild> p = std::move(impl_->pending);
    p->worker.join();
    // A cached answer still holds here, because the cache changes only in BuildNavMesh and below,
    // and neither runs while a build is pending. For a new mesh the index comes from Keep instead.
    std::size_t index = impl_->Find(p->key);
    self.lastBuildWasCached_ = p->cached;
    if (!p->cached) index = impl_->Keep(std::move(p->made));
    // The time reported is work done, gathering plus tiles plus installing, without the frames
    // that passed in between.
    self.Install(index, p->gatherMs + p->tilesMs, &p->standing);
}

double NavigationWorld::lastBuildMilliseconds() const {
    PickUpPendingBuild();
    return lastBuildMs_;
}

bool NavigationWorld::lastBuildWasCached() const {
    PickUpPendingBuild();
    return lastBuildWasCached_;
}

std::vector<std::vector<unsigned char>> NavigationWorld::TileBytes() const {
    PickUpPendingBuild();
    // Copies, so that they outlast the mesh they were read from.
    std::vector<std::vector<unsigned char>> tiles;
    if (!impl_->mesh) return tiles;
    const dtNavMesh& mesh = *impl_->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr)
            tiles.emplace_back(tile->data, tile->data + tile->dataSize);
    }
    return tiles;
}

std::size_t NavigationWorld::Impl::Keep(CachedMesh made) {
    // The oldest mesh makes room when the cache is full. That shifts the others down by one, so an
    // index found earlier no longer holds and the returned one must be used. The mesh in use has
    // its own copy of the tiles and does not notice.
    if (cache.size() >= kCachedMeshes) cache.erase(cache.begin());
    cache.push_back(std::move(made));
    return cache.size() - 1;
}

// Gives the cache's size when no mesh has the key, so callers compare the result with
// cache.size().
std::size_t NavigationWorld::Impl::Find(std::uint64_t key) const {
    const auto it =
        std::find_if(cache.begin(), cache.end(), [key](const CachedMesh& m) { return m.key == key; });
    return static_cast<std::size_t>(it - cache.begin());
}

// Replaces the mesh, query and crowd with those made from a cache entry, then puts the agents
// back. Any index past the cache clears the mesh and leaves the agents waiting. `standing`, if
// given, holds where agents were when a background build began.
bool NavigationWorld::Install(std::size_t index, double msBefore,
                              const std::vector<std::pair<NavMeshAgent*, glm::vec3>>* standing) {
    const auto started = std::chrono::steady_clock::now();
    // Taken down from the top: agents leave while their crowd still exists, and the crowd and
    // query go before the mesh they point to. The memo holds references into the old mesh, so it
    // is emptied too.
    for (NavMeshAgent* a : impl_->agents) impl_->Remove(*a);
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->nearestMemo.Clear();

    bool built = false;
    if (index < impl_->cache.size()) {
        const Impl::CachedMesh& cached = impl_->cache[index];
        impl_->mesh.reset(dtAllocNavMesh());
        if (impl_->mesh && dtStatusSucceed(impl_->mesh->init(&cached.params))) {
            // Tiles join in a fixed order, whichever thread made them.
            for (const auto& tile : cached.tiles) {
                if (tile.empty()) continue;
                // Detour writes its links into the tile and frees it with the mesh, so it gets a
                // copy of its own and the cached bytes stay unchanged for the next use.
                auto* data =
                    static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
                std::copy(tile.begin(), tile.end(), data);
                if (dtStatusFailed(impl_->mesh->addTile(data, static_cast<int>(tile.size()),
                                                        DT_TILE_FREE_DATA, 0, nullptr))) {
                    // A tile that was refused still belongs to us; one that was accepted is freed
                    // by the mesh.
                    dtFree(data);
                }
            }
            built = tileCount() > 0;
        }
    }

    if (built) {
        impl_->query.reset(dtAllocNavMeshQuery());
        impl_->crowd.reset(dtAllocCrowd());
        built = impl_->query && dtStatusSucceed(impl_->query->init(impl_->mesh.get(), 4096)) &&
                impl_->crowd &&
                impl_->crowd->init(settings_.maxAgents, impl_->maxAgentRadius, impl_->mesh.get());
    }
    if (built) {
        // The low setting of Detour's own sample (one refinement instead of five): a fight of a
        // hundred monsters steers as well to the eye at a fifth of the samples.
        dtObstacleAvoidanceParams low = *impl_->crowd->getObstacleAvoidanceParams(0);
        low.adaptiveDivs = 5;
        low.adaptiveRings = 2;
        low.adaptiveDepth = 1;
        impl_->crowd->setObstacleAvoidanceParams(0, &low);
    }
    // All or nothing: without a query or a crowd the mesh goes as well, so the other methods need
    // to test only one of them.
    if (!built) {
        impl_->crowd.reset();
        impl_->query.reset();
        impl_->mesh.reset();
    }
    for (NavMeshAgent* a : impl_->agents) {
        glm::vec3 at = a->transform().position();
        bool then = false;
        if (standing != nullptr) {
            const auto it = std::find_if(standing->begin(), standing->end(),
                                         [a](const auto& entry) { return entry.first == a; });
            then = it != standing->end();
            if (then) at = it->second;
        }
        impl_->Place(*a, at);
        // The next crowd step sees how far the object moved since the scene change.
        if (then && a->index_ >= 0) a->written_ = at;
    }
    lastBuildMs_ =
        msBefore +
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return built;
}

std::optional<glm::vec3> NavigationWorld::SamplePosition(const glm::vec3& point, float maxDistance) const {
    PickUpPendingBuild();
    // The search reaches at least two agent heights up and down. With a maxDistance of 1 and
    // agents 2 tall it is 1 to each side but 4 vertically, so a point held well above the ground
    // still finds it.
    const float extents[3] = {maxDistance, std::max(maxDistance, settings_.agentHeight * 2.0f), maxDistance};
    glm::vec3 nearest;
    if (impl_->Nearest(point, nearest, extents) == 0) return std::nullopt;
    // Detour picks among polygons whose bounds meet the search box; the point itself may lie farther.
    if (glm::length(glm::vec2(nearest.x - point.x, nearest.z - point.z)) > maxDistance) return std::nullopt;
    return nearest;
}

// The walking distance between two points, each snapped to the mesh first, or nothing if either is
// off the mesh or no full path joins them.
std::optional<float> NavigationWorld::PathLength(const glm::vec3& from, const glm::vec3& to) const {
    PickUpPendingBuild();
    glm::vec3 a;
    glm::vec3 b;
    const dtPolyRef ra = impl_->Nearest(from, a);
    const dtPolyRef rb = impl_->Nearest(to, b);
    if (ra == 0 || rb == 0) return std::nullopt;
    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    // When the goal cannot be reached, Detour still succeeds with a path to the closest polygon.
    // Checking that the last polygon is the goal's own turns that down, and also a path cut off at
    // 512 polygons.
    if (dtStatusFailed(
            impl_->query->findPath(ra, rb, Ptr(a), Ptr(b), &impl_->filter, polys, &npolys, kMaxPolys)) ||
        npolys == 0 || polys[npolys - 1] != rb) {
        return std::nullopt;
    }
    float points[kMaxPolys * 3];
    int npoints = 0;
    impl_->query->findStraightPath(Ptr(a), Ptr(b), polys, npolys, points, nullptr, nullptr, &npoints,
                                   kMaxPolys);
    float length = 0;
    // Adds up the straight pieces between corners, height included: (0,0,0), (3,0,4), (3,0,10)
    // gives 5 + 6 = 11.
    for (std::size_t i = 1; i < static_cast<std::size_t>(npoints); ++i)
        length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    return length;
}

// The same search as PathLength, giving the turning points themselves. The first and last are the
// snapped ends, not the points passed in, and an empty list means that there is no full path.
std::vector<glm::vec3> NavigationWorld::PathCorners(const glm::vec3& from, const glm::vec3& to) const {
    PickUpPendingBuild();
    glm::vec3 a;
    glm::vec3 b;
    const dtPolyRef ra = impl_->Nearest(from, a);
    const dtPolyRef rb = impl_->Nearest(to, b);
    if (ra == 0 || rb == 0) return {};
    constexpr int kMaxPolys = 512;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int npolys = 0;
    if (dtStatusFailed(impl_->query->findPath(ra, rb, Ptr(a), Ptr(b), &impl_->filter, polys.data(), &npolys,
                                              kMaxPolys)) ||
        npolys == 0 || polys[static_cast<std::size_t>(npolys - 1)] != rb) {
        return {};
    }
    std::vector<float> points(static_cast<std::size_t>(kMaxPolys) * 3);
    int npoints = 0;
    impl_->query->findStraightPath(Ptr(a), Ptr(b), polys.data(), npolys, points.data(), nullptr, nullptr,
                                   &npoints, kMaxPolys);
    std::vector<glm::vec3> corners;
    corners.reserve(static_cast<std::size_t>(npoints));
    for (std::size_t i = 0; i < static_cast<std::size_t>(npoints); ++i)
        corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    return corners;
}

void NavigationWorld::Register(NavMeshAgent& agent) {
    // A build under way is finished first, so the agent is placed once, on the new mesh, rather
    // than on the old one and then again.
    PickUpPendingBuild();
    // Registering twice changes nothing; a second entry would have the agent moved twice in each
    // step.
    if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) != impl_->agents.end()) return;
    impl_->agents.push_back(&agent);
    agent.world_ = this;
    impl_->Place(agent, agent.transform().position());
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    // Leaving does not wait for the build. The agent is only struck from the noted positions, so
    // that no pointer to it is left behind.
    if (impl_->pending) {
        auto& standing = impl_->pending->standing;
        standing.erase(std::remove_if(standing.begin(), standing.end(),
                                      [&agent](const auto& entry) { return entry.first == &agent; }),
                       standing.end());
    }
    impl_->Remove(agent);
    agent.world_ = nullptr;
    impl_->agents.erase(std::remove(impl_->agents.begin(), impl_->agents.end(), &agent), impl_->agents.end());
}

// One step of the crowd: moves made from outside and changed settings go in, arrivals are noted,
// the crowd advances, and the new positions and headings go back to the objects.
void NavigationWorld::PhysicsStep(Engine&, float dt) {
    // Without agents the crowd has nothing to step: a mesh still under way may wait for them.
    if (impl_->agents.empty()) return;
    PickUpPendingBuild();
    if (!impl_->crowd) return;
    dtCrowd& crowd = *impl_->crowd;
    // Agents whose objects were moved by hand or by a body follow them; changed settings go in.
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(impl_->agents)) {
        // An agent without a slot, because no mesh was near or the crowd was full, is tried again
        // at each step.
        if (a->index_ < 0) {
            impl_->Place(*a, a->transform().position());
            if (a->index_ < 0) continue;
        }
        const glm::vec3 now = a->transform().position();
        // Measured across the ground only, so a body falling or riding a slope does not count as
        // moved.
        const float moved = glm::length(glm::vec2(now.x - a->written_.x, now.z - a->written_.z));
        // Beyond 3 units the agent is placed afresh and its path planned anew. A shorter move
        // slides along the corridor and keeps the path, and below 0.0001 it is taken for rounding.
        if (moved > 3.0f) {
            impl_->Place(*a, now);
            if (a->index_ < 0) continue;
        } else if (moved > 1e-4f) {
            dtCrowdAgent* ag = impl_->AgentOf(*a);
            ag->corridor.movePosition(Ptr(now), impl_->query.get(), &impl_->filter);
            // The corridor stops at the mesh's edge, so its position, not the object's, is what
            // the crowd goes on from.
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
        // Includes starting and stopping, as they change the avoidance flag and the query range in
        // ParamsOf.
        if (a->speed != a->appliedSpeed_ || a->acceleration != a->appliedAcceleration_ ||
            a->radius != a->appliedRadius_ || a->height != a->appliedHeight_ ||
            Impl::Walking(*a) != a->appliedWalking_) {
            const dtCrowdAgentParams params = impl_->ParamsOf(*a);
            crowd.updateAgentParameters(a->index_, &params);
            a->appliedSpeed_ = a->speed;
            a->appliedAcceleration_ = a->acceleration;
            a->appliedRadius_ = a->radius;
            a->appliedHeight_ = a->height;
            a->appliedWalking_ = Impl::Walking(*a);
        }
        if (a->hasDestination_ && !a->stopped_ && !a->arrived_ && a->stoppingDistance > 0 &&
            a->remainingDistance() <= a->stoppingDistance) {
            // Close enough: brake (at the agent's acceleration) and count as arrived.
            a->arrived_ = true;
            const float zero[3] = {0, 0, 0};
            // Unlike HardStop this leaves the present velocity alone, so the agent slows down over
            // the next steps. The settings for standing follow at the next step, since arrived_
            // changed after the check above.
            crowd.requestMoveVelocity(a->index_, zero);
        }
    }

    crowd.update(dt, nullptr);

    for (NavMeshAgent* a : impl_->agents) {
        const dtCrowdAgent* ag = impl_->AgentOf(*a);
        if (ag == nullptr) continue;
        Transform& t = a->transform();
        glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
        const Rigidbody* body = a->gameObject().GetComponent<Rigidbody>();
        // A falling body owns its height; one without gravity stands on the mesh, or a push from a
        // rock or a neighbour would lift it for good and it would float over every slope down.
        if (body != nullptr && body->inWorld() && !body->isKinematic && body->useGravity)
            p.y = t.position().y;
        t.SetPosition(p);
        // Read back from the transform, so that a difference from rounding there is not taken for
        // a move at the next step.
        a->written_ = t.position();
        // Arrival for agents without a stopping distance, or whose target came this near in the
        // step itself. The path must be ready first, as a distance means little while it is still
        // being planned.
        if (a->hasDestination_ && !a->stopped_ && !a->arrived_ &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID && a->remainingDistance() < 0.05f) {
            a->arrived_ = true;
        }
        // The speed across the ground, with world z in y, which is why atan2 below takes v.x
        // before v.y: a heading of 0 looks along +z and 90 along +x.
        const glm::vec2 v(ag->vel[0], ag->vel[2]);
        // Nearly at rest, the direction of the velocity is mostly noise, so the agent keeps facing
        // as it did.
        if (a->updateRotation && glm::length(v) > 0.1f) {
            const glm::vec3 f = t.forward();
            const float current = glm::degrees(std::atan2(f.x, f.z));
            const float wanted = glm::degrees(std::atan2(v.x, v.y));
            // Brings the turn into -180 to 180, so that it goes the short way round: from 170 to
            // -170 the difference of -340 becomes 20.
            float delta = std::remainder(wanted - current, 360.0f);
            // The most it may turn in this step: at 120 degrees a second and a step of 0.02 that
            // is 2.4 degrees.
            const float most = a->angularSpeed * dt;
            delta = std::clamp(delta, -most, most);
            // Sets the heading alone; any tilt the object had is levelled out.
            t.SetRotation(EulerToQuat({0.0f, current + delta, 0.0f}));
        }
    }
}

}  // namespace engine
