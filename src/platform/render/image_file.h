// PNG files of RGB pixels: screenshots are written with it, and tests read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top row first, 3 bytes a pixel
};

bool WritePng(const std::string& path, const RgbImage& image);
// An empty image when the file cannot be read.
RgbImage ReadPng(const std::string& path);

}  // namespace engine
