// Interface trees as flat lists in drawing order, kept per canvas while the tree keeps its shape. A
// fight's labels are hundreds of small objects whose components lie all over the heap: finding each
// object's parts among its components, one object after another, cost the interface walk more than
// laying out and drawing them. Only what the tree holds is kept (which objects, which parts, in what
// order, which are active); every drawn field is still read afresh each frame. Kept lists are
// gathered again once Engine::treeVersion moves on (objects made, moved, destroyed, activated or
// deactivated, components added).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Text;

// The parts the interface walk reads (the first of each kind, as GetComponent finds it).
struct PlannedElement {
    const GameObject* object = nullptr;
    const RectTransform* rect = nullptr;
    const Image* image = nullptr;
    const RawImage* raw = nullptr;
    const Text* text = nullptr;
    const Button* button = nullptr;
    int parent = -1;  // the element it lies in; -1 for the canvas itself
};

class CanvasPlans {
public:
    // The canvas object first, then every active object below it in walk order (parents before
    // children, children in order), without the canvases inside it and what lies in them: those are
    // drawn on their own turn. Empty when the canvas is not active in the hierarchy.
    const std::vector<PlannedElement>& Of(const GameObject& canvas);

    // How many lists were gathered so far.
    std::uint64_t gathers() const { return gathers_; }
    std::size_t kept() const { return plans_.size(); }

private:
    struct Plan {
        std::vector<PlannedElement> elements;
        std::uint64_t version = 0;  // the tree's version it was gathered in
    };
    static bool Gather(const GameObject& o, int parent, std::vector<PlannedElement>& out);

    std::unordered_map<const GameObject*, Plan> plans_;
    std::uint64_t version_ = 0;  // the tree's version when last asked
    std::uint64_t gathers_ = 0;
};

}  // namespace engine
