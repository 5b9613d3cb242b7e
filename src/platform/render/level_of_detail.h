// Round shapes small on the screen are drawn from a copy with fewer segments. A polygon of n corners
// about a circle of r pixels strays from it by r (1 - cos(pi / n)) at most; a copy is used only while
// that stays under kOutlineTolerance pixels, so the outline looks the same at the sizes it is used at.
// Faceted shapes keep their facets: fewer would show.
#pragma once

#include "platform/render/mesh_builder.h"

namespace engine {

// How far, in pixels, a coarser copy's outline may stray from the shape's own.
constexpr float kOutlineTolerance = 0.5f;
// The coarsest copy: four rings keep the equator, where spheres and capsules are widest.
constexpr int kFewestDetailSegments = 8;

// The copy of `key` to draw at `pixelRadius` (the shape's bounding radius on the screen, in pixels):
// the coarsest whose outline stays within the tolerance, from halving the segments down to
// kFewestDetailSegments; `key` itself for shapes without segments, faceted ones, and up close.
MeshKey DetailKeyOf(const MeshKey& key, float pixelRadius);

// Pixels per metre at `distance` in front of a camera with vertical field of view `fovY` (radians)
// over `screenHeight` pixels.
float PixelsPerMetre(float distance, float fovY, int screenHeight);

}  // namespace engine
