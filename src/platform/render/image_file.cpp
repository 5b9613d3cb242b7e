/*
 * Passes RGB images to and from PNG files through the stb libraries, reporting failure by false or
 * an empty image.
 */
#include "platform/render/image_file.h"

#include <stb_image.h>        // Required for: reading PNG files
#include <stb_image_write.h>  // Required for: writing PNG files

namespace engine {

bool WritePng(const std::string& path, const RgbImage& image) {
    // The buffer must match the size exactly, as stb reads width * height * 3 bytes from it.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3u) {
        return false;
    }
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

RgbImage ReadPng(const std::string& path) {
    RgbImage image;
    int comp = 0;
    // The final 3 makes stb convert to RGB; `comp` receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &comp, 3);
    if (data == nullptr) return {};
    image.rgb.assign(
        data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3u);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
