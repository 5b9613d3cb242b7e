// Round shapes small on the screen are drawn from a copy with fewer segments. A polygon of n corners
// about a circle of r pixels strays from it by r (1 - cos(pi / n)) at most; a copy is used only while
// that stays under kOutlineTolerance pixels, so the outline looks the same at the sizes it is used at.
// Faceted shapes keep their facets: fewer would show.
//
// The shadow map shows outlines only, at its own texels: a caster is drawn into it from the coarsest
// copy whose outline stays within kShadowOutlineTolerance texels, with shared corners (only depth is
// drawn, and faceted or not the depth is the same).
#pragma once

#include "platform/render/mesh_builder.h"

namespace engine {

// How far, in pixels, a coarser copy's outline may stray from the shape's own.
constexpr float kOutlineTolerance = 0.5f;
// The coarsest copy: four rings keep the equator, where spheres and capsules are widest.
constexpr int kFewestDetailSegments = 8;

// The copy of `key` to draw at `pixelRadius` (the shape's bounding radius on the screen, in pixels; a
// capsule's outline is measured across its girth): the coarsest whose outline stays within the
// tolerance, in steps of four segments from kFewestDetailSegments up; `key` itself for shapes
// without segments, faceted ones, and up close.
MeshKey DetailKeyOf(const MeshKey& key, float pixelRadius);

// How far, in shadow-map texels, a caster's outline may stray from the shape's own.
constexpr float kShadowOutlineTolerance = 0.5f;
// The coarsest copy a round shape casts from.
constexpr int kFewestShadowSegments = 4;

// The copy of `key` to draw into the shadow map at `texelRadius` (the caster's bounding radius in
// shadow-map texels): never finer than ShadowKeyOf's, coarser still in steps of two segments while
// the outline stays within the tolerance, down to kFewestShadowSegments, and always with shared
// corners; a box casts from one
// of eight shared corners. A size that is no number keeps ShadowKeyOf's segments.
MeshKey ShadowDetailKeyOf(const MeshKey& key, float texelRadius);

// Pixels per metre at `distance` in front of a camera with vertical field of view `fovY` (radians)
// over `screenHeight` pixels.
float PixelsPerMetre(float distance, float fovY, int screenHeight);

}  // namespace engine
