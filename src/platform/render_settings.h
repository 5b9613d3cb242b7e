// What the renderer is asked to draw with: fog, shadows, anti-aliasing and the post-processing
// stack. The game sets these (quality levels, the map view's wider shadows); the renderer reads them
// each frame. They exist headless too, where nothing draws them.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class ShadowMode { Off = 0, Hard = 1, Soft = 2 };
enum class ShadowResolution { Low = 0, Medium = 1, High = 2 };

struct Resolution {
    int width = 0;
    int height = 0;
};

struct PostProcessing {
    // The post-processing volume itself: while it is off no effect is drawn, whatever the switches
    // below say (they keep their values).
    bool enabled = true;
    bool ambientOcclusion = false;
    bool vignette = false;
    float vignetteIntensity = 0.3f;
    float vignetteSmoothness = 0.4f;
    bool bloom = false;
    float bloomIntensity = 0.5f;
    bool depthOfField = false;
    bool chromaticAberration = false;
    bool motionBlur = false;
};

struct RenderSettings {
    bool fog = true;
    glm::vec3 fogColor{0.72f, 0.84f, 0.93f};
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
    glm::vec3 ambientColor{0.45f, 0.47f, 0.52f};

    ShadowMode shadows = ShadowMode::Hard;
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    float shadowDistance = 70.0f;
    int antiAliasing = 0;  // multisample count: 0, 2 or 4
    // The size of the 3D picture against the screen's (0.25 to 1): below 1 the world is drawn
    // smaller and stretched to the screen, the interface stays sharp at the screen's own size.
    float renderScale = 1.0f;
    int qualityLevel = 1;
    PostProcessing post;

    // The screen resolutions a player may pick (the game fills it), and which one is in use.
    std::vector<Resolution> resolutions{{1080, 1920}};
    int currentResolution = 0;

    // The window as it should be: its size while not full screen, and whether it fills the screen.
    // The window follows changes at the next frame, and writes back what the player does to it
    // (dragging its border, F11). `display` is the size of the screen it is on; headless, with no
    // screen, a phone's.
    Resolution display{1080, 1920};
    Resolution window{540, 960};
    bool fullscreen = false;
};

}  // namespace engine
