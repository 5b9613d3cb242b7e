// Turns interface trees (a Canvas and the Images, RawImages, Texts and Buttons under it) into coloured
// quads, in the order they are drawn: tree order, each object's Image, then RawImage, before its Text,
// a nested Canvas left for its own turn. The renderer draws the list; tests read it without a window.
//
// Built-in pictures are shapes the renderer's interface shader draws from the quad's own coordinates
// (`UiVertex::local`, `halfSize`), so they are sharp at any size and cost no texture.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/canvas_plans.h"

namespace engine {

class Engine;
class GameObject;
class FontAtlas;
class Sprites;

enum class UiShape {
    Plain = 0,
    Rounded = 1,
    Circle = 2,
    Ring = 3,
    Star = 4,
    Gradient = 5,
    Picture = 6,
    Glyph = 7
};

struct UiVertex {
    glm::vec3 position{0};  // canvas units (screen canvases) or world metres (world canvases)
    glm::vec2 uv{0};        // picture or atlas coordinates
    glm::vec2 local{0};     // the point within its rectangle, from the centre, in the element's units
    glm::vec2 halfSize{0};  // the rectangle's half size in the same units
    glm::vec4 color{1};
    float shape = 0;  // a UiShape
};

struct UiBatch {
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    std::string picture;  // the run-time picture the batch shows; empty when it needs none
    // `picture` names a camera's render texture rather than a sprite.
    bool renderTexture = false;
};

struct UiDrawList {
    // Four corners a quad, bottom left, bottom right, top right, top left; drawn as the triangles
    // 0 1 2 and 0 2 3 of its corners (UiQuadIndices), which a software renderer shades once each
    // instead of six times.
    static constexpr std::size_t kQuadCorners = 4;

    std::vector<UiVertex> vertices;  // kQuadCorners per quad
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
};

// Appends the canvas on `canvasObject`. Screen canvases are laid out on a canvas of `canvasSize`
// units; world canvases are placed by `toWorld` (the canvas object's world matrix). Text needs
// `fonts`; without them labels are skipped. With `record`, the walk also writes the canvas's list
// there (an emptied one, CanvasPlans::Renew) for the frames after it.
void AppendCanvas(const GameObject& canvasObject, glm::vec2 canvasSize, const glm::mat4* toWorld,
                  FontAtlas* fonts, const Sprites* sprites, UiDrawList& out, CanvasPlan* record = nullptr);

// The same for a canvas whose list is kept (CanvasPlans::Find): the same quads in the same order,
// without looking through each object's components again.
void AppendPlannedCanvas(const CanvasPlan& plan, glm::vec2 canvasSize, const glm::mat4* toWorld,
                         FontAtlas* fonts, const Sprites* sprites, UiDrawList& out);

}  // namespace engine
