// The procedural shapes: closed, wound outwards, of the size asked for, and shared between objects
// wherever only their size differs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/mesh_builder.h"

namespace {

using engine::MeshRenderer;
using engine::MeshShape;

constexpr float kPi = 3.14159265f;

MeshRenderer Shape(MeshShape shape, bool flat, glm::vec3 size = glm::vec3(1), int segments = 32) {
    MeshRenderer r;
    r.shape = shape;
    r.flatShading = flat;
    r.size = size;
    r.segments = segments;
    return r;
}

TEST(ProceduralMesh, EveryClosedShapeEnclosesItsVolumeWithTrianglesFacingOutwards) {
    struct Case {
        const char* name;
        MeshShape shape;
        glm::vec3 size;
        float volume;     // of the unit mesh before ShapeScale
        float tolerance;  // a polygon falls a little short of the round shape
    };
    const Case cases[] = {
        {"box", MeshShape::Box, {1, 1, 1}, 1.0f, 1e-5f},
        {"sphere", MeshShape::Sphere, {1, 1, 1}, kPi / 6.0f, 0.03f},
        {"cylinder", MeshShape::Cylinder, {1, 1, 1}, kPi / 4.0f, 0.02f},
        {"cone", MeshShape::Cone, {1, 1, 1}, kPi / 12.0f, 0.02f},
        // Diameter 1, height 2: a unit-long tube between two half spheres.
        {"capsule", MeshShape::Capsule, {1, 2, 1}, kPi / 4.0f + kPi / 6.0f, 0.03f},
    };
    for (const Case& c : cases) {
        for (bool flat : {false, true}) {
            const engine::MeshData m = engine::BuildMesh(Shape(c.shape, flat, c.size));
            ASSERT_FALSE(m.indices.empty()) << c.name;
            const float v = engine::EnclosedVolume(m);
            EXPECT_NEAR(v, c.volume, c.volume * c.tolerance) << c.name << (flat ? " flat" : " smooth");
            // Normals point away from the centre as well.
            for (std::size_t i = 0; i < m.vertexCount(); ++i) {
                ASSERT_GT(glm::dot(m.Normal(i), m.Position(i)), -1e-4f) << c.name << " vertex " << i;
            }
        }
    }
}

TEST(ProceduralMesh, FlatShadingGivesEachTriangleItsOwnFaceNormal) {
    const engine::MeshData m = engine::BuildMesh(Shape(MeshShape::Sphere, true, glm::vec3(1), 8));
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 n = m.Normal(m.indices[t]);
        EXPECT_EQ(n, m.Normal(m.indices[t + 1]));
        EXPECT_EQ(n, m.Normal(m.indices[t + 2]));
    }
    const engine::MeshData smooth = engine::BuildMesh(Shape(MeshShape::Sphere, false, glm::vec3(1), 8));
    EXPECT_LT(smooth.vertexCount(), m.vertexCount()) << "smooth corners are shared";
}

TEST(ProceduralMesh, ShapesThatDifferOnlyInSizeShareOneMesh) {
    const auto key = [](const MeshRenderer& r) { return engine::KeyOf(r); };
    EXPECT_EQ(key(Shape(MeshShape::Box, false, {1, 2, 3})), key(Shape(MeshShape::Box, true, {5, 1, 1})));
    EXPECT_EQ(key(Shape(MeshShape::Sphere, false, {1, 1, 1})),
              key(Shape(MeshShape::Sphere, false, {4, 2, 4})));
    EXPECT_NE(key(Shape(MeshShape::Sphere, false)), key(Shape(MeshShape::Sphere, true)));
    EXPECT_NE(key(Shape(MeshShape::Sphere, false, glm::vec3(1), 8)),
              key(Shape(MeshShape::Sphere, false, glm::vec3(1), 16)));
    // A capsule's caps stay round, so its proportions are its own.
    EXPECT_NE(key(Shape(MeshShape::Capsule, false, {1, 2, 1})),
              key(Shape(MeshShape::Capsule, false, {1, 3, 1})));
    EXPECT_EQ(key(Shape(MeshShape::Capsule, false, {1, 2, 1})),
              key(Shape(MeshShape::Capsule, false, {2, 4, 2})));
    // The unit mesh times ShapeScale is the size asked for.
    const MeshRenderer big = Shape(MeshShape::Box, false, {2, 3, 4});
    const engine::MeshData m = engine::BuildMesh(big);
    glm::vec3 hi(-1e9f);
    for (std::size_t i = 0; i < m.vertexCount(); ++i)
        hi = glm::max(hi, m.Position(i) * engine::ShapeScale(big));
    EXPECT_EQ(hi, glm::vec3(1.0f, 1.5f, 2.0f));
}

TEST(ProceduralMesh, ATerrainFollowsItsHeightGridAndANewHeightMakesANewMesh) {
    MeshRenderer r = Shape(MeshShape::Terrain, false);
    r.gridWidth = 3;
    r.gridDepth = 2;
    r.heights = {0, 1, 0, 0, 2, 0};
    const engine::MeshData m = engine::BuildMesh(r);
    ASSERT_EQ(m.vertexCount(), 6u);
    EXPECT_EQ(m.indices.size(), 2u * 2u * 3u);
    // Row by row along +z, spanning -0.5..0.5 of the unit grid.
    EXPECT_EQ(m.Position(1), glm::vec3(0.0f, 1.0f, -0.5f));
    EXPECT_EQ(m.Position(4), glm::vec3(0.0f, 2.0f, 0.5f));
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.Position(m.indices[t]);
        const glm::vec3 n = glm::cross(m.Position(m.indices[t + 1]) - a, m.Position(m.indices[t + 2]) - a);
        EXPECT_GT(n.y, 0.0f) << "triangle " << t / 3 << " faces down";
    }
    const engine::MeshKey before = engine::KeyOf(r);
    r.heights[4] = 2.5f;
    EXPECT_NE(engine::KeyOf(r), before);
    // A grid without enough heights draws nothing rather than reading past them.
    r.heights.resize(4);
    EXPECT_TRUE(engine::BuildMesh(r).indices.empty());
}

}  // namespace

namespace {

// What casts a shadow is drawn with half a round shape's segments, down to eight, and with shared
// corners; the coarse shape is the same shape, closed and of the same size.
TEST(ProceduralMesh, AShadowIsCastByACoarserCopyOfARoundShapeOnly) {
    struct Case {
        const char* name;
        MeshRenderer renderer;
        int shadowSegments;  // 0: the shape's own mesh casts
    };
    const Case cases[] = {
        {"a 32-segment sphere", Shape(MeshShape::Sphere, true, glm::vec3(1), 32), 16},
        {"a 12-segment capsule", Shape(MeshShape::Capsule, false, {1, 2, 1}, 12), 8},
        {"a 16-segment cylinder", Shape(MeshShape::Cylinder, true, glm::vec3(1), 16), 8},
        {"an 8-segment cone", Shape(MeshShape::Cone, true, glm::vec3(1), 8), 0},
        {"a box", Shape(MeshShape::Box, true), 0},
        {"a plane", Shape(MeshShape::Plane, true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::MeshKey own = engine::KeyOf(c.renderer);
        const engine::MeshKey shadow = engine::ShadowKeyOf(own);
        if (c.shadowSegments == 0) {
            EXPECT_EQ(shadow, own);
            continue;
        }
        EXPECT_EQ(shadow.segments, c.shadowSegments);
        EXPECT_FALSE(shadow.flat);
        EXPECT_EQ(shadow.shape, own.shape);
        const engine::MeshData fine = engine::BuildMesh(c.renderer);
        const engine::MeshData coarse = engine::BuildMesh(c.renderer, shadow);
        EXPECT_LT(coarse.vertexCount(), fine.vertexCount());
        EXPECT_NEAR(coarse.boundingRadius, fine.boundingRadius, 0.02f);
        EXPECT_GT(engine::EnclosedVolume(coarse), 0.9f * engine::EnclosedVolume(fine));
    }
}

}  // namespace
