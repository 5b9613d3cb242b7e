// Round shapes small on the screen are drawn from a coarser copy: which copy each size gets, and
// that the copy keeps the shape's outline.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/level_of_detail.h"

namespace {

using engine::MeshKey;
using engine::MeshShape;

constexpr float kPi = 3.14159265f;

MeshKey Key(MeshShape shape, int segments, bool flat = false) {
    MeshKey k;
    k.shape = shape;
    k.segments = segments;
    k.flat = flat;
    if (shape == MeshShape::Capsule) k.proportion = 128;
    return k;
}

TEST(LevelOfDetail, EachShapeAndSizeGetsTheCoarsestCopyWhoseOutlineStaysWithinHalfAPixel) {
    struct Case {
        const char* name;
        MeshKey key;
        float pixelRadius;
        int segments;  // of the copy chosen
    };
    const Case cases[] = {
        {"a far sphere of twelve", Key(MeshShape::Sphere, 12), 3.0f, 8},
        {"a near sphere of twelve", Key(MeshShape::Sphere, 12), 20.0f, 12},
        // Eight corners stray 0.076 of the radius: 6.5 px is the largest radius they serve.
        {"just within the tolerance", Key(MeshShape::Sphere, 16), 6.5f, 8},
        {"just past it", Key(MeshShape::Sphere, 16), 6.7f, 16},
        {"thirty-two halved twice", Key(MeshShape::Sphere, 32), 3.0f, 8},
        {"thirty-two halved once", Key(MeshShape::Sphere, 32), 10.0f, 16},
        {"a far capsule", Key(MeshShape::Capsule, 12), 2.0f, 8},
        {"a far cylinder", Key(MeshShape::Cylinder, 16), 2.0f, 8},
        {"a far cone", Key(MeshShape::Cone, 12), 2.0f, 8},
        {"eight is the fewest", Key(MeshShape::Sphere, 8), 0.5f, 8},
        {"fewer than eight stay", Key(MeshShape::Sphere, 6), 0.5f, 6},
        {"faceted keeps its facets", Key(MeshShape::Sphere, 12, true), 1.0f, 12},
        {"a size that is no number", Key(MeshShape::Sphere, 12), std::nanf(""), 12},
        {"a size below nothing", Key(MeshShape::Sphere, 12), -5.0f, 12},
    };
    for (const Case& c : cases) {
        const MeshKey chosen = engine::DetailKeyOf(c.key, c.pixelRadius);
        EXPECT_EQ(chosen.segments, c.segments) << c.name;
        // Only the segments change: the proportion and the shading stay the shape's own.
        MeshKey same = chosen;
        same.segments = c.key.segments;
        EXPECT_EQ(same, c.key) << c.name;
    }
}

TEST(LevelOfDetail, ShapesWithoutSegmentsAreAlwaysDrawnFromTheirOwnMesh) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Plane, MeshShape::Terrain}) {
        MeshKey k;
        k.shape = shape;
        k.data = 42;
        EXPECT_EQ(engine::DetailKeyOf(k, 0.1f), k) << static_cast<int>(shape);
    }
}

TEST(LevelOfDetail, AtEverySizeTheChosenCopyStraysUnderTheToleranceAndKeepsTheShapesWidth) {
    for (MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule}) {
        for (int segments : {12, 16, 24, 32}) {
            for (float r = 0.25f; r < 80.0f; r *= 1.3f) {
                const MeshKey key = Key(shape, segments);
                const MeshKey chosen = engine::DetailKeyOf(key, r);
                if (chosen.segments == segments) continue;
                const float error = r * (1.0f - std::cos(kPi / static_cast<float>(chosen.segments)));
                EXPECT_LE(error, engine::kOutlineTolerance) << segments << " segments at " << r << " px";
                // The copy is as wide as the shape: its equator ring is kept.
                engine::MeshRenderer renderer;
                renderer.shape = shape;
                renderer.size = shape == MeshShape::Capsule ? glm::vec3(1, 2, 1) : glm::vec3(1);
                const engine::MeshData mesh = engine::BuildMesh(renderer, chosen);
                float widest = 0.0f;
                for (std::size_t i = 0; i < mesh.vertexCount(); ++i)
                    widest = std::max(widest, std::abs(mesh.Position(i).z));
                EXPECT_NEAR(widest, 0.5f, 1e-4f) << chosen.segments << " segments";
            }
        }
    }
}

TEST(LevelOfDetail, AMetreCoversFewerPixelsFartherAwayAndOnASmallerScreen) {
    const float fov = 60.0f * kPi / 180.0f;
    // tan(30 degrees) is 0.577: one metre at one metre spans 480 / 0.577 pixels of a 960 high view.
    EXPECT_NEAR(engine::PixelsPerMetre(1.0f, fov, 960), 831.4f, 0.5f);
    EXPECT_NEAR(engine::PixelsPerMetre(10.0f, fov, 960), 83.14f, 0.05f);
    EXPECT_NEAR(engine::PixelsPerMetre(10.0f, fov, 480), 41.57f, 0.05f);
}

}  // namespace
