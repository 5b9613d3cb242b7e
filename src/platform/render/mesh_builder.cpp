/*
 * Turns a renderer's shape settings into triangles on the CPU, and into the keys by which equal
 * meshes are shared. KeyOf boils the settings down to what changes the unit geometry, ShadowKeyOf
 * coarsens that key for the shadow map, and BuildMesh picks a generator by shape, reading
 * subdivision and proportion from the key and a terrain's grid from the renderer. The generators
 * append corners and triangles through a Builder without minding the winding. Passes over the
 * whole mesh then run in a fixed order: triangles without area go, the rest are turned outwards,
 * corners are split for the faceted look, and the radius is measured.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// KeyOf takes the segments of round shapes from here, so the ring code can divide by them; three
// is the fewest sides that enclose an area.
int Segments(const MeshRenderer& r) {
    return std::clamp(r.segments, 3, 64);
}

// Capsules keep their caps round, so their height-to-diameter ratio is part of the mesh.
float CapsuleRatio(const MeshRenderer& r) {
    // The floor keeps a zero diameter from dividing by zero; a capsule lower than it is wide gets
    // ratio 1, a sphere.
    const float d = std::max(r.size.x, 1e-4f);
    return std::max(1.0f, r.size.y / d);
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

bool TerrainValid(const MeshRenderer& r) {
    // One cell needs two points a side, and BuildTerrain divides by width - 1 and depth - 1. The
    // signs are checked before the casts to an unsigned size.
    return r.gridWidth >= 2 && r.gridDepth >= 2 &&
           r.heights.size() >= static_cast<std::size_t>(r.gridWidth) * static_cast<std::size_t>(r.gridDepth);
}

class Builder {
public:
    explicit Builder(MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n) {
        for (float v : {p.x, p.y, p.z, n.x, n.y, n.z}) mesh_.vertices.push_back(v);
        // Six floats went in, so the new corner is the last whole one.
        return static_cast<std::uint32_t>(mesh_.vertexCount() - 1);
    }
    // A triangle facing away from `inside` (a point within the shape) or along `outward`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    MeshData& mesh_;
};

// Unweld runs after DropDegenerate, which keeps only cross products longer than 1e-7, so the
// upward fallback is just a guard against dividing by zero.
glm::vec3 FaceNormal(const MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = m.Position(a);
    const glm::vec3 n = glm::cross(m.Position(b) - pa, m.Position(c) - pa);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
}

// Turns every triangle to face outwards: away from the origin for the closed shapes, upwards for
// the plane and the terrain. Generating code can then list corners in whatever order is natural.
void OrientOutward(MeshData& m, bool closed) {
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t];
        const std::uint32_t b = m.indices[t + 1];
        const std::uint32_t c = m.indices[t + 2];
        const glm::vec3 n = glm::cross(m.Position(b) - m.Position(a), m.Position(c) - m.Position(a));
        const glm::vec3 reference =
            closed ? (m.Position(a) + m.Position(b) + m.Position(c)) / 3.0f : glm::vec3(0, 1, 0);
        // For closed shapes compare with the vertex normals too, which is exact near the centre.
        const glm::vec3 normals = m.Normal(a) + m.Normal(b) + m.Normal(c);
        // Normals that cancel out say nothing about the side; then the triangle's centre as seen
        // from the origin decides, or straight up for open shapes.
        const float facing = glm::dot(n, glm::dot(normals, normals) > 1e-6f ? normals : reference);
        // Exchanging two corners reverses the winding and leaves the surface where it was.
        if (facing < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Gives every triangle its own corners with the face's normal: the faceted look.
void Unweld(MeshData& m) {
    // Built aside, because m's corners are still being read while the new ones are added.
    MeshData flat;
    Builder b(flat);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t i0 = m.indices[t];
        const std::uint32_t i1 = m.indices[t + 1];
        const std::uint32_t i2 = m.indices[t + 2];
        const glm::vec3 n = FaceNormal(m, i0, i1, i2);
        // C++ does not fix which of the three Vertex calls runs first, so the corners may be
        // stored in another order; each index still names its own corner.
        b.Triangle(b.Vertex(m.Position(i0), n), b.Vertex(m.Position(i1), n), b.Vertex(m.Position(i2), n));
    }
    flat.boundingRadius = m.boundingRadius;
    m = std::move(flat);
}

// Each face gets four corners of its own, 24 in all, since a corner shared by three faces could
// hold only one normal.
void BuildBox(MeshData& m) {
    Builder b(m);
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0);
            n[axis] = side;
            // u and v follow axis in cyclic order, so u cross v points along +axis: faces on side
            // 1 come out right, and those on side -1 are turned by OrientOutward.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::uint32_t corner[4];
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
            const float vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 p = n * 0.5f;
                p[u] = us[i];
                p[v] = vs[i];
                corner[i] = b.Vertex(p, n);
            }
            b.Quad(corner[0], corner[1], corner[2], corner[3]);
        }
    }
}

// The box with its eight corners shared by its faces: the same surface for the shadow map, where
// only depth is drawn, with a third of the corners.
void BuildWeldedBox(MeshData& m) {
    Builder b(m);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the side along x, y and z: corner 5 (binary 101) is
        // (0.5, -0.5, 0.5).
        const glm::vec3 p((i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f,
                          (i & 4) != 0 ? 0.5f : -0.5f);
        // A diagonal normal leans outwards from each of the three faces it serves, which is enough
        // for OrientOutward to turn them.
        b.Vertex(p, glm::normalize(p));
    }
    // Each face by the bit its corners share and the side it lies on.
    for (int axis = 0; axis < 3; ++axis) {
        const int bit = 1 << axis;
        const int u = 1 << ((axis + 1) % 3);
        const int v = 1 << ((axis + 2) % 3);
        for (int side : {0, bit}) {
            const auto c = [&](int corner) { return static_cast<std::uint32_t>(side | corner); };
            // For axis 0 and side 1, u is 2 and v is 4: corners 1, 3, 7 and 5, which all lie at x
            // = 0.5.
            b.Quad(c(0), c(u), c(u | v), c(v));
        }
    }
}

// A ring of `n` corners at height y and radius r; normals from `normalOf(angle)`.
template <class NormalOf>
std::uint32_t Ring(Builder& b, int n, float y, float r, NormalOf normalOf) {
    std::uint32_t first = 0;
    // Runs to n inclusive: the last of the n + 1 corners lies on the first, so Strip and Cap can
    // use corner u + 1 without wrapping round. Angle 0 is at +z and grows towards +x.
    for (int i = 0; i <= n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const std::uint32_t id = b.Vertex({r * std::sin(a), y, r * std::cos(a)}, normalOf(a));
        if (i == 0) first = id;
    }
    return first;
}

// Joins corners by number alone, so both rings must have been made with the same n.
void Strip(Builder& b, std::uint32_t lower, std::uint32_t upper, int n) {
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::uint32_t>(i);
        b.Quad(lower + u, lower + u + 1, upper + u + 1, upper + u);
    }
}

// Has its own ring instead of the side's, which keeps the edge between them sharp. From +z to +x
// the triangles wind upwards; a lower cap's are turned by OrientOutward.
void Cap(Builder& b, int n, float y, float r, float facing) {
    const glm::vec3 normal(0, facing, 0);
    const std::uint32_t centre = b.Vertex({0, y, 0}, normal);
    const std::uint32_t ring = Ring(b, n, y, r, [&](float) { return normal; });
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::uint32_t>(i);
        b.Triangle(centre, ring + u, ring + u + 1);
    }
}

// A sphere of radius r whose upper half is lifted by `lift` and lower half lowered by it: a plain
// sphere with lift 0, a capsule otherwise.
void BuildRoundBody(MeshData& m, int segments, float r, float lift) {
    Builder b(m);
    // 16 segments give 8 bands of 22.5 degrees from pole to pole; the floor keeps two bands for 3
    // segments, where half would be 1.
    const int rings = std::max(2, segments / 2);
    // Split the equator so that the cylinder part of a capsule gets its own straight band.
    std::uint32_t previous = 0;
    for (int j = 0; j <= rings; ++j) {
        const float phi = kPi * static_cast<float>(j) / static_cast<float>(rings);  // 0 at the top
        const float y = r * std::cos(phi);
        const float rr = r * std::sin(phi);
        const bool upper = j * 2 < rings || (j * 2 == rings && lift == 0.0f);
        auto normalOf = [&](float a) {
            // The lift is absent because sliding a half along y does not turn its normals.
            return glm::vec3(std::sin(phi) * std::sin(a), std::cos(phi), std::sin(phi) * std::cos(a));
        };
        // A capsule's equator is laid twice, at +lift and -lift, with the straight band between.
        // An odd ring count has no equator (6 segments give 3 rings), and there the ordinary band
        // between the middle rings spans the lift.
        if (j * 2 == rings && lift > 0.0f) {
            const std::uint32_t top = Ring(b, segments, y + lift, rr, normalOf);
            Strip(b, top, previous, segments);
            const std::uint32_t bottom = Ring(b, segments, y - lift, rr, normalOf);
            Strip(b, bottom, top, segments);
            previous = bottom;
            continue;
        }
        const std::uint32_t ring = Ring(b, segments, upper ? y + lift : y - lift, rr, normalOf);
        // At a pole the ring shrinks to a point, so one triangle of each quad there has no area
        // and is left to DropDegenerate.
        if (j > 0) Strip(b, ring, previous, segments);
        previous = ring;
    }
}

void BuildCylinder(MeshData& m, int segments) {
    Builder b(m);
    auto side = [](float a) { return glm::vec3(std::sin(a), 0, std::cos(a)); };
    const std::uint32_t lower = Ring(b, segments, -0.5f, 0.5f, side);
    const std::uint32_t upper = Ring(b, segments, 0.5f, 0.5f, side);
    Strip(b, lower, upper, segments);
    Cap(b, segments, 0.5f, 0.5f, 1.0f);
    Cap(b, segments, -0.5f, 0.5f, -1.0f);
}

void BuildCone(MeshData& m, int segments) {
    Builder b(m);
    // Side normals lean up by the slope: radius 0.5 over height 1.
    const float ny = 0.5f;
    auto side = [&](float a) { return glm::normalize(glm::vec3(std::sin(a), ny, std::cos(a))); };
    const std::uint32_t base = Ring(b, segments, -0.5f, 0.5f, side);
    for (int i = 0; i < segments; ++i) {
        const float mid = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        // Each side has its own apex corner, with the normal of its middle angle: one shared apex
        // could not lean towards every side.
        const std::uint32_t apex = b.Vertex({0, 0.5f, 0}, side(mid));
        const auto u = static_cast<std::uint32_t>(i);
        b.Triangle(base + u, base + u + 1, apex);
    }
    Cap(b, segments, -0.5f, 0.5f, -1.0f);
}

void BuildPlane(MeshData& m) {
    Builder b(m);
    const glm::vec3 up(0, 1, 0);
    // Listed this way the quad faces down (x cross z is -y), and OrientOutward turns it up.
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, -0.5f}, up), b.Vertex({0.5f, 0, 0.5f}, up),
           b.Vertex({-0.5f, 0, 0.5f}, up));
}

void BuildTerrain(MeshData& m, const MeshRenderer& r) {
    Builder b(m);
    const int w = r.gridWidth;
    const int d = r.gridDepth;
    // Clamping lets the slopes below ask for a neighbour past the edge and get the edge point
    // itself.
    auto height = [&](int i, int j) {
        i = std::clamp(i, 0, w - 1);
        j = std::clamp(j, 0, d - 1);
        return r
            .heights[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)];
    };
    const float dx = 1.0f / static_cast<float>(w - 1);
    const float dz = 1.0f / static_cast<float>(d - 1);
    for (int j = 0; j < d; ++j) {
        for (int i = 0; i < w; ++i) {
            const glm::vec3 p(-0.5f + static_cast<float>(i) * dx, height(i, j),
                              -0.5f + static_cast<float>(j) * dz);
            // Central differences in the unit grid; the object's scale corrects them when drawn.
            const float sx = (height(i + 1, j) - height(i - 1, j)) /
                             (dx * static_cast<float>(std::min(i + 1, w - 1) - std::max(i - 1, 0)));
            // The divisor counts the steps really spanned, one at an edge and two inside: in a
            // grid 3 deep dz is 0.5, so it is 0.5 at j = 0 and 1.0 at j = 1.
            const float sz = (height(i, j + 1) - height(i, j - 1)) /
                             (dz * static_cast<float>(std::min(j + 1, d - 1) - std::max(j - 1, 0)));
            b.Vertex(p, glm::normalize(glm::vec3(-sx, 1.0f, -sz)));
        }
    }
    for (int j = 0; j + 1 < d; ++j) {
        for (int i = 0; i + 1 < w; ++i) {
            // Point (i, j) is corner j * w + i only because the loop above filled an empty mesh
            // row by row.
            const auto a = static_cast<std::uint32_t>(j * w + i);
            const auto ww = static_cast<std::uint32_t>(w);
            b.Quad(a, a + 1, a + ww + 1, a + ww);
        }
    }
}

// Poles and the apex make triangles with no area; they draw nothing and have no facing.
void DropDegenerate(MeshData& m) {
    std::vector<std::uint32_t> kept;
    kept.reserve(m.indices.size());
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.Position(m.indices[t]);
        const glm::vec3 n = glm::cross(m.Position(m.indices[t + 1]) - a, m.Position(m.indices[t + 2]) - a);
        // n is twice the triangle's area long, so this keeps cross products longer than 1e-7. Only
        // indices are dropped; the corners stay in the list.
        if (glm::dot(n, n) > 1e-14f)
            kept.insert(kept.end(), m.indices.begin() + static_cast<std::ptrdiff_t>(t),
                        m.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    }
    m.indices = std::move(kept);
}

// Measured from the origin, not from the middle of the corners: about 0.866 for the unit box, 0
// for an empty mesh.
void Finish(MeshData& m) {
    float r2 = 0;
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
        const glm::vec3 p = m.Position(i);
        r2 = std::max(r2, glm::dot(p, p));
    }
    m.boundingRadius = std::sqrt(r2);
}

}  // namespace

// Covers each field that the defaulted operator== compares. A field missing here would only cost
// collisions, while one that differs between equal keys would break lookups.
std::size_t MeshKeyHash::operator()(const MeshKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.shape);
    h = Mix(h, static_cast<std::uint64_t>(k.segments));
    h = Mix(h, k.flat ? 1u : 0u);
    h = Mix(h, static_cast<std::uint64_t>(k.proportion));
    h = Mix(h, k.data);
    h = Mix(h, k.merged);
    return static_cast<std::size_t>(h);
}

MeshKey KeyOf(const MeshRenderer& r) {
    MeshKey key;
    key.shape = r.shape;
    switch (r.shape) {
        case MeshShape::Box:
        case MeshShape::Plane:
            // Neither segments nor flatShading is copied, so boxes that differ in them still share
            // one mesh.
            key.flat = true;
            break;
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            key.segments = Segments(r);
            key.flat = r.flatShading;
            break;
        case MeshShape::Capsule:
            key.segments = Segments(r);
            key.flat = r.flatShading;
            // Rounding lets nearly equal capsules share a mesh: 0.5 wide and 1 high is ratio 2,
            // stored as 128.
            key.proportion = static_cast<int>(std::lround(CapsuleRatio(r) * 64.0f));
            break;
        case MeshShape::Terrain: {
            key.flat = r.flatShading;
            std::uint64_t h =
                Mix(static_cast<std::uint64_t>(r.gridWidth), static_cast<std::uint64_t>(r.gridDepth));
            if (TerrainValid(r)) {
                for (float v : r.heights) {
                    std::uint32_t bits = 0;
                    // The bits are hashed as they are, so any change of a height, however small,
                    // feeds a different value in.
                    std::memcpy(&bits, &v, sizeof bits);
                    h = Mix(h, bits);
                }
            }
            key.data = h;
            break;
        }
    }
    return key;
}

glm::vec3 ShapeScale(const MeshRenderer& r) {
    switch (r.shape) {
        case MeshShape::Capsule:
            // Scaled evenly to keep the caps round; the height is already in the mesh through the
            // key's proportion.
            return glm::vec3(r.size.x);
        case MeshShape::Plane:
            return {r.size.x, 1.0f, r.size.z};
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            return {r.size.x, r.size.y, r.size.z > 0 ? r.size.z : r.size.x};
        default:
            return r.size;
    }
}

MeshKey ShadowKeyOf(const MeshKey& key) {
    // A faceted terrain's depth is the same from shared corners, of which it has a sixth as many.
    if (key.shape == MeshShape::Terrain && key.flat) {
        MeshKey welded = key;
        welded.flat = false;
        return welded;
    }
    // Boxes and planes have 0 segments and leave here unchanged, as do round shapes of 8 or fewer,
    // faceted or not.
    if (key.segments <= kShadowSegments) return key;
    MeshKey coarse = key;
    // 64 segments become 32 and 16 become 8; 12 would become 6 and is held at 8.
    coarse.segments = std::max(kShadowSegments, key.segments / 2);
    // Only depth is drawn: shared corners are fewer corners to work out.
    coarse.flat = false;
    return coarse;
}

MeshData BuildMesh(const MeshRenderer& r) {
    return BuildMesh(r, KeyOf(r));
}

// The key's segments are used unchecked, so it should come from KeyOf or ShadowKeyOf, and its
// shape must be the renderer's, which is what the switch reads.
MeshData BuildMesh(const MeshRenderer& r, const MeshKey& key) {
    MeshData m;
    switch (r.shape) {
        case MeshShape::Box:
            if (key.flat) {
                BuildBox(m);
            } else {
                BuildWeldedBox(m);
            }
            break;
        case MeshShape::Sphere:
            BuildRoundBody(m, key.segments, 0.5f, 0.0f);
            break;
        case MeshShape::Capsule:
            // Proportion 128 is ratio 2 and a lift of 0.5: the body reaches from -1 to 1, twice
            // its diameter of 1.
            BuildRoundBody(m, key.segments, 0.5f, (static_cast<float>(key.proportion) / 64.0f - 1.0f) * 0.5f);
            break;
        case MeshShape::Cylinder:
            BuildCylinder(m, key.segments);
            break;
        case MeshShape::Cone:
            BuildCone(m, key.segments);
            break;
        case MeshShape::Plane:
            BuildPlane(m);
            break;
        case MeshShape::Terrain:
            // Without a usable grid the mesh stays empty, which the passes below accept.
            if (TerrainValid(r)) BuildTerrain(m, r);
            break;
    }
    // The order matters: Unweld takes its face normals from the winding, so OrientOutward must
    // come first, and Finish measures the mesh that is returned.
    DropDegenerate(m);
    OrientOutward(m, r.shape != MeshShape::Plane && r.shape != MeshShape::Terrain);
    const bool alreadyFaceted = r.shape == MeshShape::Box || r.shape == MeshShape::Plane;
    if (key.flat && !alreadyFaceted) Unweld(m);
    Finish(m);
    return m;
}

float EnclosedVolume(const MeshData& m) {
    double v = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a(m.Position(m.indices[t]));
        const glm::dvec3 b(m.Position(m.indices[t + 1]));
        const glm::dvec3 c(m.Position(m.indices[t + 2]));
        // The signed volume of the tetrahedron from the origin to this triangle. Parts outside the
        // shape cancel, so the origin may lie anywhere; the unit box adds 12 times 1/12. Doubles
        // keep the cancelling precise.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

}  // namespace engine
