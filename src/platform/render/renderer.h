// The renderer: draws what the active camera sees, then the interface, with the graphics context that
// is current when it is made (the window's). Each frame it reads the scene as it is — every active
// MeshRenderer, the first active Camera without a target texture and the first Light in engine
// order, the cameras with target textures, every active Canvas and ParticleSystem — and the engine's
// RenderSettings (fog, shadows, anti-aliasing, post-processing).
//
// A frame: each active camera with a target texture draws its layers into that texture (engine
// order); the sun's shadow map; the lit scene (instanced: one draw per shared mesh), the sky, see-
// through meshes, the particles of all emitters (one draw for the painted ones, one for the glowing
// ones) and world-space canvases, into a multisampled target when anti-aliasing is on; the
// post-processing stack; the screen-space canvases on top (sortingOrder, then engine order).
//
// OpenGL ES 3.0 or desktop OpenGL 3.3 core, whichever the context is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;       // every draw command of the last frame, interface included
    int meshRenderers = 0;   // active MeshRenderers found
    int instancesDrawn = 0;  // of them, drawn by the camera (the rest were outside the view)
    int shadowCasters = 0;   // drawn into the shadow map
    // What the software renderer's calling thread works through: every corner it shades and every
    // triangle it sets up, in the camera's scene pass (see-through meshes included) and the shadow map.
    int sceneVertices = 0, sceneTriangles = 0;
    int shadowVertices = 0, shadowTriangles = 0;
    int meshesCached = 0;  // distinct meshes held
    int uiQuads = 0;
    int particles = 0;       // live particles drawn, in at most two draws
    int renderTextures = 0;  // cameras that drew into a texture
    // An opaque interface cover hid the world: it went through its draws, but was left unshaded.
    bool worldHidden = false;
};

class Renderer final : public EngineService {
public:
    // Needs a current context; returns null (and why, in `error`) when it is not usable.
    static std::unique_ptr<Renderer> Create(std::string* error);
    ~Renderer() override;

    // Draws the frame into the default framebuffer of the size last given to SetDrawableSize.
    void Render(Engine& engine) override;
    void SetDrawableSize(int width, int height);

    // Waits until the frame drawn so far is complete (for measuring: an off-screen surface's swap
    // does not wait, and a software renderer may otherwise never draw frames nobody reads).
    void Finish();

    // The default framebuffer as it is now, top row first, 4 bytes a pixel.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // A camera's render texture as last drawn, BOTTOM row first, 4 bytes a pixel; false when no
    // camera has drawn it.
    bool ReadRenderTexture(const std::string& name, std::vector<std::uint8_t>& rgba, int& width,
                           int& height) const;

    const RenderStats& stats() const;
    // "OpenGL ES 3.2 Mesa ..." and the like.
    std::string description() const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
