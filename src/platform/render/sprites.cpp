/*
 * Keeps run-time pictures in a map by name and hands out pointers into it, with one registry per
 * engine stored as a service.
 */
#include "platform/render/sprites.h"

#include <array>
#include <memory>

#include "platform/engine.h"

namespace engine {

Sprites& Sprites::Of(Engine& engine) {
    if (Sprites* s = engine.GetService<Sprites>()) return *s;
    return engine.SetService(std::make_shared<Sprites>());
}

bool Sprites::IsBuiltIn(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kBuiltIn{"",     "rounded", "circle",
                                                              "ring", "star",    "gradient"};
    for (std::string_view b : kBuiltIn) {
        if (b == name) return true;
    }
    return false;
}

bool Sprites::RegisterSprite(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || IsBuiltIn(name)) return false;
    // Widening before the multiplication keeps large sizes from overflowing int. A 2 by 3 picture
    // needs 24 bytes.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) return false;
    SpritePicture& p = pictures_[name];
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    // One counter serves all names, so a picture removed and registered again still gets a version
    // it never had.
    p.version = nextVersion_++;
    return true;
}

const SpritePicture* Sprites::Find(const std::string& name) const {
    const auto it = pictures_.find(name);
    return it != pictures_.end() ? &it->second : nullptr;
}

}  // namespace engine
