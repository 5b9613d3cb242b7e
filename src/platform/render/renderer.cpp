#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <epoxy/gl.h>  // Required for: every OpenGL call, whichever library the context comes from

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_plans.h"
#include "platform/render/draw_lists.h"
#include "platform/render/font_atlas.h"
#include "platform/render/level_of_detail.h"
#include "platform/render/light.h"
#include "platform/render/look_preparation.h"
#include "platform/render/merged_mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_tiles.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_shaders.h"
#include "platform/render/screen_cover.h"
#include "platform/render/sprites.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_quad_indices.h"
#include "platform/render/ui_shader_variants.h"
#include "platform/render/unseen_canvases.h"
#include "platform/render/view_volume.h"
#include "platform/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Floats per drawn instance: model matrix, colour, (receives shadows, -, -, -).
constexpr int kInstanceFloats = 24;
constexpr GLsizei kInstanceStride = kInstanceFloats * static_cast<GLsizei>(sizeof(float));
// Meshes nobody drew for this many frames are let go (a terrain that was reshaped).
constexpr std::int64_t kMeshIdleFrames = 600;

// GL takes an offset into the bound buffer in the place of a pointer.
const void* Offset(std::size_t bytes) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<const void*>(bytes);
}

struct Group;

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint cbo = 0;  // a merged model's corner colours; else none
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
    float radius = 0;
    glm::vec3 boxMin{0.0f}, boxMax{0.0f};  // in the mesh's own space
    std::vector<MeshTile> tiles;           // a terrain's, drawn only where they show; else none
    std::int64_t lastUsed = 0;
    // The instance lists of this mesh (the group of its key), found once: thousands of parts a
    // frame would look the key up again in a second table.
    Group* group = nullptr;
};

// The corners and triangles a pass submits, added up into the frame's stats.
struct PassLoad {
    int* vertices = nullptr;
    int* triangles = nullptr;
    void Add(const GpuMesh& m, std::uint32_t indices, std::size_t count) const {
        if (vertices == nullptr || m.indexCount == 0) return;
        // A run of a tiled mesh's indices shades its share of the corners.
        const auto corners =
            static_cast<std::uint64_t>(m.vertexCount) * indices / static_cast<std::uint64_t>(m.indexCount);
        *vertices += static_cast<int>(corners * count);
        *triangles += static_cast<int>(indices / 3 * count);
    }
};

struct Group {
    GpuMesh* mesh = nullptr;
    std::vector<float> visible;
    std::vector<float> casters;
    std::vector<float> seeThrough;
    std::size_t visibleOffset = 0, castersOffset = 0, seeThroughOffset = 0;  // bytes into the instance buffer
    // Of a tiled mesh: the tiles any of its instances shows, and casts from.
    std::vector<std::uint8_t> visibleTiles, casterTiles;
    float extent = 0;  // the largest visible instance's radius
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it == locations.end()) it = locations.emplace(name, glGetUniformLocation(id, name)).first;
        return it->second;
    }
};

// A colour (and optionally depth) texture to draw into.
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    void Release() {
        if (fbo != 0) glDeleteFramebuffers(1, &fbo);
        if (color != 0) glDeleteTextures(1, &color);
        if (depth != 0) glDeleteTextures(1, &depth);
        *this = {};
    }
    void Ensure(int w, int h, bool withDepth) {
        w = std::max(w, 1);
        h = std::max(h, 1);
        if (fbo != 0 && w == width && h == height && (depth != 0) == withDepth) return;
        Release();
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        }
    }
};

// The multisampled colour and depth the scene is drawn into while anti-aliasing is on. As textures
// where the context can read their samples in a shader (`readable`), so that the post-processing
// reads them as they are instead of from a resolved copy; else as render buffers.
struct MultisampleTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0, height = 0, samples = 0;
    bool readable = false;
    // The samples a pixel has: a software renderer may give more than asked (four for two).
    int held = 0;

    void Release() {
        if (fbo != 0) glDeleteFramebuffers(1, &fbo);
        if (readable) {
            const GLuint textures[2] = {color, depth};
            glDeleteTextures(2, textures);
        } else {
            if (color != 0) glDeleteRenderbuffers(1, &color);
            if (depth != 0) glDeleteRenderbuffers(1, &depth);
        }
        *this = {};
    }
    // `gles`: the context is OpenGL ES (whose multisample textures are immutable storage).
    void Ensure(int w, int h, int s, bool asTextures, bool gles) {
        if (fbo != 0 && w == width && h == height && s == samples && readable == asTextures) return;
        Release();
        width = w;
        height = h;
        samples = s;
        readable = asTextures;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (asTextures) {
            const GLenum formats[2] = {GL_RGBA8, GL_DEPTH_COMPONENT24};
            const GLenum attachments[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
            GLuint* names[2] = {&color, &depth};
            for (int i = 0; i < 2; ++i) {
                glGenTextures(1, names[i]);
                glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, *names[i]);
                if (gles) {
                    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, s, formats[i], w, h, GL_TRUE);
                } else {
                    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, s, formats[i], w, h, GL_TRUE);
                }
                glFramebufferTexture2D(GL_FRAMEBUFFER, attachments[i], GL_TEXTURE_2D_MULTISAMPLE, *names[i],
                                       0);
            }
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
            glGetIntegerv(GL_SAMPLES, &held);
            return;
        }
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
};

struct MeshItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    int layer;
};

// A merged model as placed this frame: its group's matrix, without any shape's scale.
struct MergedItem {
    const DrawLists::Merged* merged;
    glm::mat4 model;
    int layer;
};

// What a merged model's full copy told of it, kept while it is drawn: its parts' bounding radii
// and its box, in its own space.
struct MergedLook {
    std::vector<float> radii;
    glm::vec3 boxMin{0.0f}, boxMax{0.0f};
    std::int64_t lastUsed = 0;
};

// The corner attribute that carries a merged model's part colours.
constexpr GLuint kTintAttribute = 8;

struct CameraItem {
    const GameObject* object;
    const Camera* camera;
};

// A camera's texture: drawn into by the cameras that name it, shown by the RawImages that name it.
struct RenderTexture {
    Target target;
    bool drawn = false;
};

struct EmitterItem {
    const ParticleSystem* system;
    glm::mat4 world;
};

// Floats per drawn particle: centre and size, colour, velocity and look, spin and three spare.
constexpr int kParticleFloats = 16;
constexpr GLsizei kParticleStride = kParticleFloats * static_cast<GLsizei>(sizeof(float));

struct CanvasItem {
    const GameObject* object;
    const Canvas* canvas;
    std::uint64_t serial;
    glm::mat4 world;
};

int ShadowMapSize(ShadowResolution r) {
    switch (r) {
        case ShadowResolution::Low:
            return 512;
        case ShadowResolution::Medium:
            return 1024;
        case ShadowResolution::High:
            return 2048;
    }
    return 1024;
}

glm::vec3 Square(glm::vec3 c) {
    return c * c;
}

}  // namespace

struct Renderer::Impl {
    bool gles = true;
    std::string description;
    int width = 1, height = 1;
    int maxSamples = 0;
    // The most samples a multisample texture may have that shaders can read; 0 where they cannot.
    int readableSamples = 0;
    RenderStats stats;
    std::int64_t frame = 0;

    // The lit meshes' program by their shadows: soft, hard, none (a software renderer would work out
    // the taps of every kind at every pixel were they one program's branches).
    Program litSoft, litHard, litPlain;
    Program depthOnly, sky, bright, blur, particles, scaledCopy;
    // The interface programs by the shapes they draw (UiProgram).
    std::unordered_map<UiShapeSet, Program> uiPrograms;
    // The post-processing programs by their switches (PostProgram).
    std::unordered_map<int, Program> postPrograms;
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    std::vector<float> instanceData;
    std::unordered_map<MeshKey, GpuMesh, MeshKeyHash> meshes;
    std::unordered_map<MeshKey, Group, MeshKeyHash> groups;
    std::vector<Group*> drawOrder;  // small things first, so that the ground behind them is not shaded twice

    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    // The shadow map read texel by texel, for the soft shadows' own filtering.
    GLuint shadowUnfiltered = 0;
    MultisampleTarget multisample;
    // halfA and halfB: the half-size pass and its blur, in turns.
    Target scene, halfA, halfB, blurA, blurB, history[2];
    int historyIndex = 0;
    bool historyValid = false;

    GLuint uiVao = 0, uiVbo = 0;
    std::size_t uiCapacity = 0;
    UiQuadIndices uiIndices;
    GLuint particleVao = 0, particleVbo = 0;
    std::size_t particleCapacity = 0;
    std::vector<float> particleData;
    GLuint fontTex = 0;
    std::uint64_t fontRevision = 0;
    GLuint whiteTex = 0;
    struct PictureTexture {
        GLuint tex = 0;
        std::uint64_t version = 0;
    };
    std::unordered_map<std::string, PictureTexture> pictures;
    std::unordered_map<std::string, RenderTexture> renderTextures;
    FontAtlas fonts;
    bool fontsLoaded = false;
    UiDrawList uiList;
    CanvasPlans canvasPlans;  // the world labels' trees as flat lists

    // The scene as gathered this frame.
    std::vector<MeshItem> items;
    std::vector<MergedItem> mergedItems;
    std::unordered_map<std::uint64_t, MergedLook> mergedLooks;
    std::vector<MeshKey> partKeys;  // scratch: the copies of a merged model's parts
    std::vector<CanvasItem> canvases;
    std::vector<EmitterItem> emitters;
    std::vector<CameraItem> targetCameras;  // the cameras that draw into textures, in engine order
    const GameObject* cameraObject = nullptr;
    const Camera* camera = nullptr;
    std::uint64_t cameraSerial = 0;
    const GameObject* lightObject = nullptr;
    const Light* light = nullptr;
    std::uint64_t lightSerial = 0;

    ~Impl() {
        for (auto& [key, m] : meshes) ReleaseMesh(m);
        multisample.Release();
        scene.Release();
        halfA.Release();
        halfB.Release();
        blurA.Release();
        blurB.Release();
        history[0].Release();
        history[1].Release();
        for (auto& [name, p] : pictures) glDeleteTextures(1, &p.tex);
        for (auto& [name, t] : renderTextures) t.target.Release();
        const GLuint textures[3] = {shadowTex, fontTex, whiteTex};
        glDeleteTextures(3, textures);
        if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowUnfiltered != 0) glDeleteSamplers(1, &shadowUnfiltered);
        const GLuint buffers[3] = {instanceVbo, uiVbo, particleVbo};
        glDeleteBuffers(3, buffers);
        const GLuint arrays[3] = {emptyVao, uiVao, particleVao};
        glDeleteVertexArrays(3, arrays);
        for (Program* p :
             {&litSoft, &litHard, &litPlain, &depthOnly, &sky, &bright, &blur, &particles, &scaledCopy}) {
            if (p->id != 0) glDeleteProgram(p->id);
        }
        for (auto& [key, p] : postPrograms) glDeleteProgram(p.id);
        for (auto& [key, p] : uiPrograms) glDeleteProgram(p.id);
    }

    // ------------------------------------------------------------ set-up

    // `readsSamples`: the shader reads multisample textures, which OpenGL ES has from 3.1 on (every
    // shader of a program must then say so).
    GLuint CompileShader(GLenum kind, const char* body, std::string* error,
                         const std::string& defines = std::string(), bool readsSamples = false) const {
        std::string header = "#version 330 core\n";
        if (gles) {
            header = readsSamples ? "#version 310 es\nprecision highp sampler2DMS;\n" : "#version 300 es\n";
            header +=
                "precision highp float;\nprecision highp int;\n"
                "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
        }
        const std::string source = header + defines + body;
        const char* text = source.c_str();
        const GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            char log[2048] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            if (error != nullptr) *error = std::string("shader does not compile: ") + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    bool Link(Program& p, const char* vertex, const char* fragment, std::string* error,
              const std::string& defines = std::string(), bool readsSamples = false) const {
        const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error, std::string(), readsSamples);
        const GLuint fs =
            vs != 0 ? CompileShader(GL_FRAGMENT_SHADER, fragment, error, defines, readsSamples) : 0;
        if (fs == 0) {
            if (vs != 0) glDeleteShader(vs);
            return false;
        }
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (ok == 0) {
            char log[2048] = {};
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            if (error != nullptr) *error = std::string("shader program does not link: ") + log;
            return false;
        }
        return true;
    }

    // The post-processing passes and their switches. A software renderer works out both sides of a
    // branch at every pixel, so a switch is compiled into the program (a #define) rather than tested
    // in it: each combination a look uses is linked the first time it is drawn, and kept.
    enum class Post { Half, Spread, Composite };
    static constexpr const char* kHalfSwitches[] = {"OCCLUSION", "BLOOM"};
    static constexpr const char* kSpreadSwitches[] = {"BLUR", "SPREAD"};
    static constexpr const char* kCompositeSwitches[] = {"HALF_SIZE", "DEPTH_OF_FIELD", "CHROMATIC",
                                                         "VIGNETTE", "HISTORY"};
    // `switches`: bit i set switches on the pass's i-th name above. `sceneSamples`: 0 to read the
    // resolved scene, else the sample count of the multisampled one to read as it is
    // (SCENE_SAMPLES). Null when the program does not build, which Init rules out by building every
    // pass with all its switches on and off.
    Program* PostProgram(Post pass, unsigned switches, int sceneSamples = 0, std::string* error = nullptr) {
        const char* fragment = shaders::kPostHalfFragment;
        const char* const* names = kHalfSwitches;
        std::size_t count = std::size(kHalfSwitches);
        if (pass == Post::Spread) {
            fragment = shaders::kPostSpreadFragment;
            names = kSpreadSwitches;
            count = std::size(kSpreadSwitches);
        } else if (pass == Post::Composite) {
            fragment = shaders::kCompositeFragment;
            names = kCompositeSwitches;
            count = std::size(kCompositeSwitches);
        }
        switches &= (1u << count) - 1u;
        const int key = (static_cast<int>(pass) * 64 + sceneSamples) * 256 + static_cast<int>(switches);
        auto it = postPrograms.find(key);
        if (it != postPrograms.end()) return &it->second;
        std::string defines;
        for (std::size_t i = 0; i < count; ++i) {
            if ((switches & (1u << i)) != 0) defines += std::string("#define ") + names[i] + "\n";
        }
        if (sceneSamples > 0) defines += "#define SCENE_SAMPLES " + std::to_string(sceneSamples) + "\n";
        Program p;
        if (!Link(p, shaders::kFullScreenVertex, fragment, error, defines, sceneSamples > 0)) {
            if (p.id != 0) glDeleteProgram(p.id);
            return nullptr;
        }
        return &postPrograms.emplace(key, std::move(p)).first->second;
    }

    // The interface program for a variant (UiShaderVariant), linked the first time it is drawn with,
    // and kept. Null when it does not build, which Init rules out with the fewest and all shapes.
    Program* UiProgram(UiShapeSet variant, std::string* error = nullptr) {
        auto it = uiPrograms.find(variant);
        if (it != uiPrograms.end()) return &it->second;
        Program p;
        if (!Link(p, shaders::kUiVertex, shaders::kUiFragment, error, UiShaderDefines(variant))) {
            if (p.id != 0) glDeleteProgram(p.id);
            return nullptr;
        }
        Program& linked = uiPrograms.emplace(variant, std::move(p)).first->second;
        glUseProgram(linked.id);
        glUniform1i(linked["uPicture"], 0);
        glUniform1i(linked["uFont"], 1);
        return &linked;
    }

    bool Init(std::string* error) {
        gles = !epoxy_is_desktop_gl();
        const int version = epoxy_gl_version();
        if ((gles && version < 30) || (!gles && version < 33)) {
            if (error != nullptr)
                *error = "the graphics context is too old (version " + std::to_string(version) + ")";
            return false;
        }
        const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        description = std::string(glVersion != nullptr ? glVersion : "?") + " on " +
                      (glRenderer != nullptr ? glRenderer : "?");
        using namespace shaders;
        if (!Link(litSoft, kLitVertex, kLitFragment, error, "#define SOFT_SHADOWS\n") ||
            !Link(litHard, kLitVertex, kLitFragment, error) ||
            !Link(litPlain, kLitVertex, kLitFragment, error, "#define NO_SHADOWS\n") ||
            !Link(depthOnly, kDepthVertex, kDepthFragment, error) ||
            !Link(sky, kSkyVertex, kSkyFragment, error) ||
            !Link(bright, kFullScreenVertex, kBrightFragment, error) ||
            !Link(blur, kFullScreenVertex, kBlurFragment, error) ||
            !Link(scaledCopy, kFullScreenVertex, kScaledCopyFragment, error) ||
            !Link(particles, kParticleVertex, kParticleFragment, error)) {
            return false;
        }
        // Multisample textures read in shaders: OpenGL ES 3.1 or desktop 3.2, with as many samples as
        // a multisampled render buffer may have.
        if (gles ? version >= 31 : version >= 32) {
            GLint colorSamples = 0, depthSamples = 0;
            glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &colorSamples);
            glGetIntegerv(GL_MAX_DEPTH_TEXTURE_SAMPLES, &depthSamples);
            readableSamples = std::min(colorSamples, depthSamples);
        }
        for (Post pass : {Post::Half, Post::Spread, Post::Composite}) {
            if (PostProgram(pass, 0u, 0, error) == nullptr || PostProgram(pass, ~0u, 0, error) == nullptr)
                return false;
            if (readableSamples >= 2 && PostProgram(pass, ~0u, 2, error) == nullptr) return false;
        }
        if (UiProgram(UiShaderVariant(0), error) == nullptr || UiProgram(kEveryUiShape, error) == nullptr)
            return false;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        glGenSamplers(1, &shadowUnfiltered);
        glSamplerParameteri(shadowUnfiltered, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(shadowUnfiltered, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(shadowUnfiltered, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(shadowUnfiltered, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(shadowUnfiltered, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(shadowUnfiltered, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceVbo);
        // Meshes without corner colours read the attribute's constant: no tint.
        glVertexAttrib4f(kTintAttribute, 1.0f, 1.0f, 1.0f, 1.0f);

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, local)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, halfSize)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, shape)));
        glBindVertexArray(0);

        // Every particle is one instance of a six-corner quad the vertex shader makes up.
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVbo);
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, kParticleStride, Offset(i * std::size_t{16}));
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);

        const std::uint8_t white[4] = {255, 255, 255, 255};
        whiteTex = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, white);
        glGenTextures(1, &fontTex);
        std::string fontError;
        fontsLoaded = fonts.Load(&fontError);
        if (!fontsLoaded) description += " (no interface font: " + fontError + ")";
        // Drop errors from probing optional features; what matters failed above.
        while (glGetError() != GL_NO_ERROR) {
        }
        return true;
    }

    static GLuint MakeTexture(int w, int h, GLenum internal, GLenum format, const void* pixels) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE,
                     pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }

    // ------------------------------------------------------------ meshes

    static void ReleaseMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        const GLuint buffers[3] = {m.vbo, m.ibo, m.cbo};
        glDeleteBuffers(3, buffers);
    }

    GpuMesh& MeshFor(const MeshRenderer& r, const MeshKey& key) {
        auto it = meshes.find(key);
        if (it != meshes.end()) return it->second;
        MeshData data = BuildMesh(r, key);
        GpuMesh m;
        if (r.shape == MeshShape::Terrain)
            m.tiles = SortIntoTiles(data, TilesPerSide(r.gridWidth, r.gridDepth));
        return Upload(key, data, nullptr, std::move(m));
    }

    // `m`'s buffers from `data` (and corner colours, for a merged model), kept as `key`'s mesh.
    GpuMesh& Upload(const MeshKey& key, const MeshData& data, const std::vector<float>* colors, GpuMesh m) {
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.vertexCount = static_cast<GLsizei>(data.vertexCount());
        m.radius = data.boundingRadius;
        if (data.vertexCount() > 0) m.boxMin = m.boxMax = data.Position(0);
        for (std::size_t i = 1; i < data.vertexCount(); ++i) {
            m.boxMin = glm::min(m.boxMin, data.Position(i));
            m.boxMax = glm::max(m.boxMax, data.Position(i));
        }
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), Offset(3 * sizeof(float)));
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        if (colors != nullptr) {
            glGenBuffers(1, &m.cbo);
            glBindBuffer(GL_ARRAY_BUFFER, m.cbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colors->size() * sizeof(float)),
                         colors->data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(kTintAttribute);
            glVertexAttribPointer(kTintAttribute, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), Offset(0));
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint i = 2; i < 8; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(key, m).first->second;
    }

    // The group of `key`, whose mesh is `mesh`; groups go with their meshes (ForgetIdleMeshes).
    Group& GroupOf(const MeshKey& key, GpuMesh& mesh) {
        if (mesh.group == nullptr) mesh.group = &groups[key];
        return *mesh.group;
    }

    // `tiles`: of a tiled mesh, which tiles to draw (runs of neighbouring ones in one draw each).
    void DrawInstances(const GpuMesh& m, std::size_t byteOffset, std::size_t count,
                       const std::vector<std::uint8_t>* tiles = nullptr, PassLoad load = {}) {
        if (count == 0 || m.indexCount == 0) return;
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint i = 0; i < 6; ++i) {
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  Offset(byteOffset + i * std::size_t{16}));
        }
        if (m.tiles.empty() || tiles == nullptr || tiles->size() != m.tiles.size()) {
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(count));
            ++stats.drawCalls;
            load.Add(m, static_cast<std::uint32_t>(m.indexCount), count);
            return;
        }
        for (std::size_t t = 0; t < m.tiles.size();) {
            if ((*tiles)[t] == 0) {
                ++t;
                continue;
            }
            const std::uint32_t first = m.tiles[t].firstIndex;
            std::uint32_t indices = 0;
            for (; t < m.tiles.size() && (*tiles)[t] != 0; ++t) indices += m.tiles[t].indexCount;
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_INT,
                                    Offset(first * sizeof(std::uint32_t)), static_cast<GLsizei>(count));
            ++stats.drawCalls;
            load.Add(m, indices, count);
        }
    }

    void DrawFullScreen() {
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    // ------------------------------------------------------------ the scene

    // Reads the engine's draw lists (gathered again only when the tree changed shape), places
    // them for this frame and picks the camera and the sun: the first ones made.
    void Gather(Engine& engine) {
        items.clear();
        mergedItems.clear();
        canvases.clear();
        emitters.clear();
        targetCameras.clear();
        camera = nullptr;
        cameraObject = nullptr;
        light = nullptr;
        lightObject = nullptr;
        DrawLists* lists = engine.GetService<DrawLists>();
        if (lists == nullptr) lists = &engine.SetService(std::make_shared<DrawLists>());
        lists->Refresh(engine);
        lists->Place();
        for (const auto& e : lists->meshRenderers()) {
            items.push_back({e.component, glm::scale(lists->WorldOf(e.node), ShapeScale(*e.component)),
                             e.object->layer()});
        }
        int mergedParts = 0;
        for (const auto& m : lists->mergedModels()) {
            if (m.parts.empty()) continue;
            mergedItems.push_back({&m, lists->WorldOf(m.node), m.object->layer()});
            mergedParts += static_cast<int>(m.parts.size());
        }
        for (const auto& e : lists->cameras()) {
            if (!e.component->targetTexture.empty()) {
                targetCameras.push_back({e.object, e.component});
            } else if (camera == nullptr || e.object->serial() < cameraSerial) {
                camera = e.component;
                cameraObject = e.object;
                cameraSerial = e.object->serial();
            }
        }
        for (const auto& e : lists->lights()) {
            if (light == nullptr || e.object->serial() < lightSerial) {
                light = e.component;
                lightObject = e.object;
                lightSerial = e.object->serial();
            }
        }
        for (const auto& e : lists->canvases()) {
            canvases.push_back({e.object, e.component, e.object->serial(), lists->WorldOf(e.node)});
        }
        for (const auto& e : lists->particleSystems()) {
            if (e.component->particleCount() > 0) emitters.push_back({e.component, lists->WorldOf(e.node)});
        }
        stats.meshRenderers = static_cast<int>(items.size()) + mergedParts;
        std::sort(targetCameras.begin(), targetCameras.end(), [](const CameraItem& a, const CameraItem& b) {
            return a.object->serial() < b.object->serial();
        });
    }

    static void PushInstance(std::vector<float>& out, const glm::mat4& model, const MeshRenderer& r) {
        PushInstance(out, model, r.color, r.receiveShadows);
    }
    static void PushInstance(std::vector<float>& out, const glm::mat4& model, const glm::vec4& color,
                             bool receiveShadows) {
        const float* m = glm::value_ptr(model);
        out.insert(out.end(), m, m + 16);
        out.insert(out.end(), {color.r, color.g, color.b, color.a});
        out.insert(out.end(), {receiveShadows ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f});
    }

    // The copy of a merged model whose parts are drawn from `keys` (all of them, or with
    // `castersOnly` those that cast shadows), built the first time it is asked for, and its group.
    Group& MergedGroupFor(const DrawLists::Merged& model, const std::vector<MeshKey>& keys,
                          bool castersOnly) {
        MeshKey key;
        key.merged = CopySignature(model.signature, keys);
        key.data = castersOnly ? 1 : 0;
        auto it = meshes.find(key);
        GpuMesh* mesh = it != meshes.end() ? &it->second : nullptr;
        if (mesh == nullptr) {
            const MergedMeshData data = BuildMergedMesh(model.parts, keys, castersOnly);
            mesh = &Upload(key, data.mesh, &data.colors, GpuMesh{});
        }
        mesh->lastUsed = frame;
        Group& g = GroupOf(key, *mesh);
        g.mesh = mesh;
        return g;
    }

    // What the full copy of a merged model tells of its parts' sizes and its box, worked out the
    // first time it is drawn.
    MergedLook& LookOf(const DrawLists::Merged& model) {
        auto it = mergedLooks.find(model.signature);
        if (it != mergedLooks.end()) return it->second;
        partKeys.clear();
        for (const MergedPart& p : model.parts) partKeys.push_back(p.key);
        const MergedMeshData data = BuildMergedMesh(model.parts, partKeys, false);
        MergedLook look;
        look.radii = data.partRadii;
        look.boxMin = data.boxMin;
        look.boxMax = data.boxMax;
        return mergedLooks.emplace(model.signature, std::move(look)).first->second;
    }

    // What a camera's instance lists are built for: its view, the shadow map's box, the sun's
    // footprint of the shadowed view and the way to the sun (no shadow map: null), and, for choosing
    // each round shape's copy by its size on the screen, where the camera is and how many pixels a
    // metre one metre away covers (0: every shape drawn from its own mesh).
    struct InstanceView {
        const Frustum& view;
        const Frustum* shadow = nullptr;
        const SunFootprint* footprint = nullptr;
        glm::vec3 toLight{0.0f, 1.0f, 0.0f};
        glm::vec3 eye{0.0f};
        float pixelsAtOneMetre = 0.0f;
        // Shadow-map texels a metre across the sun's rays, for choosing each caster's copy by its
        // size in the map (0: ShadowKeyOf's copy for every caster).
        float shadowTexelsPerMetre = 0.0f;
    };
    // A mesh that may cast into the shadow map, kept while the frame's floor is found.
    struct Candidate {
        const MeshRenderer* renderer;
        const glm::mat4* model;
        MeshKey key;
        GpuMesh* mesh;
        glm::vec3 centre;
        float radius;
        float scale;  // the largest of the model's axes
    };
    std::vector<Candidate> candidates;
    // A merged model that may cast into the shadow map.
    struct MergedCandidate {
        const DrawLists::Merged* model;
        const glm::mat4* matrix;
        const MergedLook* look;
        glm::vec3 centre;
        float radius;
        float scale;
    };
    std::vector<MergedCandidate> mergedCandidates;

    // Sorts the gathered meshes on the camera's layers into instance lists: seen by the camera,
    // casting into the shadow map.
    void BuildInstances(const InstanceView& v, const Camera& viewer) {
        for (auto& [key, g] : groups) {
            g.visible.clear();
            g.casters.clear();
            g.seeThrough.clear();
            g.mesh = nullptr;
            g.extent = 0;
            std::fill(g.visibleTiles.begin(), g.visibleTiles.end(), std::uint8_t{0});
            std::fill(g.casterTiles.begin(), g.casterTiles.end(), std::uint8_t{0});
        }
        stats.instancesDrawn = 0;
        stats.shadowCasters = 0;
        candidates.clear();
        mergedCandidates.clear();
        // The lowest point of what is seen and takes shadows: no shadow falls on anything below it.
        float floor = std::numeric_limits<float>::infinity();
        for (const MeshItem& item : items) {
            const MeshRenderer& r = *item.renderer;
            if (!viewer.DrawsLayer(item.layer)) continue;
            if (r.shape == MeshShape::Terrain && (r.gridWidth < 2 || r.gridDepth < 2)) continue;
            const MeshKey key = KeyOf(r);
            GpuMesh& mesh = MeshFor(r, key);
            mesh.lastUsed = frame;
            const glm::vec3 centre(item.model[3]);
            const float scale =
                std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                          glm::length(glm::vec3(item.model[2]))});
            const float radius = mesh.radius * scale;
            bool seen = v.view.Sees(centre, radius);
            if (seen && !mesh.tiles.empty()) {
                // A tiled mesh shows where its tiles do; the lowest of those is its part of the floor.
                std::vector<std::uint8_t>& shown = GroupOf(key, mesh).visibleTiles;
                shown.resize(mesh.tiles.size(), 0);
                seen = false;
                for (std::size_t t = 0; t < mesh.tiles.size(); ++t) {
                    const MeshTile& tile = mesh.tiles[t];
                    if (!TileSeen(v.view, item.model, tile)) continue;
                    shown[t] = 1;
                    seen = true;
                    if (r.receiveShadows)
                        floor = std::min(floor, LowestPoint(item.model, tile.boxMin, tile.boxMax));
                }
            }
            if (seen) {
                MeshKey drawn = key;
                if (v.pixelsAtOneMetre > 0.0f) {
                    // Measured at its nearest point: the copy holds for all of it.
                    const float nearest = glm::length(centre - v.eye) - radius;
                    if (nearest > 0.0f) drawn = DetailKeyOf(key, radius * v.pixelsAtOneMetre / nearest);
                }
                GpuMesh& copy = drawn == key ? mesh : MeshFor(r, drawn);
                Group& g = GroupOf(drawn, copy);
                copy.lastUsed = frame;
                g.mesh = &copy;
                g.extent = std::max(g.extent, radius);
                PushInstance(r.color.a < 0.999f ? g.seeThrough : g.visible, item.model, r);
                ++stats.instancesDrawn;
                if (r.receiveShadows && mesh.tiles.empty())
                    floor = std::min(floor, LowestPoint(item.model, mesh.boxMin, mesh.boxMax));
            }
            if (v.shadow != nullptr && r.castShadows && r.color.a >= 0.5f && v.shadow->Sees(centre, radius) &&
                (v.footprint == nullptr || v.footprint->Reaches(centre, radius)))
                candidates.push_back({&r, &item.model, key, &mesh, centre, radius, scale});
        }
        // A merged model is one instance of the copy its size needs, each part as fine as alone.
        for (const MergedItem& item : mergedItems) {
            if (!viewer.DrawsLayer(item.layer)) continue;
            const DrawLists::Merged& model = *item.merged;
            MergedLook& look = LookOf(model);
            look.lastUsed = frame;
            const glm::vec3 centre(item.model * glm::vec4((look.boxMin + look.boxMax) * 0.5f, 1.0f));
            const float scale =
                std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                          glm::length(glm::vec3(item.model[2]))});
            const float radius = glm::length(look.boxMax - look.boxMin) * 0.5f * scale;
            if (v.view.Sees(centre, radius)) {
                partKeys.clear();
                for (const MergedPart& p : model.parts) partKeys.push_back(p.key);
                if (v.pixelsAtOneMetre > 0.0f)
                    DetailKeysOf(model.parts, look.radii, scale, glm::length(centre - v.eye),
                                 v.pixelsAtOneMetre, partKeys);
                Group& g = MergedGroupFor(model, partKeys, false);
                g.extent = std::max(g.extent, radius);
                PushInstance(g.visible, item.model, glm::vec4(1.0f), true);
                ++stats.instancesDrawn;
                floor = std::min(floor, LowestPoint(item.model, look.boxMin, look.boxMax));
            }
            const bool anyCaster = std::any_of(model.parts.begin(), model.parts.end(),
                                               [](const MergedPart& p) { return p.castShadows; });
            if (v.shadow != nullptr && anyCaster && v.shadow->Sees(centre, radius) &&
                (v.footprint == nullptr || v.footprint->Reaches(centre, radius)))
                mergedCandidates.push_back({&model, &item.model, &look, centre, radius, scale});
        }
        // A shadow falls along the sun's rays down to the floor at most: one whose whole way there
        // is out of sight is not seen.
        auto castsIntoView = [&](const glm::vec3& centre, float radius) {
            const float reach = std::isfinite(floor) ? ShadowReach(centre, radius, v.toLight, floor) : -1.0f;
            return reach < 0.0f || v.view.SeesSweep(centre, centre - v.toLight * reach, radius);
        };
        for (const Candidate& c : candidates) {
            const MeshKey shadowKey = v.shadowTexelsPerMetre > 0.0f
                                          ? ShadowDetailKeyOf(c.key, c.radius * v.shadowTexelsPerMetre)
                                          : ShadowKeyOf(c.key);
            GpuMesh& coarse = shadowKey == c.key ? *c.mesh : MeshFor(*c.renderer, shadowKey);
            coarse.lastUsed = frame;
            Group& casters = GroupOf(shadowKey, coarse);
            bool casts = false;
            if (coarse.tiles.empty()) {
                casts = castsIntoView(c.centre, c.radius);
            } else {
                casters.casterTiles.resize(coarse.tiles.size(), 0);
                for (std::size_t t = 0; t < coarse.tiles.size(); ++t) {
                    const MeshTile& tile = coarse.tiles[t];
                    const glm::vec3 centre(*c.model * glm::vec4((tile.boxMin + tile.boxMax) * 0.5f, 1.0f));
                    const float radius = glm::length(tile.boxMax - tile.boxMin) * 0.5f * c.scale;
                    if (!TileSeen(*v.shadow, *c.model, tile) ||
                        (v.footprint != nullptr && !v.footprint->Reaches(centre, radius)) ||
                        !castsIntoView(centre, radius))
                        continue;
                    casters.casterTiles[t] = 1;
                    casts = true;
                }
            }
            if (!casts) continue;
            casters.mesh = &coarse;
            PushInstance(casters.casters, *c.model, *c.renderer);
            ++stats.shadowCasters;
        }
        for (const MergedCandidate& c : mergedCandidates) {
            if (!castsIntoView(c.centre, c.radius)) continue;
            ShadowDetailKeysOf(c.model->parts, c.look->radii, v.shadowTexelsPerMetre * c.scale, partKeys);
            Group& casters = MergedGroupFor(*c.model, partKeys, true);
            PushInstance(casters.casters, *c.matrix, glm::vec4(1.0f), true);
            ++stats.shadowCasters;
        }
        drawOrder.clear();
        for (auto& [key, g] : groups) {
            if (g.mesh != nullptr) drawOrder.push_back(&g);
        }
        std::sort(drawOrder.begin(), drawOrder.end(),
                  [](const Group* a, const Group* b) { return a->extent < b->extent; });
        // One upload for the frame: every list back to back.
        instanceData.clear();
        for (auto& [key, g] : groups) {
            g.visibleOffset = instanceData.size() * sizeof(float);
            instanceData.insert(instanceData.end(), g.visible.begin(), g.visible.end());
            g.castersOffset = instanceData.size() * sizeof(float);
            instanceData.insert(instanceData.end(), g.casters.begin(), g.casters.end());
            g.seeThroughOffset = instanceData.size() * sizeof(float);
            instanceData.insert(instanceData.end(), g.seeThrough.begin(), g.seeThrough.end());
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const std::size_t bytes = std::max<std::size_t>(instanceData.size() * sizeof(float), 64);
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        if (!instanceData.empty()) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                            instanceData.data());
        }
    }

    void ForgetIdleMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > kMeshIdleFrames) {
                groups.erase(it->first);
                ReleaseMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = mergedLooks.begin(); it != mergedLooks.end();) {
            it = frame - it->second.lastUsed > kMeshIdleFrames ? mergedLooks.erase(it) : std::next(it);
        }
        stats.meshesCached = static_cast<int>(meshes.size());
    }

    // ------------------------------------------------------------ shadows

    void EnsureShadowMap(int size) {
        if (shadowTex != 0 && size == shadowSize) return;
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (shadowTex != 0) glDeleteTextures(1, &shadowTex);
        if (shadowFbo == 0) glGenFramebuffers(1, &shadowFbo);
        shadowSize = size;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    }

    // The sun's view of the part of the camera's view that gets shadows: the box about that slice
    // of the view as the sun sees it, its size rounded up to whole metres and its place moved in
    // whole shadow-map texels, so that shadow edges do not crawl as the camera follows the player.
    glm::mat4 ShadowMatrix(const glm::mat4& cameraWorld, float fovY, float aspect, float nearPlane,
                           float distance, const glm::quat& lightRotation, int mapSize) const {
        const glm::mat4 lightView = SunView(lightRotation);
        glm::vec3 lo(1e30f);
        glm::vec3 hi(-1e30f);
        for (const glm::vec3& corner : ViewSliceCorners(cameraWorld, fovY, aspect, nearPlane, distance)) {
            const glm::vec3 p(lightView * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const float side = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y)) + 1.0f;
        const float texel = side / static_cast<float>(mapSize);
        glm::vec2 centre = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
        centre = glm::floor(centre / texel) * texel;
        // Casters up to 60 m beyond the slice towards the sun still throw their shadows into it.
        const float back = 60.0f;
        const glm::mat4 proj =
            glm::ortho(centre.x - side * 0.5f, centre.x + side * 0.5f, centre.y - side * 0.5f,
                       centre.y + side * 0.5f, -hi.z - back, -lo.z + 1.0f);
        return proj * lightView;
    }

    // A tile is a wide, flat slab whose ball would reach far above and below it: its box's corners
    // tell whether it can show.
    static bool TileSeen(const Frustum& view, const glm::mat4& model, const MeshTile& tile) {
        std::array<glm::vec3, 8> corners{};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const glm::vec3 p((i & 1) != 0 ? tile.boxMax.x : tile.boxMin.x,
                              (i & 2) != 0 ? tile.boxMax.y : tile.boxMin.y,
                              (i & 4) != 0 ? tile.boxMax.z : tile.boxMin.z);
            corners[i] = glm::vec3(model * glm::vec4(p, 1.0f));
        }
        return !view.AllOutside(corners.data(), corners.size(), sizeof(glm::vec3));
    }

    // The shadow map's texels a metre across the sun's rays: its matrix takes the map's side to two
    // units of clip space.
    static float ShadowTexelsPerMetre(const glm::mat4& lightViewProj, int mapSize) {
        const glm::vec3 across(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0]);
        return glm::length(across) * 0.5f * static_cast<float>(mapSize);
    }

    // ------------------------------------------------------------ interface

    void UploadFont() {
        if (!fontsLoaded || fonts.revision() == fontRevision) return;
        fontRevision = fonts.revision();
        glBindTexture(GL_TEXTURE_2D, fontTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     fonts.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    GLuint PictureFor(const std::string& name, const Sprites* sprites) {
        const SpritePicture* p = sprites != nullptr ? sprites->Find(name) : nullptr;
        if (p == nullptr) return whiteTex;
        PictureTexture& t = pictures[name];
        if (t.tex == 0 || t.version != p->version) {
            if (t.tex != 0) glDeleteTextures(1, &t.tex);
            t.tex = MakeTexture(p->width, p->height, GL_RGBA8, GL_RGBA, p->rgba.data());
            t.version = p->version;
        }
        return t.tex;
    }

    // Every live particle of every emitter, in two draws at most: the painted ones, then the glowing
    // ones added on top. They are tested against the scene's depth but do not write it.
    void DrawParticles(const glm::mat4& viewProj, const glm::quat& cameraRotation) {
        if (emitters.empty()) return;
        particleData.clear();
        std::size_t painted = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const EmitterItem& item : emitters) {
                const ParticleSystem& ps = *item.system;
                if (ps.additive != (pass == 1)) continue;
                const glm::mat3 axes(item.world);
                const float scale =
                    std::max({glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])});
                const float look = static_cast<float>(static_cast<int>(ps.look));
                for (const ParticleSystem::Particle& p : ps.particles()) {
                    const glm::vec3 centre(item.world * glm::vec4(p.position, 1.0f));
                    const glm::vec3 velocity = axes * p.velocity;
                    const glm::vec4 color = ps.ColorOf(p);
                    particleData.insert(
                        particleData.end(),
                        {centre.x, centre.y, centre.z, ps.SizeOf(p) * scale, color.r, color.g, color.b,
                         color.a, velocity.x, velocity.y, velocity.z, look, p.spin, 0.0f, 0.0f, 0.0f});
                }
            }
            if (pass == 0) painted = particleData.size() / kParticleFloats;
        }
        const std::size_t total = particleData.size() / kParticleFloats;
        stats.particles = static_cast<int>(total);
        if (total == 0) return;
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const std::size_t bytes = particleData.size() * sizeof(float);
        if (bytes > particleCapacity) particleCapacity = std::max(bytes, particleCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleData.data());
        glUseProgram(particles.id);
        glUniformMatrix4fv(particles["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
        const glm::vec3 right = cameraRotation * glm::vec3(1, 0, 0);
        const glm::vec3 up = cameraRotation * glm::vec3(0, 1, 0);
        const glm::vec3 forward = cameraRotation * glm::vec3(0, 0, 1);
        glUniform3fv(particles["uCameraRight"], 1, glm::value_ptr(right));
        glUniform3fv(particles["uCameraUp"], 1, glm::value_ptr(up));
        glUniform3fv(particles["uCameraForward"], 1, glm::value_ptr(forward));
        glDisable(GL_CULL_FACE);
        if (painted > 0) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(painted));
            ++stats.drawCalls;
        }
        if (total > painted) {
            // The instance attributes start at the first glowing particle.
            for (GLuint i = 0; i < 4; ++i) {
                glVertexAttribPointer(
                    i, 4, GL_FLOAT, GL_FALSE, kParticleStride,
                    Offset(painted * static_cast<std::size_t>(kParticleStride) + i * std::size_t{16}));
            }
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(total - painted));
            ++stats.drawCalls;
            for (GLuint i = 0; i < 4; ++i) {
                glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, kParticleStride, Offset(i * std::size_t{16}));
            }
        }
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(0);
    }

    void DrawUiList(const glm::mat4& matrix, const Sprites* sprites) {
        if (uiList.vertices.empty()) return;
        UploadFont();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, fontTex);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        const std::size_t bytes = uiList.vertices.size() * sizeof(UiVertex);
        if (bytes > uiCapacity) uiCapacity = std::max(bytes, uiCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiList.vertices.data());
        uiIndices.Bind(uiList.vertices.size() / UiDrawList::kQuadCorners);
        const Program* current = nullptr;
        for (const UiBatch& b : uiList.batches) {
            if (b.vertexCount == 0) continue;
            glActiveTexture(GL_TEXTURE0);
            if (b.renderTexture) {
                // A texture no camera has drawn yet shows nothing.
                const auto it = renderTextures.find(b.picture);
                if (it == renderTextures.end() || !it->second.drawn) continue;
                glBindTexture(GL_TEXTURE_2D, it->second.target.color);
            } else {
                glBindTexture(GL_TEXTURE_2D, b.picture.empty() ? whiteTex : PictureFor(b.picture, sprites));
            }
            Program* program = UiProgram(UiShaderVariant(UiShapesOf(uiList, b)));
            if (program == nullptr) program = UiProgram(kEveryUiShape);
            if (program != current) {
                current = program;
                glUseProgram(program->id);
                glUniformMatrix4fv((*program)["uMatrix"], 1, GL_FALSE, glm::value_ptr(matrix));
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.vertexCount / UiDrawList::kQuadCorners * 6),
                           GL_UNSIGNED_INT,
                           Offset(UiQuadIndices::OffsetOf(b.firstVertex / UiDrawList::kQuadCorners)));
            ++stats.drawCalls;
        }
        stats.uiQuads += static_cast<int>(uiList.vertices.size() / UiDrawList::kQuadCorners);
        glActiveTexture(GL_TEXTURE0);
    }

    // ------------------------------------------------------------ post-processing

    void Blur(Target& source, Target& scratch, Target& dest) {
        glUseProgram(blur.id);
        glUniform1i(blur["uSource"], 0);
        glActiveTexture(GL_TEXTURE0);
        glBindFramebuffer(GL_FRAMEBUFFER, scratch.fbo);
        glViewport(0, 0, scratch.width, scratch.height);
        glBindTexture(GL_TEXTURE_2D, source.color);
        glUniform2f(blur["uStep"], 1.0f / static_cast<float>(source.width), 0.0f);
        DrawFullScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, dest.fbo);
        glViewport(0, 0, dest.width, dest.height);
        glBindTexture(GL_TEXTURE_2D, scratch.color);
        glUniform2f(blur["uStep"], 0.0f, 1.0f / static_cast<float>(scratch.height));
        DrawFullScreen();
    }

    // A quarter-size copy of the scene, only what is brighter than `threshold`, blurred.
    void Downsample(Target& into, Target& scratch, float threshold) {
        into.Ensure(width / 4, height / 4, false);
        scratch.Ensure(width / 4, height / 4, false);
        glUseProgram(bright.id);
        glUniform1i(bright["uSource"], 0);
        glUniform2f(bright["uTexel"], 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
        glUniform1f(bright["uThreshold"], threshold);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        glBindFramebuffer(GL_FRAMEBUFFER, into.fbo);
        glViewport(0, 0, into.width, into.height);
        DrawFullScreen();
        Blur(into, scratch, into);
        Blur(into, scratch, into);
    }

    // The ambient occlusion and the bloom at half the scene's size: one pass works out both (the
    // occlusion from the depth, the bright part from the colour), one spreads the occlusion and blurs
    // the bloom across, one blurs it up and down. Returns the target with the bloom in rgb and the
    // occlusion in a, for the composite; null when one of its programs does not build.
    // `sceneSamples`: read the multisampled scene as it is (SCENE_SAMPLES), else the resolved one.
    const Target* HalfSize(const PostProcessing& post, float nearPlane, float farPlane, float fovY,
                           int sceneSamples) {
        Program* half =
            PostProgram(Post::Half, (post.ambientOcclusion ? 1u : 0u) | (post.bloom ? 2u : 0u), sceneSamples);
        Program* across = PostProgram(
            Post::Spread, (post.bloom ? 1u : 0u) | (post.ambientOcclusion ? 2u : 0u), sceneSamples);
        Program* upDown = PostProgram(Post::Spread, 1u);
        if (half == nullptr || across == nullptr || upDown == nullptr) return nullptr;
        const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
        halfA.Ensure(w, h, false);
        halfB.Ensure(w, h, false);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        glBindFramebuffer(GL_FRAMEBUFFER, halfA.fbo);
        glViewport(0, 0, w, h);
        Program& first = *half;
        glUseProgram(first.id);
        glUniform1i(first["uDepth"], 0);
        glUniform1i(first["uScene"], 1);
        glUniform2f(first["uClip"], nearPlane, farPlane);
        glUniform2f(first["uTexel"], 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
        glUniform1f(first["uProjScale"], static_cast<float>(height) * 0.5f / std::tan(fovY * 0.5f));
        glUniform2f(first["uTan"], std::tan(fovY * 0.5f) * aspect, std::tan(fovY * 0.5f));
        glUniform1f(first["uThreshold"], 0.86f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.depth);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        if (sceneSamples > 0) BindSceneSamples(first);
        DrawFullScreen();

        const float tx = 1.0f / static_cast<float>(w), ty = 1.0f / static_cast<float>(h);
        Program& a = *across;
        glUseProgram(a.id);
        glUniform1i(a["uSource"], 0);
        glUniform1i(a["uDepth"], 1);
        glUniform2f(a["uClip"], nearPlane, farPlane);
        glUniform2f(a["uTexel"], tx, ty);
        glUniform2f(a["uStep"], tx, 0.0f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, scene.depth);
        if (sceneSamples > 0) BindSceneSamples(a);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, halfA.color);
        glBindFramebuffer(GL_FRAMEBUFFER, halfB.fbo);
        DrawFullScreen();
        if (!post.bloom) return &halfB;
        Program& u = *upDown;
        glUseProgram(u.id);
        glUniform1i(u["uSource"], 0);
        glUniform2f(u["uStep"], 0.0f, ty);
        glBindTexture(GL_TEXTURE_2D, halfB.color);
        glBindFramebuffer(GL_FRAMEBUFFER, halfA.fbo);
        DrawFullScreen();
        return &halfA;
    }

    // The scene target stretched onto the screen, with the filtering between its texels. By a program
    // of our own: a software renderer keeps its compiled shaders from one run to the next, but
    // compiles a blit's filtering anew in each, tens of milliseconds in the frame that first needs
    // it. The picture is the blit's, texel for texel.
    void StretchToScreen(int screenWidth, int screenHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenWidth, screenHeight);
        glUseProgram(scaledCopy.id);
        glUniform1i(scaledCopy["uSource"], 0);
        glUniform1f(scaledCopy["uClipDepth"], 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        DrawFullScreen();
    }

    // The multisampled picture averaged into the scene target (the depth, of one sample, too with
    // `withDepth`).
    void ResolveScene(bool withDepth) {
        scene.Ensure(width, height, true);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisample.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height,
                          GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
    }

    // The multisampled scene's colour and depth for a program built to read them (uSceneSamples,
    // uDepthSamples), on units of their own: a unit may not serve samplers of two kinds in one draw.
    void BindSceneSamples(Program& p) {
        glUniform1i(p["uSceneSamples"], 6);
        glUniform1i(p["uDepthSamples"], 7);
        glActiveTexture(GL_TEXTURE6);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisample.color);
        glActiveTexture(GL_TEXTURE7);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisample.depth);
        glActiveTexture(GL_TEXTURE0);
    }

    // Into the screen, of `screenWidth` by `screenHeight`, from the scene of `width` by `height`.
    // `sceneSamples`: the scene was left multisampled, with that many samples, and is read as it is
    // (its colour resolved in the composite); 0: from the resolved scene.
    void PostProcess(const PostProcessing& post, float nearPlane, float farPlane, float fovY, int screenWidth,
                     int screenHeight, int sceneSamples) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const Target* halfSize = post.ambientOcclusion || post.bloom
                                     ? HalfSize(post, nearPlane, farPlane, fovY, sceneSamples)
                                     : nullptr;
        if (post.depthOfField) Downsample(blurA, blurB, 0.0f);

        Target* out = nullptr;
        if (post.motionBlur) {
            out = &history[historyIndex];
            out->Ensure(width, height, false);
        } else {
            historyValid = false;
        }
        // Read as it is, a multisampled scene drawn smaller than the screen is composited at its own
        // size and stretched after: filtered between its pixels it would take four reads a sample.
        const bool stretchAfter =
            out == nullptr && sceneSamples > 0 && (width != screenWidth || height != screenHeight);
        if (stretchAfter) scene.Ensure(width, height, true);
        glBindFramebuffer(GL_FRAMEBUFFER, out != nullptr ? out->fbo : (stretchAfter ? scene.fbo : 0));
        if (out != nullptr || stretchAfter) {
            glViewport(0, 0, width, height);
        } else {
            glViewport(0, 0, screenWidth, screenHeight);
        }
        Target& previous = history[1 - historyIndex];
        const bool useHistory =
            post.motionBlur && historyValid && previous.width == width && previous.height == height;
        const unsigned switches = (halfSize != nullptr ? 1u : 0u) | (post.depthOfField ? 2u : 0u) |
                                  (post.chromaticAberration ? 4u : 0u) | (post.vignette ? 8u : 0u) |
                                  (useHistory ? 16u : 0u);
        Program* program = PostProgram(Post::Composite, switches, sceneSamples);
        if (program == nullptr) {
            // Nothing to composite with: the picture as drawn (resolved first if it was not).
            if (sceneSamples > 0) ResolveScene(false);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
            return;
        }
        Program& composite = *program;
        glUseProgram(composite.id);
        const char* samplers[5] = {"uScene", "uDepth", "uHalf", "uBlurred", "uHistory"};
        const GLuint textures[5] = {
            scene.color, scene.depth, halfSize != nullptr ? halfSize->color : whiteTex,
            post.depthOfField ? blurA.color : whiteTex, useHistory ? previous.color : whiteTex};
        for (int i = 0; i < 5; ++i) {
            glUniform1i(composite[samplers[i]], i);
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, textures[i]);
        }
        glUniform2f(composite["uClip"], nearPlane, farPlane);
        glUniform1f(composite["uAspect"], aspect);
        glUniform2f(composite["uVignette"], post.vignetteIntensity, post.vignetteSmoothness);
        glUniform1f(composite["uBloomIntensity"], post.bloomIntensity);
        if (sceneSamples > 0) BindSceneSamples(composite);
        DrawFullScreen();
        glActiveTexture(GL_TEXTURE0);
        if (stretchAfter) StretchToScreen(screenWidth, screenHeight);
        if (out != nullptr) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, out->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            const bool scaled = width != screenWidth || height != screenHeight;
            glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                              scaled ? GL_LINEAR : GL_NEAREST);
            historyIndex = 1 - historyIndex;
            historyValid = true;
        }
    }

    // ------------------------------------------------------------ render textures

    // What one camera with a target texture sees, into that texture: its layers' solid and
    // see-through meshes under the sun, on its clear colour. No sky, fog, shadows, particles or
    // post effects: a preview stays cheap and reads the same in every quality level.
    void DrawIntoTexture(const CameraItem& item, const RenderSettings& settings) {
        const Camera& cam = *item.camera;
        RenderTexture& rt = renderTextures[cam.targetTexture];
        rt.target.Ensure(cam.targetWidth, cam.targetHeight, true);
        rt.drawn = true;
        ++stats.renderTextures;
        const int w = rt.target.width;
        const int h = rt.target.height;
        glBindFramebuffer(GL_FRAMEBUFFER, rt.target.fbo);
        glViewport(0, 0, w, h);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const glm::vec4 clear = cam.targetClearColor;
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        const Transform& ct = item.object->transform();
        const glm::mat4 viewProj =
            cam.ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * Camera::ViewMatrix(ct);
        const Frustum view(viewProj);
        BuildInstances(InstanceView{view}, cam);

        glm::vec3 toLight(0.3f, 0.8f, -0.5f);
        glm::vec3 sunColor(0.0f);
        if (light != nullptr) {
            toLight = -(lightObject->transform().rotation() * glm::vec3(0, 0, 1));
            sunColor = Square(light->color) * std::max(light->intensity, 0.0f);
        }
        toLight = glm::normalize(toLight);
        const glm::vec3 cameraPos = ct.position();
        Program& lit = litPlain;
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(lit["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
        glUniform3fv(lit["uCameraPos"], 1, glm::value_ptr(cameraPos));
        glUniform3fv(lit["uToLight"], 1, glm::value_ptr(toLight));
        glUniform3fv(lit["uLightColor"], 1, glm::value_ptr(sunColor));
        const glm::vec3 ambient = Square(settings.ambientColor);
        const glm::vec3 ambientSky = glm::mix(ambient, Square(glm::vec3(cam.skyColor)), 0.25f) * 1.1f;
        const glm::vec3 ambientGround = ambient * glm::vec3(0.62f, 0.58f, 0.52f);
        glUniform3fv(lit["uAmbientSky"], 1, glm::value_ptr(ambientSky));
        glUniform3fv(lit["uAmbientGround"], 1, glm::value_ptr(ambientGround));
        glUniform1f(lit["uShadowStrength"], 0.0f);
        glUniform2f(lit["uShadowRange"], 0.0f, 0.0f);
        glUniform3f(lit["uFog"], settings.fogStart, settings.fogEnd, 0.0f);
        glUniform3fv(lit["uFogColor"], 1, glm::value_ptr(settings.fogColor));
        glUniform1i(lit["uShadowMap"], 0);
        // The sampler still needs a depth texture behind it.
        EnsureShadowMap(shadowSize > 0 ? shadowSize : 512);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTex);

        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        for (const Group* g : drawOrder)
            DrawInstances(*g->mesh, g->visibleOffset, g->visible.size() / kInstanceFloats, &g->visibleTiles);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (auto& [key, g] : groups) {
            if (g.mesh != nullptr)
                DrawInstances(*g.mesh, g.seeThroughOffset, g.seeThrough.size() / kInstanceFloats,
                              &g.visibleTiles);
        }
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }

    bool ReadRenderTexture(const std::string& name, std::vector<std::uint8_t>& rgba, int& w, int& h) {
        const auto it = renderTextures.find(name);
        if (it == renderTextures.end() || !it->second.drawn) return false;
        const Target& t = it->second.target;
        w = t.width;
        h = t.height;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return glGetError() == GL_NO_ERROR;
    }

    // ------------------------------------------------------------ the frame

    void Frame(Engine& engine);
    // The camera's view of the gathered scene at the given settings, resolved and post-processed
    // onto the screen; with no camera only the screen cleared to the horizon.
    void DrawWorld(const RenderSettings& settings, const Sprites* sprites);
    void PrepareNextLook(Engine& engine, const Sprites* sprites);
    bool WorldHiddenByInterface() const;
    // Every draw that follows, clears and copies included, touches only the first pixel of its
    // target (or all of them again): the draws cost what they cost to set up, not to shade.
    static void ShadeOnePixelOnly(bool on) {
        if (on) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
    static int LookSignature(const RenderSettings& look, int maxSamples);
    // A stage of a look drawn ahead: the look, and how much of the stand-in scene it draws.
    struct StagedLook {
        RenderSettings look;
        int part = 0;
    };
    std::unordered_set<int> preparedLooks;
    std::deque<StagedLook> stagedLooks;
};

void Renderer::Impl::Frame(Engine& engine) {
    ++frame;
    stats = {};
    Gather(engine);
    const RenderSettings& settings = engine.renderSettings();
    const Sprites* sprites = engine.GetService<Sprites>();
    if (camera == nullptr) PrepareNextLook(engine, sprites);
    // The glyphs the coming texts use are rasterised ahead, off the game's thread.
    if (auto* preparation = engine.GetService<LookPreparation>(); preparation != nullptr && fontsLoaded) {
        if (const std::string glyphs = preparation->TakeGlyphs(); !glyphs.empty())
            fonts.RasteriseAhead(glyphs);
    }
    for (const CameraItem& c : targetCameras) DrawIntoTexture(c, settings);
    // Under an opaque cover over the whole screen (a fade at full black) the world still goes through
    // every draw, so that what its first visible frame needs is built and compiled, but only one
    // pixel of it is shaded. A motion blur would carry that unshaded picture into the next frame.
    const bool hidden =
        camera != nullptr && !(settings.post.enabled && settings.post.motionBlur) && WorldHiddenByInterface();
    stats.worldHidden = hidden;
    ShadeOnePixelOnly(hidden);
    DrawWorld(settings, sprites);
    ShadeOnePixelOnly(false);

    // The screen's interface on top.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<const CanvasItem*> screen;
    for (const CanvasItem& c : canvases) {
        if (c.canvas->renderMode == Canvas::RenderMode::ScreenSpace) screen.push_back(&c);
    }
    std::stable_sort(screen.begin(), screen.end(), [](const CanvasItem* a, const CanvasItem* b) {
        if (a->canvas->sortingOrder != b->canvas->sortingOrder)
            return a->canvas->sortingOrder < b->canvas->sortingOrder;
        return a->serial < b->serial;
    });
    const glm::vec2 pixels(static_cast<float>(width), static_cast<float>(height));
    const glm::vec2 canvasSize = CanvasSize(pixels);
    uiList.Clear();
    for (const CanvasItem* c : screen) {
        AppendCanvas(*c->object, canvasSize, nullptr, fontsLoaded ? &fonts : nullptr, sprites, uiList);
    }
    DrawUiList(glm::ortho(0.0f, canvasSize.x, 0.0f, canvasSize.y, -1.0f, 1.0f), sprites);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ForgetIdleMeshes();
    fonts.ForgetUnusedLayouts();
}

bool Renderer::Impl::WorldHiddenByInterface() const {
    std::vector<const GameObject*> screen;
    for (const CanvasItem& c : canvases) {
        if (c.canvas->renderMode == Canvas::RenderMode::ScreenSpace) screen.push_back(c.object);
    }
    if (screen.empty()) return false;
    const glm::vec2 pixels(static_cast<float>(width), static_cast<float>(height));
    return CoversScreen(screen, CanvasSize(pixels), [this](const std::string& name) {
        const auto it = renderTextures.find(name);
        return it != renderTextures.end() && it->second.drawn;
    });
}

// What of a look decides which shaders a software renderer compiles: the multisample count, which
// passes run, the switches built into their programs and what they read, and where the picture is
// drawn. Colours, strengths and distances are uniforms and need nothing new.
int Renderer::Impl::LookSignature(const RenderSettings& look, int maxSamples) {
    int samples = look.antiAliasing >= 4 ? 4 : (look.antiAliasing >= 2 ? 2 : 0);
    samples = std::min(samples, maxSamples);
    const PostProcessing& post = look.post;
    const bool anyPost = post.enabled && (post.ambientOcclusion || post.vignette || post.bloom ||
                                          post.depthOfField || post.chromaticAberration || post.motionBlur);
    const bool scaled = std::isfinite(look.renderScale) && look.renderScale < 0.999f;
    int key = samples;
    key = key * 2 + (anyPost ? 1 : 0);
    key = key * 2 + (anyPost && post.ambientOcclusion ? 1 : 0);
    key = key * 2 + (anyPost && post.bloom ? 1 : 0);
    key = key * 2 + (anyPost && post.depthOfField ? 1 : 0);
    key = key * 2 + (anyPost && post.motionBlur ? 1 : 0);
    key = key * 2 + (look.shadows != ShadowMode::Off ? 1 : 0);
    key = key * 2 + (look.shadows == ShadowMode::Soft ? 1 : 0);
    key = key * 2 + (anyPost && post.vignette ? 1 : 0);
    key = key * 2 + (anyPost && post.chromaticAberration ? 1 : 0);
    key = key * 2 + (scaled ? 1 : 0);
    return key;
}

// One look asked for ahead, drawn out of sight over a few frames, so that no frame compiles too
// much at once: first without its post-processing, then with the ambient occlusion alone, the bloom
// alone, and whole (a stage already drawn for an earlier look is skipped). Each stage is drawn in
// parts, one frame each, every part the one before and one thing more: the bare sky; a box that
// casts a shadow; a see-through one; a panel hanging in the world. All under a sun and seen by a
// stand-in camera, shading only one pixel: what a draw needs compiled does not depend on how many
// pixels it covers. The panel has no text: glyphs drawn here would take places in the font atlas
// ahead of the game's own. The screen is cleared again by the frame's own drawing, so nothing of it
// shows; the frame's scene is gathered again.
void Renderer::Impl::PrepareNextLook(Engine& engine, const Sprites* sprites) {
    constexpr int kParts = 4;
    auto* preparation = engine.GetService<LookPreparation>();
    RenderSettings look;
    if (stagedLooks.empty() && preparation != nullptr && preparation->TakeNext(look)) {
        RenderSettings bare = look;
        bare.post.enabled = false;
        RenderSettings occlusion = look;  // the ambient occlusion alone
        occlusion.post.bloom = occlusion.post.depthOfField = occlusion.post.motionBlur = false;
        RenderSettings bloom = occlusion;  // the bloom alone
        bloom.post.ambientOcclusion = false;
        bloom.post.bloom = look.post.bloom;
        for (const RenderSettings& stage : {bare, occlusion, bloom, look}) {
            for (int part = 0; part < kParts; ++part) stagedLooks.push_back({stage, part});
        }
    }
    int part = 0;
    bool found = false;
    while (!found && !stagedLooks.empty()) {
        look = stagedLooks.front().look;
        part = stagedLooks.front().part;
        stagedLooks.pop_front();
        found = preparedLooks.insert(LookSignature(look, maxSamples) * kParts + part).second;
    }
    if (!found) return;

    GameObject viewer(engine, "PreparedLookCamera");
    viewer.transform().localPosition = {0.0f, 2.0f, -6.0f};
    viewer.transform().LookAt({0.0f, 0.5f, 0.0f});
    const Camera& standInCamera = viewer.AddComponent<Camera>();
    GameObject sun(engine, "PreparedLookSun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    const Light& standInLight = sun.AddComponent<Light>();
    GameObject boxes(engine, "PreparedLookBoxes");
    MeshRenderer& solid = boxes.AddComponent<MeshRenderer>();
    MeshRenderer& seeThrough = boxes.AddComponent<MeshRenderer>();
    seeThrough.color.a = 0.5f;
    GameObject label(engine, "PreparedLookLabel");
    Canvas& canvas = label.AddComponent<Canvas>();
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    label.AddComponent<RectTransform>().sizeDelta = {100.0f, 40.0f};
    label.AddComponent<Image>().color = {1.0f, 1.0f, 1.0f, 0.5f};
    items.clear();
    mergedItems.clear();
    if (part >= 1) items.push_back({&solid, glm::mat4(1.0f), 0});
    if (part >= 2) items.push_back({&seeThrough, glm::translate(glm::mat4(1.0f), {1.5f, 0.0f, 0.0f}), 0});
    emitters.clear();
    canvases.clear();
    if (part >= 3) canvases.push_back({&label, &canvas, 0, glm::scale(glm::mat4(1.0f), glm::vec3(0.01f))});
    camera = &standInCamera;
    cameraObject = &viewer;
    light = &standInLight;
    lightObject = &sun;
    ShadeOnePixelOnly(true);
    DrawWorld(look, sprites);
    ShadeOnePixelOnly(false);

    historyValid = false;
    stats = {};
    Gather(engine);
}

void Renderer::Impl::DrawWorld(const RenderSettings& settings, const Sprites* sprites) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const PostProcessing& post = settings.post;
    // The stack as a whole can be switched off (the lowest quality levels) whatever its effects say.
    const bool anyPost = post.enabled && (post.ambientOcclusion || post.vignette || post.bloom ||
                                          post.depthOfField || post.chromaticAberration || post.motionBlur);
    const bool postNeeded = anyPost && camera != nullptr;
    int samples = settings.antiAliasing >= 4 ? 4 : (settings.antiAliasing >= 2 ? 2 : 0);
    samples = std::min(samples, maxSamples);
    // The 3D picture at the render scale: `width` and `height` are its size until the interface,
    // which is drawn at the screen's.
    const int screenWidth = width;
    const int screenHeight = height;
    const float scale =
        std::isfinite(settings.renderScale) ? std::clamp(settings.renderScale, 0.25f, 1.0f) : 1.0f;
    const bool scaled = camera != nullptr && scale < 0.999f;
    if (scaled) {
        width = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenWidth) * scale)));
        height = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenHeight) * scale)));
    }
    const bool intoScene = postNeeded || scaled;

    glm::vec3 horizon = camera != nullptr ? glm::vec3(camera->backgroundColor) : settings.fogColor;
    if (settings.fog) horizon = settings.fogColor;

    // The post-processing reads the multisampled picture as it is where it can: a resolved copy
    // would be one more picture written and read. Not for the effects that read the scene between
    // its pixels or keep it for the next frame (depth of field, chromatic aberration, motion blur).
    const bool unresolved = samples > 0 && postNeeded && samples <= readableSamples && !post.depthOfField &&
                            !post.chromaticAberration && !post.motionBlur;

    // Where the 3D picture goes: the multisampled target, the post-processing input, or the screen.
    if (samples > 0 && camera != nullptr) {
        multisample.Ensure(width, height, samples, samples <= readableSamples, gles);
        glBindFramebuffer(GL_FRAMEBUFFER, multisample.fbo);
    } else if (intoScene) {
        scene.Ensure(width, height, true);
        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    glClearDepthf(1.0f);
    // With a camera the sky covers every pixel no mesh does: only the depth needs clearing (four
    // samples of colour a pixel are a lot of memory to fill for nothing).
    glClear(camera != nullptr ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    float nearPlane = 0.3f, farPlane = 500.0f, fovY = 1.0f;
    if (camera != nullptr) {
        const Transform& ct = cameraObject->transform();
        const glm::mat4 view = Camera::ViewMatrix(ct);
        const glm::mat4 proj = camera->ProjectionMatrix(aspect);
        const glm::mat4 viewProj = proj * view;
        nearPlane = std::max(camera->nearClipPlane, 1e-3f);
        farPlane = std::max(camera->farClipPlane, nearPlane * 1.001f);
        fovY = glm::radians(camera->fieldOfView());
        const glm::vec3 cameraPos = ct.position();

        // The sun.
        glm::vec3 toLight(0.3f, 0.8f, -0.5f);
        glm::vec3 sunColor(0.0f);
        float shadowStrength = 0.0f;
        glm::quat lightRotation(1, 0, 0, 0);
        if (light != nullptr) {
            lightRotation = lightObject->transform().rotation();
            toLight = -(lightRotation * glm::vec3(0, 0, 1));
            sunColor = Square(light->color) * std::max(light->intensity, 0.0f);
            shadowStrength = glm::clamp(light->shadowStrength, 0.0f, 1.0f);
        }
        toLight = glm::normalize(toLight);
        const bool shadows = light != nullptr && settings.shadows != ShadowMode::Off &&
                             shadowStrength > 0.0f && settings.shadowDistance > nearPlane;
        const int mapSize = ShadowMapSize(settings.shadowResolution);
        const float shadowDistance = std::min(settings.shadowDistance, farPlane);
        glm::mat4 lightViewProj(1.0f);
        glm::mat4 cameraPlacement =
            glm::translate(glm::mat4(1.0f), cameraPos) * glm::mat4_cast(ct.rotation());
        if (shadows) {
            lightViewProj = ShadowMatrix(cameraPlacement, fovY, aspect, nearPlane, shadowDistance,
                                         lightRotation, mapSize);
        }
        const Frustum viewFrustum(viewProj);
        const Frustum shadowFrustum(lightViewProj);
        const SunFootprint footprint(
            ViewSliceCorners(cameraPlacement, fovY, aspect, nearPlane, shadowDistance),
            SunView(lightRotation));
        InstanceView instanceView{viewFrustum};
        if (shadows) {
            instanceView.shadow = &shadowFrustum;
            instanceView.footprint = &footprint;
            instanceView.shadowTexelsPerMetre = ShadowTexelsPerMetre(lightViewProj, mapSize);
        }
        instanceView.toLight = toLight;
        instanceView.eye = cameraPos;
        instanceView.pixelsAtOneMetre = PixelsPerMetre(1.0f, fovY, height);
        BuildInstances(instanceView, *camera);

        // Our triangles wind outwards in the game's left-handed axes; the view's z flip mirrors
        // them, so front faces arrive clockwise.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);

        if (shadows) {
            EnsureShadowMap(mapSize);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glViewport(0, 0, mapSize, mapSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(depthOnly.id);
            glUniformMatrix4fv(depthOnly["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(lightViewProj));
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // Back faces into the map: what is lit never shadows itself.
            glCullFace(GL_FRONT);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 2.0f);
            for (auto& [key, g] : groups) {
                if (g.mesh != nullptr)
                    DrawInstances(*g.mesh, g.castersOffset, g.casters.size() / kInstanceFloats,
                                  &g.casterTiles, {&stats.shadowVertices, &stats.shadowTriangles});
            }
            glDisable(GL_POLYGON_OFFSET_FILL);
            glCullFace(GL_BACK);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glBindFramebuffer(GL_FRAMEBUFFER, samples > 0 ? multisample.fbo : (intoScene ? scene.fbo : 0));
            glViewport(0, 0, width, height);
        }

        Program& lit = !shadows ? litPlain : (settings.shadows == ShadowMode::Soft ? litSoft : litHard);
        glUseProgram(lit.id);
        glUniformMatrix4fv(lit["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
        // Light clip space to texture coordinates and depth in 0..1.
        const glm::mat4 toTexture =
            glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        const glm::mat4 shadowMatrix = toTexture * lightViewProj;
        glUniformMatrix4fv(lit["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform3fv(lit["uCameraPos"], 1, glm::value_ptr(cameraPos));
        glUniform3fv(lit["uToLight"], 1, glm::value_ptr(toLight));
        glUniform3fv(lit["uLightColor"], 1, glm::value_ptr(sunColor));
        const glm::vec3 ambient = Square(settings.ambientColor);
        const glm::vec3 skyTint = Square(glm::vec3(camera->skyColor));
        const glm::vec3 ambientSky = glm::mix(ambient, skyTint, 0.25f) * 1.1f;
        const glm::vec3 ambientGround = ambient * glm::vec3(0.62f, 0.58f, 0.52f);
        glUniform3fv(lit["uAmbientSky"], 1, glm::value_ptr(ambientSky));
        glUniform3fv(lit["uAmbientGround"], 1, glm::value_ptr(ambientGround));
        glUniform1f(lit["uShadowStrength"], shadowStrength);
        glUniform2f(lit["uShadowTexel"], 1.0f / static_cast<float>(mapSize),
                    0.5f / static_cast<float>(mapSize));
        glUniform1f(lit["uShadowSize"], static_cast<float>(mapSize));
        // Shadows fade out over the last fifth of the shadow distance instead of ending at a line.
        glUniform2f(lit["uShadowRange"], shadows ? shadowDistance * 0.8f : 0.0f,
                    shadows ? shadowDistance : 0.0f);
        glUniform3f(lit["uFog"], settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f);
        glUniform3fv(lit["uFogColor"], 1, glm::value_ptr(settings.fogColor));
        glUniform1i(lit["uShadowMap"], 0);
        // Without shadows the sampler still needs a depth texture behind it.
        if (!shadows) EnsureShadowMap(shadowSize > 0 ? shadowSize : 512);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        const PassLoad sceneLoad{&stats.sceneVertices, &stats.sceneTriangles};
        glBindSampler(0, &lit == &litSoft ? shadowUnfiltered : 0);
        for (const Group* g : drawOrder)
            DrawInstances(*g->mesh, g->visibleOffset, g->visible.size() / kInstanceFloats, &g->visibleTiles,
                          sceneLoad);

        // The sky fills what no mesh covered.
        glDepthMask(GL_FALSE);
        glUseProgram(sky.id);
        glUniform1f(sky["uClipDepth"], 1.0f);
        const glm::mat4 invViewProj = glm::inverse(viewProj);
        glUniformMatrix4fv(sky["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(invViewProj));
        glUniform3fv(sky["uCameraPos"], 1, glm::value_ptr(cameraPos));
        glUniform3fv(sky["uHorizon"], 1, glm::value_ptr(horizon));
        const glm::vec3 zenith(camera->skyColor);
        glUniform3fv(sky["uZenith"], 1, glm::value_ptr(zenith));
        glUniform3fv(sky["uToSun"], 1, glm::value_ptr(toLight));
        const glm::vec3 glow =
            light != nullptr ? light->color * std::min(light->intensity, 1.5f) : glm::vec3(0);
        glUniform3fv(sky["uSunColor"], 1, glm::value_ptr(glow));
        glDisable(GL_CULL_FACE);
        DrawFullScreen();

        // See-through meshes, then the labels hanging in the world, over the solid scene.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        glUseProgram(lit.id);
        for (auto& [key, g] : groups) {
            if (g.mesh != nullptr)
                DrawInstances(*g.mesh, g.seeThroughOffset, g.seeThrough.size() / kInstanceFloats,
                              &g.visibleTiles, sceneLoad);
        }
        glBindSampler(0, 0);
        glDisable(GL_CULL_FACE);
        DrawParticles(viewProj, ct.rotation());
        std::vector<const CanvasItem*> world;
        for (const CanvasItem& c : canvases) {
            if (c.canvas->renderMode == Canvas::RenderMode::WorldSpace) world.push_back(&c);
        }
        if (!world.empty()) {
            std::sort(world.begin(), world.end(), [&](const CanvasItem* a, const CanvasItem* b) {
                return glm::distance(glm::vec3(a->world[3]), cameraPos) >
                       glm::distance(glm::vec3(b->world[3]), cameraPos);
            });
            uiList.Clear();
            for (const CanvasItem* c : world) {
                // A label's kept list is drawn from while the tree keeps its shape; otherwise the walk
                // down its tree writes the list anew.
                const UiListMark mark = MarkOf(uiList);
                FontAtlas* labelFonts = fontsLoaded ? &fonts : nullptr;
                if (const CanvasPlan* kept = canvasPlans.Find(*c->object)) {
                    if (kept->empty()) continue;
                    const RectTransform* rt = kept->front().rect;
                    const glm::vec2 size = rt != nullptr ? rt->sizeDelta : glm::vec2(100.0f);
                    AppendPlannedCanvas(*kept, size, &c->world, labelFonts, sprites, uiList);
                } else {
                    const auto* rt = c->object->GetComponent<RectTransform>();
                    const glm::vec2 size = rt != nullptr ? rt->sizeDelta : glm::vec2(100.0f);
                    AppendCanvas(*c->object, size, &c->world, labelFonts, sprites, uiList,
                                 &canvasPlans.Renew(*c->object));
                }
                DropUnseen(uiList, mark, viewFrustum);
            }
            DrawUiList(viewProj, sprites);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Resolve and post-process.
    const int readSamples = unresolved && multisample.held > 0 ? multisample.held : 0;
    if (samples > 0 && camera != nullptr && readSamples == 0) ResolveScene(postNeeded);
    if (postNeeded) {
        PostProcess(post, nearPlane, farPlane, fovY, screenWidth, screenHeight, readSamples);
    } else if (scaled) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        StretchToScreen(screenWidth, screenHeight);
    } else if (intoScene || (samples > 0 && camera != nullptr)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    }
    width = screenWidth;
    height = screenHeight;
}

// ---------------------------------------------------------------- the public face

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->impl_->Init(error)) return nullptr;
    return r;
}

void Renderer::Render(Engine& engine) {
    impl_->Frame(engine);
}

void Renderer::Finish() {
    glFinish();
}

void Renderer::SetDrawableSize(int width, int height) {
    impl_->width = std::max(width, 1);
    impl_->height = std::max(height, 1);
}

bool Renderer::ReadRenderTexture(const std::string& name, std::vector<std::uint8_t>& rgba, int& width,
                                 int& height) const {
    return impl_->ReadRenderTexture(name, rgba, width, height);
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = impl_->width;
    height = impl_->height;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // The framebuffer's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return true;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}
std::string Renderer::description() const {
    return impl_->description;
}

}  // namespace engine
