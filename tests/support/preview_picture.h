// A preview camera's render texture as a picture the render tests can ask about: which pixels show
// only the camera's clear colour, whether the edges are clear, how much of a region is painted, and
// the picture kept as a PNG where MONSTER_ISLES_SCREENSHOT_DIR says, for a person to look at.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/render/image_file.h"
#include "platform/window/window_service.h"

namespace testing_support {

struct PreviewPicture {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    glm::ivec3 clear{0};

    // The texture as last drawn; empty (w == 0) when the window has no such texture.
    static PreviewPicture Read(engine::WindowService& window, const std::string& texture,
                               const engine::Camera& camera) {
        PreviewPicture p;
        if (!window.ReadRenderTexture(texture, p.rgba, p.w, p.h)) return {};
        p.clear = glm::ivec3(glm::round(glm::vec3(camera.targetClearColor) * 255.0f));
        return p;
    }

    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(x)) *
                     4u];
    }
    bool IsClear(int x, int y) const {
        const std::uint8_t* c = At(x, y);
        return std::abs(c[0] - clear.r) <= 2 && std::abs(c[1] - clear.g) <= 2 &&
               std::abs(c[2] - clear.b) <= 2;
    }
    // Every fourth pixel of the top and bottom rows shows the clear colour: nothing of the world.
    bool EdgesAreClear() const {
        for (int x = 0; x < w; x += 4) {
            for (int y : {0, h - 1}) {
                if (!IsClear(x, y)) return false;
            }
        }
        return true;
    }
    // The share of every other pixel of [x0, x1) × [y0, y1) that is painted.
    double PaintedShare(int x0, int x1, int y0, int y1) const {
        int all = 0;
        int painted = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                ++all;
                painted += IsClear(x, y) ? 0 : 1;
            }
        }
        return all > 0 ? static_cast<double>(painted) / all : 0.0;
    }
    // Kept as `name`.png in MONSTER_ISLES_SCREENSHOT_DIR, when it is set; false if writing failed.
    bool KeepIfAsked(const std::string& name) const {
        const char* keep = std::getenv("MONSTER_ISLES_SCREENSHOT_DIR");
        if (keep == nullptr) return true;
        engine::RgbImage image{w, h, {}};
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* c = At(x, y);
                image.rgb.insert(image.rgb.end(), {c[0], c[1], c[2]});
            }
        }
        return engine::WritePng(std::string(keep) + "/" + name + ".png", image);
    }
};

}  // namespace testing_support
