// A merged model's mesh: every part where it was and in its colour, the faces one part hides inside
// another left out, the casters' copy without the parts that cast nothing, and each part's copy
// chosen by its own size as it would be alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/level_of_detail.h"
#include "platform/render/merged_mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace {

using engine::MergedPart;
using engine::MeshKey;
using engine::MeshRenderer;
using engine::MeshShape;

MeshRenderer Shape(MeshShape shape, glm::vec3 size, glm::vec4 color, int segments = 16) {
    MeshRenderer r;
    r.shape = shape;
    r.size = size;
    r.color = color;
    r.segments = segments;
    return r;
}

MergedPart PartAt(const MeshRenderer& r, glm::vec3 at, glm::vec3 euler = glm::vec3(0)) {
    glm::mat4 place = glm::translate(glm::mat4(1.0f), at);
    place = place * glm::mat4_cast(glm::quat(glm::radians(euler)));
    return {&r, engine::KeyOf(r), glm::scale(place, engine::ShapeScale(r)), r.color, r.castShadows};
}

std::vector<MeshKey> OwnKeys(const std::vector<MergedPart>& parts) {
    std::vector<MeshKey> keys;
    keys.reserve(parts.size());
    for (const MergedPart& p : parts) keys.push_back(p.key);
    return keys;
}

// The corners of the part's own mesh that its faces use, placed as it is in the model.
std::vector<glm::vec3> PlacedCorners(const MergedPart& part) {
    const engine::MeshData mesh = engine::BuildMesh(*part.renderer, part.key);
    std::vector<bool> used(mesh.vertexCount(), false);
    for (const std::uint32_t v : mesh.indices) used[v] = true;
    std::vector<glm::vec3> out;
    for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
        if (used[v]) out.emplace_back(part.place * glm::vec4(mesh.Position(v), 1));
    }
    return out;
}

glm::vec4 ColorOf(const engine::MergedMeshData& m, std::size_t v) {
    return {m.colors[v * 4], m.colors[v * 4 + 1], m.colors[v * 4 + 2], m.colors[v * 4 + 3]};
}

const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};

TEST(MergedMesh, HoldsEveryPartWhereItStoodInItsColourWithinTheBoundsOfThemAll) {
    const MeshRenderer body = Shape(MeshShape::Box, {1.0f, 0.6f, 0.8f}, kRed);
    const MeshRenderer head = Shape(MeshShape::Sphere, glm::vec3(0.5f), kBlue, 12);
    const MeshRenderer leg = Shape(MeshShape::Capsule, {0.2f, 0.6f, 0.2f}, kBlue, 8);
    const std::vector<MergedPart> parts = {PartAt(body, {0, 1, 0}), PartAt(head, {0, 1.7f, 0.9f}),
                                           PartAt(leg, {2, 0.3f, 0}, {0, 0, 30})};
    const engine::MergedMeshData merged = engine::BuildMergedMesh(parts, OwnKeys(parts), false);

    // Apart from one another, nothing is hidden: each part's faces, in order, placed as the part is,
    // their corners in its colour.
    std::size_t face = 0;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MergedPart& part : parts) {
        const engine::MeshData own = engine::BuildMesh(*part.renderer, part.key);
        for (const std::uint32_t v : own.indices) {
            ASSERT_LT(face, merged.mesh.indices.size());
            const std::uint32_t m = merged.mesh.indices[face++];
            const glm::vec3 corner(part.place * glm::vec4(own.Position(v), 1));
            EXPECT_NEAR(glm::distance(merged.mesh.Position(m), corner), 0.0f, 1e-5f);
            EXPECT_EQ(ColorOf(merged, m), part.color);
            lo = glm::min(lo, corner);
            hi = glm::max(hi, corner);
        }
    }
    EXPECT_EQ(face, merged.mesh.indices.size());
    EXPECT_NEAR(glm::distance(merged.boxMin, lo), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(merged.boxMax, hi), 0.0f, 1e-5f);
    EXPECT_GT(engine::EnclosedVolume(merged.mesh), 0.0f) << "every face still winds outwards";
    ASSERT_EQ(merged.partRadii.size(), parts.size());
    EXPECT_NEAR(merged.partRadii[1], 0.25f, 1e-4f) << "the head's ball is half its size";
}

TEST(MergedMesh, TurnsEachPartsNormalsWithIt) {
    // A flat, long box turned about two axes: its faces' normals must stay square to the faces,
    // which the shape's uneven size would bend were they turned as its corners are.
    const MeshRenderer fin = Shape(MeshShape::Box, {0.1f, 0.8f, 0.3f}, kRed);
    const std::vector<MergedPart> parts = {PartAt(fin, {0, 1, 0}, {20, 30, 0})};
    const engine::MergedMeshData merged = engine::BuildMergedMesh(parts, OwnKeys(parts), false);
    ASSERT_EQ(merged.mesh.indices.size(), 36u);
    for (std::size_t t = 0; t + 2 < merged.mesh.indices.size(); t += 3) {
        const glm::vec3 a = merged.mesh.Position(merged.mesh.indices[t]);
        const glm::vec3 b = merged.mesh.Position(merged.mesh.indices[t + 1]);
        const glm::vec3 c = merged.mesh.Position(merged.mesh.indices[t + 2]);
        const glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
        for (std::size_t k = 0; k < 3; ++k) {
            const glm::vec3 n = glm::normalize(merged.mesh.Normal(merged.mesh.indices[t + k]));
            EXPECT_NEAR(glm::dot(n, face), 1.0f, 1e-4f) << "face " << t / 3;
        }
    }
}

TEST(MergedMesh, LeavesOutOnlyTheFacesAnotherPartHolds) {
    const MeshRenderer box = Shape(MeshShape::Box, glm::vec3(2.0f), kRed);
    const MeshRenderer ball = Shape(MeshShape::Sphere, glm::vec3(0.6f), kBlue, 8);
    struct Case {
        const char* where;
        glm::vec3 at;
        bool allHidden;
        bool noneHidden;
    };
    const Case cases[] = {
        {"well inside the box", {0, 0, 0}, true, false},
        {"half out through a face", {0, 1.0f, 0}, false, false},
        {"outside", {0, 3.0f, 0}, false, true},
    };
    const std::size_t boxCorners = PlacedCorners(PartAt(box, {0, 0, 0})).size();
    const std::size_t ballCorners = PlacedCorners(PartAt(ball, {0, 0, 0})).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::vector<MergedPart> parts = {PartAt(box, {0, 0, 0}), PartAt(ball, c.at)};
        const engine::MergedMeshData merged = engine::BuildMergedMesh(parts, OwnKeys(parts), false);
        const std::size_t ballKept = merged.mesh.vertexCount() - boxCorners;
        if (c.allHidden) {
            EXPECT_EQ(ballKept, 0u);
        } else if (c.noneHidden) {
            EXPECT_EQ(ballKept, ballCorners);
        } else {
            EXPECT_GT(ballKept, 0u);
            EXPECT_LT(ballKept, ballCorners);
        }
        // The casters' copy keeps every face: a soft shadow's edge reads the depths about it.
        EXPECT_EQ(engine::BuildMergedMesh(parts, OwnKeys(parts), true).mesh.vertexCount(),
                  boxCorners + ballCorners);
        // Every face kept has a corner outside the box; the box, holding nothing of it, is whole.
        for (std::size_t t = 0; t + 2 < merged.mesh.indices.size(); t += 3) {
            bool out = false;
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 p =
                    merged.mesh.Position(merged.mesh.indices[t + static_cast<std::size_t>(k)]);
                out = out || glm::any(glm::greaterThan(glm::abs(p), glm::vec3(0.999f)));
            }
            EXPECT_TRUE(out) << "face " << t / 3;
        }
    }
}

TEST(MergedMesh, ADrumConeOrCapsuleHoldsOnlyWhatItsCopyEncloses) {
    // A bead at the centre of each shape is inside it; one just inside the round shape but outside
    // the copy's flat sides between its corners is not.
    struct Case {
        MeshShape shape;
        glm::vec3 size;
        float y;      // a height through the shape
        float round;  // the round shape's radius there
    };
    const Case cases[] = {{MeshShape::Cylinder, {1, 1, 1}, 0.0f, 0.5f},
                          {MeshShape::Cone, {1, 1, 1}, -0.2f, 0.35f},
                          {MeshShape::Capsule, {1, 2, 1}, 0.3f, 0.5f},
                          {MeshShape::Sphere, {1, 1, 1}, 0.0f, 0.5f}};
    const MeshRenderer bead = Shape(MeshShape::Box, glm::vec3(0.01f), kBlue);
    const std::size_t beadCorners = PlacedCorners(PartAt(bead, {0, 0, 0})).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const MeshRenderer outer = Shape(c.shape, c.size, kRed, 4);
        const std::size_t outerCorners = PlacedCorners(PartAt(outer, {0, 0, 0})).size();
        auto beadKept = [&](glm::vec3 at) {
            const std::vector<MergedPart> parts = {PartAt(outer, {0, 0, 0}), PartAt(bead, at)};
            return engine::BuildMergedMesh(parts, OwnKeys(parts), false).mesh.vertexCount() - outerCorners;
        };
        EXPECT_EQ(beadKept({0, c.y, 0}), 0u) << "on the axis";
        // Four segments put corners on +x, +z, -x, -z: halfway between two, the flat sides are only
        // cos(45 degrees) of the way out, and a bead inside the round shape there is outside the copy.
        const float across = 0.92f * c.round * 0.7071f;
        EXPECT_EQ(beadKept({across, c.y, across}), beadCorners) << "between corners";
    }
}

TEST(MergedMesh, CastsFromTheCastingPartsOnly) {
    MeshRenderer box = Shape(MeshShape::Box, glm::vec3(2.0f), kRed);
    box.castShadows = false;
    const MeshRenderer ball = Shape(MeshShape::Sphere, glm::vec3(0.6f), kBlue, 8);
    const std::vector<MergedPart> parts = {PartAt(box, {0, 0, 0}), PartAt(ball, {0, 0, 0})};
    const engine::MergedMeshData casters = engine::BuildMergedMesh(parts, OwnKeys(parts), true);
    // The ball inside the box is all that casts, and the box that casts nothing hides nothing of it.
    EXPECT_EQ(casters.mesh.vertexCount(), PlacedCorners(parts[1]).size());
    for (std::size_t v = 0; v < casters.mesh.vertexCount(); ++v) EXPECT_EQ(ColorOf(casters, v), kBlue);
    EXPECT_EQ(casters.partRadii.size(), parts.size());
}

TEST(MergedMesh, EachPartTakesTheCopyItsOwnSizeNeeds) {
    const MeshRenderer body = Shape(MeshShape::Sphere, glm::vec3(1.2f), kRed, 16);
    const MeshRenderer eye = Shape(MeshShape::Sphere, glm::vec3(0.12f), kBlue, 12);
    const MeshRenderer fin = Shape(MeshShape::Box, glm::vec3(0.3f), kBlue);
    const std::vector<MergedPart> parts = {PartAt(body, {0, 1, 0}), PartAt(eye, {0.2f, 1.4f, 0.5f}),
                                           PartAt(fin, {0, 1.6f, -0.4f})};
    const engine::MergedMeshData merged = engine::BuildMergedMesh(parts, OwnKeys(parts), false);
    const float fovY = glm::radians(60.0f);
    const float atOneMetre = engine::PixelsPerMetre(1.0f, fovY, 960);
    std::vector<MeshKey> keys;
    for (const float distance : {2.0f, 10.0f, 40.0f, 200.0f}) {
        SCOPED_TRACE(distance);
        for (const float scale : {1.0f, 2.0f}) {
            engine::DetailKeysOf(parts, merged.partRadii, scale, distance, atOneMetre, keys);
            ASSERT_EQ(keys.size(), parts.size());
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const float radius = merged.partRadii[i] * scale;
                EXPECT_EQ(keys[i],
                          engine::DetailKeyOf(parts[i].key, radius * atOneMetre / (distance - radius)));
            }
        }
    }
    // Far away the big body needs more of its segments than the small eye.
    engine::DetailKeysOf(parts, merged.partRadii, 1.0f, 40.0f, atOneMetre, keys);
    EXPECT_GT(keys[0].segments, keys[1].segments);
    engine::DetailKeysOf(parts, merged.partRadii, 1.0f, 1.5f, atOneMetre, keys);
    EXPECT_EQ(keys[0], parts[0].key) << "up close, its own";
    engine::ShadowDetailKeysOf(parts, merged.partRadii, 8.0f, keys);
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(keys[i], engine::ShadowDetailKeyOf(parts[i].key, merged.partRadii[i] * 8.0f));
}

TEST(MergedMesh, TakesOnlyPartsThatCanShareOneSolidInstance) {
    struct Case {
        const char* part;
        std::function<void(MeshRenderer&, glm::mat4&)> make;
        bool mergeable;
    };
    const std::vector<Case> cases = {
        {"a plain solid part", [](MeshRenderer&, glm::mat4&) {}, true},
        {"a see-through part", [](MeshRenderer& r, glm::mat4&) { r.color.a = 0.5f; }, false},
        {"a part that takes no shadows", [](MeshRenderer& r, glm::mat4&) { r.receiveShadows = false; },
         false},
        {"a part that casts none", [](MeshRenderer& r, glm::mat4&) { r.castShadows = false; }, true},
        {"a mirrored part",
         [](MeshRenderer&, glm::mat4& m) {
             m = glm::scale(m, {-1, 1, 1});
         },
         false},
        {"a terrain", [](MeshRenderer& r, glm::mat4&) { r.shape = MeshShape::Terrain; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        MeshRenderer r;
        glm::mat4 place(1.0f);
        c.make(r, place);
        EXPECT_EQ(engine::Mergeable(r, place), c.mergeable);
    }
}

TEST(MergedMesh, SignatureFollowsEveryPartsPlaceColourAndMesh) {
    MeshRenderer a = Shape(MeshShape::Sphere, glm::vec3(0.5f), kRed);
    const MeshRenderer b = Shape(MeshShape::Box, glm::vec3(0.5f), kBlue);
    const std::vector<MergedPart> base = {PartAt(a, {0, 0, 0}), PartAt(b, {1, 0, 0})};
    const std::uint64_t signature = engine::SignatureOf(base);
    EXPECT_EQ(engine::SignatureOf(base), signature);
    std::vector<MergedPart> moved = base;
    moved[1] = PartAt(b, {1, 0.01f, 0});
    EXPECT_NE(engine::SignatureOf(moved), signature);
    std::vector<MergedPart> recoloured = base;
    recoloured[0].color = kBlue;
    EXPECT_NE(engine::SignatureOf(recoloured), signature);
    a.segments = 8;
    std::vector<MergedPart> coarser = base;
    coarser[0] = PartAt(a, {0, 0, 0});
    EXPECT_NE(engine::SignatureOf(coarser), signature);
    std::vector<MergedPart> fewer(base.begin(), base.begin() + 1);
    EXPECT_NE(engine::SignatureOf(fewer), signature);
    // Copies of the same model differ by their parts' copies.
    std::vector<MeshKey> keys = OwnKeys(base);
    const std::uint64_t own = engine::CopySignature(signature, keys);
    keys[0].segments = 8;
    EXPECT_NE(engine::CopySignature(signature, keys), own);
}

}  // namespace
