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

}  // namespace

MeshKey DetailKeyOf(const MeshKey& key, float pixelRadius) {
    if (!Round(key.shape) || key.flat || key.segments <= kFewestDetailSegments) return key;
    // A size that is no number, or below nothing, says nothing about the copy.
    if (!(pixelRadius >= 0.0f) || !std::isfinite(pixelRadius)) return key;
    MeshKey chosen = key;
    int segments = key.segments;
    while (segments > kFewestDetailSegments) {
        // Halved, down to the fewest; even ring counts keep the equator ring.
        const int coarser = std::max(kFewestDetailSegments, segments / 2 / 4 * 4);
        if (OutlineError(pixelRadius, coarser) > kOutlineTolerance) break;
        segments = coarser;
    }
    chosen.segments = segments;
    return chosen;
}

float PixelsPerMetre(float distance, float fovY, int screenHeight) {
    const float half = std::tan(std::max(fovY, 1e-3f) * 0.5f);
    return static_cast<float>(screenHeight) * 0.5f / (std::max(distance, 1e-3f) * half);
}

}  // namespace engine
