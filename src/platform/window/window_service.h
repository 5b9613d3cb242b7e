// The game's window: an SDL window with an OpenGL ES 3.0 context (desktop OpenGL 3.3 core where ES
// is missing), its events turned into the engine's input, and the renderer drawing into it.
//
//   auto window = engine::CreateWindowService(engine, {}, &error);  // registers itself with the engine
//   while (!window->quitRequested()) engine.Frame(dt);               // BeginFrame polls, Render draws
//
// Each frame's BeginFrame reads the window's events into `engine.input()`: keys as engine::Key, the
// mouse as pointer 0 (while its left button is held), fingers as pointers 1, 2, ...; positions are
// in pixels with the origin at the BOTTOM left. It keeps `engine.screen()` at the drawable size,
// `renderSettings().display` at the size of the screen it is on, and follows
// `renderSettings().window` and `.fullscreen` (the game's wishes) at the next frame; the player's
// own changes (dragging the border, F11, which toggles full screen) are written back there. Closing
// the window sets quitRequested (whoever runs the loop then raises the application's quit); losing
// and regaining the focus raise the application's pause and resume.
//
// With SDL_VIDEODRIVER=offscreen (what SDL picks when there is no display) it runs without any
// display, drawing into an off-screen GL surface, so screenshots work on a bare machine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/renderer.h"

namespace engine {

struct WindowOptions {
    std::string title = "Monster Isles";
    int width = 540;  // portrait, like a phone
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // Waits for each frame to be fully drawn before the next begins: for measuring frame times.
    bool finishEachFrame = false;
};

class WindowService : public EngineService {
public:
    ~WindowService() override = default;

    virtual bool quitRequested() const = 0;
    // Writes the current frame, as the window shows it, to a PNG file.
    virtual bool Screenshot(const std::string& path) = 0;
    // Seconds from CreateWindowService to the end of the first frame shown; negative before it.
    virtual double TimeToFirstFrame() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool fullscreen() const = 0;
    virtual const RenderStats& renderStats() const = 0;
    // A camera's render texture as last drawn (see Renderer::ReadRenderTexture).
    virtual bool ReadRenderTexture(const std::string& name, std::vector<std::uint8_t>& rgba, int& width,
                                   int& height) const = 0;
    // The graphics context and driver ("OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe ...").
    virtual std::string description() const = 0;
};

// How CreateWindowService's error begins when a graphics context was there but the renderer could not
// start on it (a fault of ours rather than of the machine).
inline constexpr const char* kRendererFailed = "the renderer cannot start:";

// Opens the window and registers it as a service of `engine` (until it is destroyed, which must be
// before the engine goes). Returns null, with the reason in `error`, when no window or graphics
// context can be had.
std::unique_ptr<WindowService> CreateWindowService(Engine& engine, const WindowOptions& options = {},
                                                   std::string* error = nullptr);

}  // namespace engine
