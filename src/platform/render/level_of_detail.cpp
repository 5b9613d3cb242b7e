// The copy of a round shape its size on the screen needs.
#include "platform/render/level_of_detail.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

bool Round(MeshShape s) {
    return s == MeshShape::Sphere || s == MeshShape::Capsule || s == MeshShape::Cylinder ||
           s == MeshShape::Cone;
}

float OutlineError(float pixelRadius, int segments) {
    return pixelRadius * (1.0f - std::cos(kPi / static_cast<float>(segments)));
}

// A capsule strays from its outline across its girth: its caps and sides are round at its width,
// however long it is, while the radius given is of the ball about all of it.
float GirthRadius(const MeshKey& key, float radius) {
    if (key.shape != MeshShape::Capsule || key.proportion <= 64) return radius;
    return radius * 64.0f / static_cast<float>(key.proportion);
}

// The fewest segments, from `fewest` up in steps of `step`, whose outline about a circle of `radius`
// strays within `tolerance`; `most` (the shape's own) when none of them does.
int FewestSegments(float radius, float tolerance, int fewest, int step, int most) {
    int segments = fewest;
    while (segments < most && OutlineError(radius, segments) > tolerance) segments += step;
    return std::min(segments, most);
}

}  // namespace

MeshKey DetailKeyOf(const MeshKey& key, float pixelRadius) {
    if (!Round(key.shape) || key.flat || key.segments <= kFewestDetailSegments) return key;
    // A size that is no number, or below nothing, says nothing about the copy.
    if (!(pixelRadius >= 0.0f) || !std::isfinite(pixelRadius)) return key;
    MeshKey chosen = key;
    // In steps of four: an even ring count keeps the equator ring, where spheres and capsules are
    // widest, so a copy is as wide as the shape.
    const int segments = FewestSegments(GirthRadius(key, pixelRadius), kOutlineTolerance,
                                        kFewestDetailSegments, 4, key.segments);
    chosen.segments = segments;
    return chosen;
}

MeshKey ShadowDetailKeyOf(const MeshKey& key, float texelRadius) {
    MeshKey chosen = ShadowKeyOf(key);
    if (chosen.shape == MeshShape::Box) {
        chosen.flat = false;
        return chosen;
    }
    if (!Round(chosen.shape)) return chosen;
    chosen.flat = false;
    if (!(texelRadius >= 0.0f) || !std::isfinite(texelRadius)) return chosen;
    // In steps of two: an odd ring count misses the equator by no more than the segments miss the
    // round, so the outline stays within the tolerance either way.
    const int segments = FewestSegments(GirthRadius(key, texelRadius), kShadowOutlineTolerance,
                                        kFewestShadowSegments, 2, chosen.segments);
    chosen.segments = segments;
    return chosen;
}

float PixelsPerMetre(float distance, float fovY, int screenHeight) {
    const float half = std::tan(std::max(fovY, 1e-3f) * 0.5f);
    return static_cast<float>(screenHeight) * 0.5f / (std::max(distance, 1e-3f) * half);
}

}  // namespace engine
