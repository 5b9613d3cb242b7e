/*
 * Holds the GLSL sources of the renderer as plain strings. The scene is drawn with the lit, sky
 * and particle shaders, the lit one reading the shadow map the depth pair fills; the post shaders
 * then derive occlusion and bloom from the scene's colour and depth, and the composite puts them
 * over the picture. No string has a #version line, so that and the variant names tested by #ifdef
 * must be put in front before compiling. A vertex shader's outputs reach its fragment shader by
 * name and type, so both sides change together, as do the uniform names the calling code sets.
 */
#include "platform/render/render_shaders.h"

namespace engine::shaders {

// Colours are authored as seen on screen; lighting squares them into (roughly) linear light and
// takes the square root at the end, which gives the soft falloff of a painted look for little cost.

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
// A merged model's part colour on its corners; (1, 1, 1, 1) for every other mesh.
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to shadow-map texture coordinates and depth
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;  // map coordinates and depth; w: 1 where the object receives shadows
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Inverse-transpose of a rotation-and-scale matrix without inverting: divide by scale squared.
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vec4 color = aColor * aTint;
    vColor = vec4(color.rgb * color.rgb, color.a);
    vShadow = vec4((uShadowMatrix * world).xyz, aParams.x);
    gl_Position = uViewProj * world;
}
)";

// Vertex colours arrive already squared, and the square root comes before the fog, whose colour is
// therefore mixed in as seen on screen. Shadow dims the sun's diffuse and sheen but never the
// ambient. The depth bias grows from one step facing the light to three at a grazing angle, where
// a texel spans more depth. Soft shadows, traced: at 10.75 texels across, t is 9.75, so first is 9
// and f is 0.75; texels 9, 10 and 11 weigh 0.25, 1 and 0.75. Each axis sums to 2, hence the factor
// 0.25 for both.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
uniform vec3 uCameraPos;
uniform vec2 uShadowRange;  // shadows fade out from x to y metres from the camera; y = 0: no shadows
uniform vec3 uFog;          // start, end, on
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;  // one texel of the map, depth bias per texel
uniform float uShadowSize;  // texels across the map
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 fragColor;

float Visible(float ndl, float weight) {
    vec3 p = vShadow.xyz;
    p.z -= uShadowTexel.y * (1.0 + 2.0 * (1.0 - clamp(ndl, 0.0, 1.0)));
    // One filtered tap (the hardware compares four texels); soft shadows smooth the edge over about
    // two texels, as four filtered taps half a texel apart would. Those four add up to the 3 x 3
    // texels about the pixel weighted by (1 - f, 1, f) / 2 across and up: nine plain compares (the
    // map is read unfiltered then) cost a software renderer less than four filtered ones.
#ifdef SOFT_SHADOWS
    vec2 t = p.xy * uShadowSize - 1.0;
    vec2 first = floor(t);
    vec2 f = t - first;
    vec3 c = vec3((first + 1.5) / uShadowSize, p.z);
    vec3 across = vec3(1.0 - f.x, 1.0, f.x);
    vec3 row0 = vec3(textureOffset(uShadowMap, c, ivec2(-1, -1)), textureOffset(uShadowMap, c, ivec2(0, -1)),
                     textureOffset(uShadowMap, c, ivec2(1, -1)));
    vec3 row1 = vec3(textureOffset(uShadowMap, c, ivec2(-1, 0)), texture(uShadowMap, c),
                     textureOffset(uShadowMap, c, ivec2(1, 0)));
    vec3 row2 = vec3(textureOffset(uShadowMap, c, ivec2(-1, 1)), textureOffset(uShadowMap, c, ivec2(0, 1)),
                     textureOffset(uShadowMap, c, ivec2(1, 1)));
    float lit = 0.25 * dot(vec3(dot(row0, across), dot(row1, across), dot(row2, across)),
                           vec3(1.0 - f.y, 1.0, f.y));
#else
    float lit = texture(uShadowMap, p);
#endif
    return mix(1.0, lit, weight);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, uToLight);
    float diffuse = clamp(ndl * 0.9 + 0.1, 0.0, 1.0);
    // Per pixel: a big ground triangle's corners lie far outside the fog and shadow distances.
    float d = distance(vWorld, uCameraPos);
    float weight = vShadow.w * (1.0 - clamp((d - uShadowRange.x) / max(uShadowRange.y - uShadowRange.x, 0.001), 0.0, 1.0));
    float fog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    float shade = 1.0;
#ifndef NO_SHADOWS
    if (weight > 0.002 && ndl > -0.1) shade = 1.0 - uShadowStrength * (1.0 - Visible(ndl, weight));
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCameraPos - vWorld);
    float nh = max(dot(n, normalize(v + uToLight)), 0.0);
    float nh4 = nh * nh * nh * nh;
    float spec = nh4 * nh4 * nh4 * nh4 * 0.12 * step(0.0, ndl);  // a power of 16: a soft sheen
    float edge = 1.0 - max(dot(n, v), 0.0);
    vec3 lit = vColor.rgb * (ambient + uLightColor * (diffuse * shade)) + uLightColor * (spec * shade) +
               ambient * (edge * edge * edge * 0.10);
    fragColor = vec4(mix(sqrt(max(lit, vec3(0.0))), uFogColor, fog), vColor.a);
}
)";

// Draws the casters as the light sees them. The attribute locations are those of kLitVertex, with
// the normal, colour, parameters and tint left out, so the same buffers can feed both; a location
// moved there has to move here. The corner must also be placed in the world the same way as there,
// or shadows would come loose from their objects. uLightViewProj ends in clip space, whereas the
// lit shader's uShadowMatrix ends in texture coordinates, so the two matrices describe the same
// light view but are not interchangeable. The brackets keep the work to two matrix-by-vector
// products instead of multiplying two matrices for each corner.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

// The depth that matters is written by the rasteriser from gl_Position, so the colour is a
// constant that carries no information. There is no discard and no look at the object's colour or
// alpha: whatever covers a texel casts a full shadow there, however transparent it is drawn by the
// lit shader. A caster with holes or faded parts would need its alpha passed through kDepthVertex,
// which does not read the colour attributes, and a test here. Leaving gl_FragDepth alone also lets
// the depth test run before this shader.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle larger than the screen covers it without the diagonal seam of two, along which
// pixels would be shaded twice. Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which
// gives vUv (0, 0), (2, 0) and (0, 2); clipping leaves exactly the 0 to 1 part, with the screen's
// centre at (0.5, 0.5). The draw needs three vertices starting at 0 and no attributes, as
// everything comes from gl_VertexID. With w at 1, uClipDepth is the final normalised depth, so it
// decides how the triangle fares in a depth test.
const char* const kFullScreenVertex = R"(
out vec2 vUv;
uniform float uClipDepth;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, uClipDepth, 1.0);
}
)";

// The sky's ray through each pixel is worked out at the corners: the far point's homogeneous
// position is linear across the screen and its w the same everywhere (1 / far), so the way from the
// camera to it, scaled by w, interpolates exactly and only its length is left to each pixel.
const char* const kSkyVertex = R"(
uniform float uClipDepth;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz - uCameraPos * far.w;
    gl_Position = vec4(p, uClipDepth, 1.0);
}
)";

// The interpolated direction has no unit length, so it is normalised for each pixel. Everything
// below the horizon takes the plain horizon colour, and the zenith colour is reached at a height
// of 0.65. The sun adds a wide glow, the 6th power of the cosine, and a tight one, the 64th, built
// by squaring. On the sun they add 0.35 of its colour; 10 degrees off, about 0.09 each; at 30
// degrees the tight one is gone. The cosine is cut at 0 first because even powers would otherwise
// paint a second sun on the opposite side.
const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, pow(smoothstep(0.0, 0.65, up), 0.7));
    // Whole powers as products: a software renderer's pow is a logarithm and an exponential.
    float s = max(dot(dir, uToSun), 0.0);
    float s2 = s * s;
    float s8 = s2 * s2;
    s8 *= s8;
    float s64 = s8 * s8;
    s64 *= s64;
    s64 *= s64;
    sky += uSunColor * (s2 * s2 * s2 * 0.10 + s64 * 0.25);
    fragColor = vec4(sky, 1.0);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
flat out int vShape;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vShape = int(aShape + 0.5);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Built with the SHAPE_ names of the shapes its batch holds (ui_shader_variants.h); each shape's
// code is left out when none of its quads are drawn, as every branch costs a software renderer.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
flat in int vShape;
uniform sampler2D uPicture;
uniform sampler2D uFont;
out vec4 fragColor;

#ifdef SHAPE_ROUNDED
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#endif
#ifdef SHAPE_STAR
float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
#endif
void main() {
    vec4 c = vColor;
#ifdef SHAPE_OUTLINE
    float radius = min(vHalf.x, vHalf.y);
    vec2 round = vLocal / max(vHalf, vec2(1e-4)) * radius;  // the rectangle squeezed to a square
    float d = -1.0;
#endif
#ifdef SHAPE_ROUNDED
    if (vShape == 1) d = RoundBox(vLocal, vHalf, min(radius * 0.5, 26.0));
#endif
#ifdef SHAPE_CIRCLE
    if (vShape == 2) d = length(round) - radius;
#endif
#ifdef SHAPE_RING
    if (vShape == 3) {
        float t = radius * 0.14;
        d = abs(length(round) - (radius - t)) - t;
    }
#endif
#ifdef SHAPE_STAR
    if (vShape == 4) d = Star(round * vec2(1.0, 1.05) + vec2(0.0, radius * 0.05), radius, 0.45);
#endif
#ifdef SHAPE_GRADIENT
    if (vShape == 5) c.rgb *= mix(0.72, 1.12, clamp(vLocal.y / max(vHalf.y, 1e-4) * 0.5 + 0.5, 0.0, 1.0));
#endif
#ifdef SHAPE_PICTURE
    if (vShape == 6) c *= texture(uPicture, vUv);
#endif
#ifdef SHAPE_GLYPH
    if (vShape == 7) {
        float dist = texture(uFont, vUv).r;
        float w = max(fwidth(dist) * 0.7, 1e-3);
        c.a *= smoothstep(0.5 - w, 0.5 + w, dist);
    }
#endif
#ifdef SHAPE_OUTLINE
    // Inside every other shape d stays -1 and its rate of change 0: the factor is 1.
    float w = max(fwidth(d), 1e-4);
    c.a *= clamp(0.5 - d / w, 0.0, 1.0);
#endif
    if (c.a < 0.003) discard;
    fragColor = c;
}
)";

// The half-size pass: ambient occlusion and the bright part of the scene for the bloom in one
// draw, so the raster threads see one big job instead of a row of small ones.
// Out: rgb the bright part (black with no bloom), a the occlusion (1 with none).
// With SCENE_SAMPLES it reads the multisampled scene as it is: the depth of its first sample, as a
// resolve keeps it, and for the bloom's colour one sample of each of the four texels it covers (the
// blur that follows smooths far more than the other samples would add).
const char* const kPostHalfFragment = R"(
in vec2 vUv;
#ifdef SCENE_SAMPLES
uniform sampler2DMS uDepthSamples;
uniform sampler2DMS uSceneSamples;
float Depth(vec2 uv) {
    ivec2 size = textureSize(uDepthSamples);
    return texelFetch(uDepthSamples, clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1), 0).r;
}
#else
uniform sampler2D uDepth;
uniform sampler2D uScene;
float Depth(vec2 uv) { return texture(uDepth, uv).r; }
#endif
uniform vec2 uClip;       // near, far
uniform vec2 uTexel;      // one texel of the depth texture
uniform vec2 uTan;        // tangents of the half field of view, across and up
uniform float uProjScale; // pixels per metre at one metre
uniform float uThreshold;
out vec4 fragColor;
vec3 ViewPosition(vec2 uv) {
    // At the centre of the depth texel it reads, or position and depth disagree by part of a texel
    // and flat ground shows stripes.
    uv = (floor(uv / uTexel) + 0.5) * uTexel;
    float d = Depth(uv) * 2.0 - 1.0;
    float z = 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - d * (uClip.y - uClip.x));
    return vec3((uv * 2.0 - 1.0) * uTan * z, z);
}
float Occlusion() {
    if (Depth(vUv) >= 1.0) return 1.0;
    vec3 p = ViewPosition(vUv);
    // The surface's facing from its neighbours; only what rises above that plane occludes, so
    // open ground stays clear however it slopes away from the camera.
    vec3 n = normalize(cross(ViewPosition(vUv + vec2(uTexel.x, 0.0)) - p, ViewPosition(vUv + vec2(0.0, uTexel.y)) - p));
    if (dot(n, p) > 0.0) n = -n;
    float worldRadius = 0.7;
    float radius = clamp(worldRadius * uProjScale / p.z, 2.0, 48.0);
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float occlusion = 0.0;
    // The samples turn by the golden angle, 2.39996 radians, one after the other: one rotation
    // per sample instead of a sine and a cosine.
    vec2 dir = vec2(cos(noise * 2.39996), sin(noise * 2.39996));
    const mat2 kTurn = mat2(-0.7373667, 0.6754927, -0.6754927, -0.7373667);
    for (int i = 0; i < 8; ++i) {
        float r = radius * (float(i) + 0.5) / 8.0;
        vec3 s = ViewPosition(vUv + dir * r * uTexel);
        dir = kTurn * dir;
        vec3 v = s - p;
        float len = length(v);
        float rises = max(dot(v, n) / max(len, 1e-4) - 0.2, 0.0);
        occlusion += rises * (1.0 - smoothstep(worldRadius, worldRadius * 2.0, len));
    }
    // Far away it fades: the corners it would find there are smaller than a pixel.
    float strength = 2.2 * (1.0 - smoothstep(30.0, 70.0, p.z));
    return clamp(1.0 - occlusion / 8.0 * strength, 0.0, 1.0);
}
void main() {
    vec3 bright = vec3(0.0);
#ifdef BLOOM
#ifdef SCENE_SAMPLES
    ivec2 q = ivec2(gl_FragCoord.xy) * 2;
    ivec2 last = textureSize(uSceneSamples) - 1;
    vec3 c = 0.25 * (texelFetch(uSceneSamples, min(q, last), 0).rgb +
                     texelFetch(uSceneSamples, min(q + ivec2(1, 0), last), 1 % SCENE_SAMPLES).rgb +
                     texelFetch(uSceneSamples, min(q + ivec2(0, 1), last), 2 % SCENE_SAMPLES).rgb +
                     texelFetch(uSceneSamples, min(q + ivec2(1, 1), last), 3 % SCENE_SAMPLES).rgb);
#else
    // Between four scene texels: one filtered fetch is their average.
    vec3 c = texture(uScene, vUv).rgb;
#endif
    float keep = clamp((max(max(c.r, c.g), c.b) - uThreshold) / max(1.0 - uThreshold, 0.001), 0.0, 1.0);
    bright = c * keep;
#endif
#ifdef OCCLUSION
    fragColor = vec4(bright, Occlusion());
#else
    fragColor = vec4(bright, 1.0);
#endif
}
)";

// One direction of the bloom's blur over the half-size picture (rgb), and, in the first direction,
// the occlusion (a) spread over a 3 x 3 of its texels: its samples are turned differently at every
// texel, and the spread averages the turns away so no dots are left. Texels much nearer or farther
// than the middle one count little, so the shade of a post does not bleed as a halo onto the ground
// behind it.
const char* const kPostSpreadFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
#ifdef SCENE_SAMPLES
// The multisampled depth's first sample, as a resolve keeps it.
uniform sampler2DMS uDepthSamples;
float Depth(vec2 uv) {
    ivec2 size = textureSize(uDepthSamples);
    return texelFetch(uDepthSamples, clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1), 0).r;
}
#else
uniform sampler2D uDepth;
float Depth(vec2 uv) { return texture(uDepth, uv).r; }
#endif
uniform vec2 uClip;
uniform vec2 uTexel;      // one texel of the half-size picture
uniform vec2 uStep;       // the blur's direction, one texel long
out vec4 fragColor;
void main() {
    vec3 c = vec3(0.0);
#ifdef BLUR
    {
        // A Gaussian of 4.8 texels' deviation (as wide as two rounds of the old quarter-size blur),
        // 25 taps in 13 fetches that use the filtering between texel pairs.
        c = texture(uSource, vUv).rgb * 0.0839;
        const float kOffsets[6] = float[6](1.4837, 3.4621, 5.4406, 7.4193, 9.3984, 11.3777);
        const float kWeights[6] = float[6](0.1590, 0.1283, 0.0872, 0.0499, 0.0240, 0.0098);
        for (int i = 0; i < 6; ++i) {
            c += texture(uSource, vUv + uStep * kOffsets[i]).rgb * kWeights[i];
            c += texture(uSource, vUv - uStep * kOffsets[i]).rgb * kWeights[i];
        }
    }
#endif
#ifdef SPREAD
    float occlusion;
    {
        // A texel's weight is 1 / (1 + 40 |z - zc| / zc) in view depths; with the depth buffer's
        // d and D = f + n - (2d - 1)(f - n) (view depth 2nf / D) that is D / (D + 80 (f - n) |d - dc|),
        // one division a texel instead of three.
        float dc = Depth(vUv);
        float nearFar = uClip.y + uClip.x, span = uClip.y - uClip.x;
        ivec2 centre = ivec2(gl_FragCoord.xy);
        ivec2 last = textureSize(uSource, 0) - 1;
        float sum = 0.0, weight = 0.0;
        for (int j = -1; j <= 1; ++j) {
            for (int i = -1; i <= 1; ++i) {
                vec2 uv = vUv + vec2(float(i), float(j)) * uTexel;
                float d = Depth(uv);
                float D = nearFar - (2.0 * d - 1.0) * span;
                float w = D / (D + 80.0 * span * abs(d - dc));
                // The occlusion is read at texel centres: unfiltered, clamped to the edge as the
                // filtered read was.
                sum += texelFetch(uSource, clamp(centre + ivec2(i, j), ivec2(0), last), 0).a * w;
                weight += w;
            }
        }
        occlusion = sum / weight;
    }
#else
    float occlusion = texture(uSource, vUv).a;
#endif
    fragColor = vec4(c, occlusion);
}
)";

// Averages four taps around the pixel before testing the brightness, so a lone bright texel is
// softened instead of flickering in and out of the bloom as it moves: one white among three black
// gives 0.25. Brightness is the strongest channel, so a pure blue counts as much as a white. The
// whole colour is scaled by one factor, which keeps its hue, and rises smoothly from the
// threshold: at 0.8, a brightness of 0.9 keeps half and 1.0 keeps all. The floor of 0.001 avoids a
// division by zero at a threshold of 1. kPostHalfFragment uses the same formula.
const char* const kBrightFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
    vec3 c = 0.25 * (texture(uSource, vUv + vec2(-uTexel.x, -uTexel.y)).rgb +
                     texture(uSource, vUv + vec2(uTexel.x, -uTexel.y)).rgb +
                     texture(uSource, vUv + vec2(-uTexel.x, uTexel.y)).rgb +
                     texture(uSource, vUv + vec2(uTexel.x, uTexel.y)).rgb);
    float bright = max(max(c.r, c.g), c.b);
    float keep = clamp((bright - uThreshold) / max(1.0 - uThreshold, 0.001), 0.0, 1.0);
    fragColor = vec4(c * keep, 1.0);
}
)";

// The 3D picture drawn at a lower render scale, stretched onto the screen with the filtering between
// texels.
const char* const kScaledCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = texture(uSource, vUv);
}
)";

// Blurs along one direction, so a round blur takes two draws, with uStep one source texel across
// in one and one up in the other. Each outer fetch sits between two texels and lets the filter
// weigh them: at 1.3846 it takes 0.6154 of texel 1 and 0.3846 of texel 2, which times 0.3162 gives
// their weights 0.1946 and 0.1216. This needs linear filtering on the source and a step of exactly
// one texel. The weights, the outer ones counted twice, add up to 1, so the blur neither brightens
// nor darkens; change one and the others must follow.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    // Nine taps of a Gaussian in five fetches, using the filtering between texels.
    vec3 c = texture(uSource, vUv).rgb * 0.2270270270;
    c += texture(uSource, vUv + uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv - uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv + uStep * 3.2307692308).rgb * 0.0702702703;
    c += texture(uSource, vUv - uStep * 3.2307692308).rgb * 0.0702702703;
    fragColor = vec4(c, 1.0);
}
)";

// With SCENE_SAMPLES the scene is the multisampled picture itself, resolved here as a blit would:
// the average of its samples.
const char* const kCompositeFragment = R"(
in vec2 vUv;
#ifdef SCENE_SAMPLES
uniform sampler2DMS uSceneSamples;
#endif
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform sampler2D uHalf;
uniform sampler2D uBlurred;
uniform sampler2D uHistory;
uniform vec2 uClip;
uniform float uAspect;
uniform vec2 uVignette;   // intensity, smoothness
uniform float uBloomIntensity;
out vec4 fragColor;
float Linear(float d) { return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - (d * 2.0 - 1.0) * (uClip.y - uClip.x)); }
void main() {
#if defined(SCENE_SAMPLES)
    vec3 c = vec3(0.0);
    for (int i = 0; i < SCENE_SAMPLES; ++i) c += texelFetch(uSceneSamples, ivec2(gl_FragCoord.xy), i).rgb;
    c *= 1.0 / float(SCENE_SAMPLES);
#elif defined(CHROMATIC)
    vec2 off = (vUv - 0.5) * 0.008;
    vec3 c = vec3(texture(uScene, vUv + off).r, texture(uScene, vUv).g, texture(uScene, vUv - off).b);
#else
    vec3 c = texture(uScene, vUv).rgb;
#endif
#ifdef DEPTH_OF_FIELD
    {
        float focus = Linear(texture(uDepth, vec2(0.5)).r);
        float z = Linear(texture(uDepth, vUv).r);
        float coc = smoothstep(0.1, 0.6, abs(z - focus) / max(focus, 0.001));
        c = mix(c, texture(uBlurred, vUv).rgb, coc);
    }
#endif
#ifdef HALF_SIZE
    // The half-size pass: the blurred bloom in rgb, the spread occlusion in a.
    {
        vec4 halfSize = texture(uHalf, vUv);
        c = c * halfSize.a + halfSize.rgb * (uBloomIntensity * 0.6);
    }
#endif
#ifdef VIGNETTE
    {
        vec2 p = (vUv - 0.5) * vec2(min(uAspect, 1.0), min(1.0 / uAspect, 1.0)) * 2.0;
        float r = length(p) / 1.4142;
        float inner = mix(0.7, 0.0, clamp(uVignette.y, 0.0, 1.0));
        c *= 1.0 - uVignette.x * smoothstep(inner, 1.05, r);
    }
#endif
#ifdef HISTORY
    c = mix(c, texture(uHistory, vUv).rgb, 0.45);
#endif
    fragColor = vec4(c, 1.0);
}
)";

// Builds each particle's quad from gl_VertexID, so all six corners need the same attribute values.
// ParticleSystem keeps positions and velocities in local space; they must be turned into world
// space before they get here. The camera axes are taken to be unit length, as the spark removes
// the part of its velocity along the view. A spark of size 0.2 at 4 metres a second is 0.03 wide
// and 0.2 long to each side of its centre; past 12 it grows no more. Flying straight at the
// camera, it keeps the camera's axes instead of dividing by zero. Sparks ignore the spin.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;    // world centre, size in metres
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aVelocityLook;  // world velocity, look (0 dot, 1 spark, 2 cross, 3 ring, 4 leaf)
layout(location = 3) in vec4 aParams;        // x: spin in radians
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraForward;
out vec2 vUv;
out vec4 vColor;
flat out int vLook;
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, -1.0),
                                 vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
    vec2 c = kCorners[gl_VertexID % 6];
    vLook = int(aVelocityLook.w + 0.5);
    vec3 right = uCameraRight;
    vec3 up = uCameraUp;
    float halfSize = aCenterSize.w * 0.5;
    vec2 extent = vec2(halfSize);
    if (vLook == 1) {
        // A spark is a streak along its motion as seen from the camera, longer the faster it goes.
        vec3 v = aVelocityLook.xyz - dot(aVelocityLook.xyz, uCameraForward) * uCameraForward;
        float speed = length(v);
        if (speed > 1e-4) {
            up = v / speed;
            right = normalize(cross(up, uCameraForward));
        }
        extent = vec2(halfSize * 0.3, halfSize * (1.0 + min(speed * 0.25, 3.0)));
    } else {
        float s = sin(aParams.x);
        float k = cos(aParams.x);
        vec3 r = k * right + s * up;
        up = -s * right + k * up;
        right = r;
    }
    vec3 world = aCenterSize.xyz + right * (c.x * extent.x) + up * (c.y * extent.y);
    vUv = c;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Each look is an opacity worked out from vUv, which runs from -1 to 1 across the quad, so no
// texture is needed. The dot falls to 0 at radius 1, before the quad's corners. The ring is full
// within 0.05 of radius 0.78 and gone at 0.16, that is by 0.94, so the quad's sides never cut it.
// The cross joins two bars by taking the smaller distance. Any number above 3 draws the leaf,
// whose middle line has three quarters of the opacity. The colour goes out unmultiplied, so the
// blend has to scale it by alpha for the soft edges to show.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vLook;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a;
    if (vLook == 0) {
        a = pow(max(1.0 - r, 0.0), 1.5);
    } else if (vLook == 1) {
        a = (1.0 - abs(vUv.x)) * (1.0 - vUv.y * vUv.y);
    } else if (vLook == 2) {
        vec2 q = abs(vUv);
        float d = min(max(q.x - 0.3, q.y - 0.9), max(q.y - 0.3, q.x - 0.9));
        a = 1.0 - smoothstep(-0.1, 0.05, d);
    } else if (vLook == 3) {
        a = 1.0 - smoothstep(0.05, 0.16, abs(r - 0.78));
    } else {
        float w = 0.55 * (1.0 - vUv.y * vUv.y);
        a = (1.0 - smoothstep(w - 0.12, w, abs(vUv.x))) * (0.75 + 0.25 * step(0.06, abs(vUv.x)));
    }
    a *= vColor.a;
    if (a <= 0.004) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace engine::shaders
