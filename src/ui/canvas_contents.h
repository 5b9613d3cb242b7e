// The elements of world canvases as flat lists in walk order, with the parts that the screen boxes
// read (rectangle, picture, text), kept per canvas while the tree keeps its shape: a fight's floating
// panels are walked every frame, and finding each element's children and parts among its components
// cost more than laying it out. Active flags, colours, texts and rectangles are read afresh by the
// walk; only what the tree holds is kept, gathered again once the canvas's subtree version moves on.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

struct CanvasElement {
    const engine::GameObject* object = nullptr;
    const engine::RectTransform* rect = nullptr;  // the first one; none passes the parent's rectangle on
    const engine::Image* image = nullptr;         // the first one
    const engine::Text* text = nullptr;           // the first one
    int parent = -1;                              // the element it lies in; -1 for the canvas itself
    int end = 0;                                  // one past its last descendant
};

class CanvasContents {
public:
    static CanvasContents& Of(engine::Engine& engine);

    // The canvas first, then everything below it in walk order (parents before children, children in
    // order), without the canvases inside it and what lies in them: those are labels of their own.
    const std::vector<CanvasElement>& ElementsOf(const engine::GameObject& canvas);

private:
    struct Plan {
        std::vector<CanvasElement> elements;
        std::uint64_t version = 0;  // the canvas's subtree version it was gathered in
        std::uint64_t asked = 0;    // the tree's version when last asked for
    };
    // Adds `o` and what lies below it; false, adding nothing, for a canvas below the first.
    static bool Gather(const engine::GameObject& o, int parent, std::vector<CanvasElement>& out);

    std::unordered_map<const engine::GameObject*, Plan> plans_;
    std::uint64_t version_ = 0;  // the tree's version when last asked
};

}  // namespace game
