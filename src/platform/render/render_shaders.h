// The renderer's shader programs, as source text without the version line (the renderer puts the one
// for OpenGL ES 3.0 or desktop 3.3 in front).
#pragma once

namespace engine::shaders {

// Lit meshes, one instance per object: model matrix, colour, receives-shadows flag. The fragment
// shader is built three ways: with SOFT_SHADOWS (four filtered taps), plain (one), or NO_SHADOWS.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, for the sun's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky behind everything: a gradient from the horizon up, with a glow about the sun.
extern const char* const kFullScreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Interface quads: plain, built-in shapes, pictures and distance-field glyphs.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// Particles: camera-facing quads, one instance per particle (centre and size, colour, velocity and
// look, spin), shaped in the fragment shader.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Post-processing: the half-size pass (ambient occlusion and the bloom's bright part), its spread
// and blur, then the composite at the screen's size. The bright part and the blur by themselves
// make the depth of field's blurred copy.
extern const char* const kPostHalfFragment;
extern const char* const kPostSpreadFragment;
extern const char* const kBrightFragment;
extern const char* const kScaledCopyFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;

}  // namespace engine::shaders
