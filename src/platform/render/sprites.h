// The pictures an Image can show, by name. Built-in pictures are drawn by the renderer itself at any
// size: "" (plain colour), "rounded" (a rounded rectangle), "circle", "ring", "star" and "gradient"
// (light at the top, darker below). Others are registered at run time from RGBA pixels (icons the
// game paints); an Image whose sprite names neither draws the plain colour.
//
// One registry per engine: `Sprites::Of(engine)`. It holds pixels only, so it works headless too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;

struct SpritePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
    std::uint64_t version = 0;       // changes whenever the picture is registered again
};

class Sprites {
public:
    // The engine's registry, made on first use.
    static Sprites& Of(Engine& engine);
    static bool IsBuiltIn(std::string_view name);

    // Adds or replaces a picture. Returns false (and keeps nothing) when the sizes do not match.
    bool RegisterSprite(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);
    void Remove(const std::string& name) { pictures_.erase(name); }
    const SpritePicture* Find(const std::string& name) const;
    std::size_t size() const { return pictures_.size(); }

private:
    std::unordered_map<std::string, SpritePicture> pictures_;
    std::uint64_t nextVersion_ = 1;
};

}  // namespace engine
