// The renderer's window for the render tests: always on SDL's off-screen driver, so that a test never
// shows a window and runs where there is no display, and a screenshot of it read back as pixels.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/image_file.h"
#include "platform/window/window_service.h"

namespace testing_support {

// Opens the window on `e`; null, with the reason in `error`, when it cannot be opened here.
inline std::unique_ptr<engine::WindowService> OpenOffscreenWindow(engine::Engine& e, std::string& error,
                                                                  const engine::WindowOptions& options = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return engine::CreateWindowService(e, options, &error);
}

// Writes the window's last frame to `path` and reads it back; empty when nothing could be written.
inline engine::RgbImage ShootAndRead(engine::WindowService& window, const std::string& path) {
    EXPECT_TRUE(window.Screenshot(path)) << path;
    return engine::ReadPng(path);
}

}  // namespace testing_support

// After OpenOffscreenWindow, in a test body or set-up: a renderer that could not start on a graphics
// context that was there is our fault and fails the test; a machine with no context skips it.
#define SKIP_WITHOUT_GRAPHICS(window, error)                                                   \
    do {                                                                                       \
        if (!(window) && (error).rfind(engine::kRendererFailed, 0) == 0) FAIL() << (error);    \
        if (!(window)) GTEST_SKIP() << "no graphics context can be created here: " << (error); \
    } while (false)
