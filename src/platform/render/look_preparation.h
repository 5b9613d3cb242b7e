// The looks (render settings) the renderer gets ready before the world shows them. A software
// renderer compiles a shader for each new pairing of program and drawing state at its first draw,
// tens of milliseconds each, so the first frame of a world under a new look would stall. While no
// camera draws the world (a logo, a fade), the renderer draws each look asked for here once, out of
// sight, one look a frame; what it has drawn once stays ready.
//
// The characters the coming texts use go here too: the renderer has its font atlas rasterise their
// glyphs on a thread of its own (see FontAtlas::RasteriseAhead), so a first screen full of labels
// only copies them into place.
//
// One list per engine: `LookPreparation::Of(engine)`. Headless nothing takes from it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render_settings.h"

namespace engine {

class Engine;

class LookPreparation {
public:
    // The engine's list, made on first use.
    static LookPreparation& Of(Engine& engine);

    void Prepare(const RenderSettings& look) { queued_.push_back(look); }
    // The oldest look still asked for, taken off the list; false when there is none.
    bool TakeNext(RenderSettings& look);
    std::size_t queued() const { return queued_.size(); }

    // Asks for the glyphs of every character of `text` (UTF-8).
    void PrepareGlyphs(std::string_view text) { glyphs_ += text; }
    // The characters asked for since the last call, taken off the list.
    std::string TakeGlyphs() { return std::exchange(glyphs_, std::string()); }

private:
    std::deque<RenderSettings> queued_;
    std::string glyphs_;
};

}  // namespace engine
