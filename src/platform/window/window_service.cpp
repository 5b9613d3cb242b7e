#include "platform/window/window_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string_view>
#include <vector>

#include <SDL.h>  // Required for: the window, its GL context and events

#include "platform/render/image_file.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

bool MapKey(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDL_SCANCODE_TAB:
            key = Key::Tab;
            return true;
        case SDL_SCANCODE_M:
            key = Key::M;
            return true;
        case SDL_SCANCODE_F11:
            key = Key::F11;
            return true;
        case SDL_SCANCODE_F12:
            key = Key::F12;
            return true;
        default:
            return false;
    }
}

class SdlWindowService final : public WindowService {
public:
    SdlWindowService(Engine& engine, Clock::time_point started) : engine_(engine), started_(started) {}

    ~SdlWindowService() override {
        engine_.RemoveService(this);
        renderer_.reset();
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        // SDL's video stays up for the rest of the process (see StartVideo).
    }

    // SDL's video, and with it the graphics driver, is started once and kept until the process ends.
    // Shutting it down unloads the driver, whose own start-up allocations then look leaked to the
    // sanitizers' leak check; keeping it also makes a second window (a test's) open faster.
    // SDL unloads the GL library with the last GL window, so one extra hold is taken on it, with
    // the settings the first window's context was made with.
    static void KeepGraphicsLibrary() {
        static bool held = false;
        if (!held && SDL_GL_LoadLibrary(nullptr) == 0) held = true;
    }

    static bool StartVideo(std::string* error) {
        static bool started = false;
        if (started) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error != nullptr) *error = std::string("no video: ") + SDL_GetError();
            return false;
        }
        started = true;
        return true;
    }

    bool Open(const WindowOptions& options, std::string* error) {
        if (!StartVideo(error)) return false;
        // Fingers are pointers of their own; the mouse copies SDL would make of them would double them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        std::string reasons;
        bool hadContext = false;
        // ES 3.0 first, desktop 3.3 core where ES is missing.
        for (const bool es : {true, false}) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                                es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
            if (window_ == nullptr) {
                reasons += std::string(es ? " ES window: " : " GL window: ") + SDL_GetError();
                continue;
            }
            context_ = SDL_GL_CreateContext(window_);
            if (context_ != nullptr) {
                hadContext = true;
                SDL_GL_MakeCurrent(window_, context_);
                std::string why;
                renderer_ = Renderer::Create(&why);
                if (renderer_) break;
                reasons += std::string(es ? " ES: " : " GL: ") + why;
                SDL_GL_DeleteContext(context_);
                context_ = nullptr;
            } else {
                reasons += std::string(es ? " ES context: " : " GL context: ") + SDL_GetError();
            }
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (!renderer_) {
            if (error != nullptr) {
                *error = (hadContext ? kRendererFailed : "no graphics context:") + reasons;
            }
            return false;
        }
        KeepGraphicsLibrary();
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
        finishEachFrame_ = options.finishEachFrame;
        fullscreen_ = options.fullscreen;
        appliedWindow_ = {options.width, options.height};
        ReadDisplay();
        // What the game asked for before the window was there applies at the first frame.
        UpdateScreen();
        engine_.AddService(this);
        return true;
    }

    // ---------------------------------------------------------------- EngineService

    void BeginFrame(Engine& engine) override {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) Handle(engine, e);
        ApplyWindowSettings();
        UpdateScreen();
    }

    void Render(Engine& engine) override {
        Draw(engine);
        SDL_GL_SwapWindow(window_);
        if (finishEachFrame_ || firstFrame_ < 0) renderer_->Finish();
        if (firstFrame_ < 0) firstFrame_ = std::chrono::duration<double>(Clock::now() - started_).count();
    }

    // ---------------------------------------------------------------- WindowService

    bool quitRequested() const override { return quit_; }

    bool Screenshot(const std::string& path) override {
        // Drawn again rather than read back after the swap, when the back buffer's content is gone.
        Draw(engine_);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        if (!renderer_->ReadPixels(rgba, w, h)) return false;
        RgbImage image;
        image.width = w;
        image.height = h;
        image.rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3u);
        for (std::size_t i = 0, n = image.rgb.size() / 3; i < n; ++i) {
            image.rgb[i * 3] = rgba[i * 4];
            image.rgb[i * 3 + 1] = rgba[i * 4 + 1];
            image.rgb[i * 3 + 2] = rgba[i * 4 + 2];
        }
        return WritePng(path, image);
    }

    double TimeToFirstFrame() const override { return firstFrame_; }

    void SetFullscreen(bool on) override {
        engine_.renderSettings().fullscreen = on;
        ApplyWindowSettings();
        UpdateScreen();
    }
    bool fullscreen() const override { return fullscreen_; }
    const RenderStats& renderStats() const override { return renderer_->stats(); }
    std::string description() const override { return renderer_->description(); }
    bool ReadRenderTexture(const std::string& name, std::vector<std::uint8_t>& rgba, int& width,
                           int& height) const override {
        return renderer_->ReadRenderTexture(name, rgba, width, height);
    }

private:
    void Draw(Engine& engine) {
        SDL_GL_MakeCurrent(window_, context_);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        renderer_->SetDrawableSize(w, h);
        renderer_->Render(engine);
    }

    void UpdateScreen() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w > 0 && h > 0) {
            engine_.screen().width = w;
            engine_.screen().height = h;
        }
    }

    // The size of the screen the window is on (its desktop mode); left as it was when SDL has none.
    // The off-screen driver has no screen: the 1024 x 768 it reports is made up, and taking it
    // would shrink every picture drawn off screen below the game's own size.
    void ReadDisplay() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr && std::string_view(driver) == "offscreen") return;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0)
            engine_.renderSettings().display = {mode.w, mode.h};
    }

    // Follows the game's wishes for the window: full screen on or off (the desktop's own mode, so
    // that nothing flickers), and the window's size while not full screen.
    void ApplyWindowSettings() {
        RenderSettings& settings = engine_.renderSettings();
        if (settings.fullscreen != fullscreen_) {
            if (SDL_SetWindowFullscreen(window_, settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) ==
                0) {
                fullscreen_ = settings.fullscreen;
                // The sizes the system reports while it changes over are its own, not the player's:
                // the full screen's size can arrive after the window is back.
                toggledAt_ = Clock::now();
                if (!fullscreen_) SDL_SetWindowSize(window_, appliedWindow_.width, appliedWindow_.height);
            } else {
                settings.fullscreen = fullscreen_;
            }
        }
        const Resolution wanted = settings.window;
        if (wanted.width <= 0 || wanted.height <= 0) {
            settings.window = appliedWindow_;
            return;
        }
        if (wanted.width == appliedWindow_.width && wanted.height == appliedWindow_.height) return;
        appliedWindow_ = wanted;
        // Full screen keeps its size; the window takes the new one when it comes back.
        SDL_SetWindowSize(window_, wanted.width, wanted.height);
        if (!fullscreen_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

    // The player dragged the window's border: the game hears the new size.
    void WindowResized() {
        if (fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
        if (Clock::now() - toggledAt_ < std::chrono::seconds(1)) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return;
        appliedWindow_ = {w, h};
        engine_.renderSettings().window = appliedWindow_;
    }

    glm::vec2 FingerPixels(float x, float y) const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {x * static_cast<float>(w), (1.0f - y) * static_cast<float>(h)};
    }

    glm::vec2 MousePixels(int x, int y) const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
    }

    // Fingers get the smallest free pointer id from 1 up, and keep it until they lift.
    int FingerId(SDL_FingerID finger, bool allocate) {
        if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
        if (!allocate) return -1;
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken =
                std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
            if (!taken) break;
        }
        fingers_[finger] = id;
        return id;
    }

    void Handle(Engine& engine, const SDL_Event& e) {
        Input& input = engine.input();
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    WindowResized();
                    UpdateScreen();
                }
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) ReadDisplay();
                // Losing the focus pauses the application (a phone's game sent to the background).
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.RaiseApplicationPause(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.RaiseApplicationPause(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key key{};
                if (!MapKey(e.key.keysym.scancode, key)) break;
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.repeat != 0) break;
                input.SetKey(key, down);
                if (down && key == Key::F11) SetFullscreen(!engine.renderSettings().fullscreen);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                input.PointerDown(0, MousePixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                input.PointerMove(0, MousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                    break;
                mouseDown_ = false;
                input.PointerUp(0, MousePixels(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN:
                input.PointerDown(FingerId(e.tfinger.fingerId, true), FingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION: {
                const int id = FingerId(e.tfinger.fingerId, false);
                if (id > 0) input.PointerMove(id, FingerPixels(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = FingerId(e.tfinger.fingerId, false);
                if (id > 0) input.PointerUp(id, FingerPixels(e.tfinger.x, e.tfinger.y));
                fingers_.erase(e.tfinger.fingerId);
                break;
            }
            default:
                break;
        }
    }

    Engine& engine_;
    Clock::time_point started_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool mouseDown_ = false;
    bool finishEachFrame_ = false;
    Resolution appliedWindow_;
    Clock::time_point toggledAt_{};
    double firstFrame_ = -1.0;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

std::unique_ptr<WindowService> CreateWindowService(Engine& engine, const WindowOptions& options,
                                                   std::string* error) {
    auto window = std::make_unique<SdlWindowService>(engine, Clock::now());
    if (!window->Open(options, error)) return nullptr;
    return window;
}

}  // namespace engine
