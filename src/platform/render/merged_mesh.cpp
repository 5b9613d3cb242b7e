// A MeshGroup's parts as one mesh, and the copies its size on the screen and in the shadow map needs.
#include "platform/render/merged_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/render/level_of_detail.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t Mix(std::uint64_t h, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return Mix(h, static_cast<std::uint64_t>(bits));
}

std::uint64_t MixKey(std::uint64_t h, const MeshKey& k) {
    return Mix(h, static_cast<std::uint64_t>(MeshKeyHash{}(k)));
}

constexpr float kPi = 3.14159265358979f;

// A part's solid as a copy of it is built: which of the model's points lie inside it, a margin deep.
// Every shape is convex, and its copy of n segments is a polytope with its corners on the round
// shape and its faces inside it; the test holds to the sphere its faces all stay outside of.
class Solid {
public:
    Solid(const MergedPart& part, const MeshKey& key) : key_(key), toUnit_(glm::inverse(part.place)) {
        const int n = std::max(key.segments, 3);
        const int rings = std::max(2, n / 2);
        around_ = std::cos(kPi / static_cast<float>(n));
        inward_ = around_ * std::cos(kPi / static_cast<float>(2 * rings));
        lift_ = (static_cast<float>(key.proportion) / 64.0f - 1.0f) * 0.5f;
    }

    bool Holds(const glm::vec3& modelPoint) const {
        constexpr float kMargin = 1e-3f;
        const glm::vec3 p(toUnit_ * glm::vec4(modelPoint, 1.0f));
        const float half = 0.5f - kMargin;
        switch (key_.shape) {
            case MeshShape::Box:
                return std::abs(p.x) < half && std::abs(p.y) < half && std::abs(p.z) < half;
            case MeshShape::Sphere:
                return glm::length(p) < 0.5f * inward_ - kMargin;
            case MeshShape::Capsule: {
                const glm::vec3 axis(0.0f, std::clamp(p.y, -lift_, lift_), 0.0f);
                return glm::length(p - axis) < 0.5f * inward_ - kMargin;
            }
            case MeshShape::Cylinder:
                return std::abs(p.y) < half && std::hypot(p.x, p.z) < 0.5f * around_ - kMargin;
            case MeshShape::Cone:
                return p.y > -half && std::hypot(p.x, p.z) < 0.5f * around_ * (0.5f - p.y) - kMargin;
            default:
                return false;
        }
    }

private:
    MeshKey key_;
    glm::mat4 toUnit_;
    float around_ = 1.0f;  // the copy's sides stay this far out of its round, as a fraction of it
    float inward_ = 1.0f;  // the same over its rings too
    float lift_ = 0.0f;    // a capsule's half length of straight side, in diameters
};

float LargestAxis(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

bool Mergeable(const MeshRenderer& r, const glm::mat4& place) {
    return r.shape != MeshShape::Terrain && r.color.a >= 0.999f && r.receiveShadows &&
           glm::determinant(glm::mat3(place)) > 0.0f;
}

std::uint64_t SignatureOf(const std::vector<MergedPart>& parts) {
    std::uint64_t h = parts.size();
    for (const MergedPart& p : parts) {
        h = MixKey(h, p.key);
        const float* m = &p.place[0][0];
        for (int i = 0; i < 16; ++i) h = Mix(h, m[i]);
        for (int i = 0; i < 4; ++i) h = Mix(h, p.color[i]);
        h = Mix(h, p.castShadows ? std::uint64_t{1} : std::uint64_t{2});
    }
    return h;
}

std::uint64_t CopySignature(std::uint64_t signature, const std::vector<MeshKey>& keys) {
    std::uint64_t h = signature;
    for (const MeshKey& k : keys) h = MixKey(h, k);
    return h;
}

MergedMeshData BuildMergedMesh(const std::vector<MergedPart>& parts, const std::vector<MeshKey>& keys,
                               bool castersOnly) {
    MergedMeshData out;
    const std::size_t count = std::min(parts.size(), keys.size());
    // What hides what: a face all of whose corners lie inside another part's solid is inside the
    // model and never seen. The casters keep theirs: a soft shadow's edge reads the depths of the
    // texels about it, and an inner face may be the nearest of those.
    std::vector<Solid> solids;
    std::vector<std::size_t> solidOf;
    for (std::size_t i = 0; i < count && !castersOnly; ++i) {
        solids.emplace_back(parts[i], keys[i]);
        solidOf.push_back(i);
    }
    bool first = true;
    std::vector<glm::vec3> corners;
    std::vector<std::uint32_t> remap;
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < count; ++i) {
        const MergedPart& part = parts[i];
        const MeshData piece = BuildMesh(*part.renderer, keys[i]);
        out.partRadii.push_back(piece.boundingRadius * LargestAxis(part.place));
        if (castersOnly && !part.castShadows) continue;
        corners.clear();
        for (std::size_t v = 0; v < piece.vertexCount(); ++v)
            corners.emplace_back(part.place * glm::vec4(piece.Position(v), 1.0f));
        // Which corners each other part holds, tested once per corner.
        std::vector<std::uint64_t> heldBy(corners.size(), 0);
        for (std::size_t s = 0; s < solids.size() && s < 64; ++s) {
            if (solidOf[s] == i) continue;
            for (std::size_t v = 0; v < corners.size(); ++v) {
                if (solids[s].Holds(corners[v])) heldBy[v] |= std::uint64_t{1} << s;
            }
        }
        // Normals turn as the lit shader turns an instance's: by the axes over their lengths squared.
        const glm::mat3 axes(part.place);
        const glm::vec3 s2(glm::dot(axes[0], axes[0]), glm::dot(axes[1], axes[1]),
                           glm::dot(axes[2], axes[2]));
        // The faces kept, then their corners in the piece's own order.
        kept.clear();
        remap.assign(corners.size(), UINT32_MAX);
        for (std::size_t t = 0; t + 2 < piece.indices.size(); t += 3) {
            const std::uint32_t a = piece.indices[t], b = piece.indices[t + 1], c = piece.indices[t + 2];
            if ((heldBy[a] & heldBy[b] & heldBy[c]) != 0) continue;
            kept.insert(kept.end(), {a, b, c});
            remap[a] = remap[b] = remap[c] = 0;
        }
        for (std::size_t v = 0; v < corners.size(); ++v) {
            if (remap[v] == UINT32_MAX) continue;
            remap[v] = static_cast<std::uint32_t>(out.mesh.vertexCount());
            const glm::vec3& p = corners[v];
            const glm::vec3 n = axes * (piece.Normal(v) / glm::max(s2, glm::vec3(1e-8f)));
            out.mesh.vertices.insert(out.mesh.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            out.colors.insert(out.colors.end(), {part.color.r, part.color.g, part.color.b, part.color.a});
            out.boxMin = first ? p : glm::min(out.boxMin, p);
            out.boxMax = first ? p : glm::max(out.boxMax, p);
            first = false;
        }
        for (const std::uint32_t v : kept) out.mesh.indices.push_back(remap[v]);
    }
    float r2 = 0.0f;
    for (std::size_t v = 0; v < out.mesh.vertexCount(); ++v) {
        const glm::vec3 p = out.mesh.Position(v);
        r2 = std::max(r2, glm::dot(p, p));
    }
    out.mesh.boundingRadius = std::sqrt(r2);
    return out;
}

void DetailKeysOf(const std::vector<MergedPart>& parts, const std::vector<float>& radii, float scale,
                  float distance, float pixelsAtOneMetre, std::vector<MeshKey>& keys) {
    keys.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const float radius = (i < radii.size() ? radii[i] : 0.0f) * scale;
        const float nearest = distance - radius;
        keys[i] =
            nearest > 0.0f ? DetailKeyOf(parts[i].key, radius * pixelsAtOneMetre / nearest) : parts[i].key;
    }
}

void ShadowDetailKeysOf(const std::vector<MergedPart>& parts, const std::vector<float>& radii,
                        float texelsPerMetre, std::vector<MeshKey>& keys) {
    keys.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const float radius = i < radii.size() ? radii[i] : 0.0f;
        keys[i] = texelsPerMetre > 0.0f ? ShadowDetailKeyOf(parts[i].key, radius * texelsPerMetre)
                                        : ShadowKeyOf(parts[i].key);
    }
}

}  // namespace engine
