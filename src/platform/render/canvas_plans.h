// Interface trees as flat lists in drawing order, kept per canvas while the tree keeps its shape. A
// fight's labels are hundreds of small objects whose components lie all over the heap: finding each
// object's parts among its components, one object after another, cost the interface walk more than
// laying out and drawing them. Only what the tree holds is kept (which objects, which parts, in what
// order, which are active); every drawn field is still read afresh each frame. A kept list is good
// until the canvas's subtree version moves on (objects made, moved, destroyed, activated or
// deactivated, components added below it); the walk that draws a canvas then writes its list anew
// as it goes. An empty list (a canvas drawn while hidden) is never kept.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Button;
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

// A canvas's list: the canvas object first, then every active object below it in walk order (parents
// before children, children in order), without the canvases inside it and what lies in them (those
// are drawn on their own turn). Empty when the canvas is not active in the hierarchy.
using CanvasPlan = std::vector<PlannedElement>;

class CanvasPlans {
public:
    // The canvas's kept list, or null when it has none or its tree changed since it was written.
    const CanvasPlan* Find(const GameObject& canvas);
    // The canvas's list emptied, to be written anew in the tree's current shape.
    CanvasPlan& Renew(const GameObject& canvas);

    // How many lists were written so far.
    std::uint64_t renewals() const { return renewals_; }
    std::size_t kept() const { return plans_.size(); }

private:
    struct Plan {
        CanvasPlan elements;
        std::uint64_t version = 0;  // the canvas's subtree version it was written in
        std::uint64_t asked = 0;    // the tree's version when it was last asked for
    };
    // Lets go of the lists nobody asked for since the tree last changed (a label gone, a panel closed).
    void Prune(std::uint64_t version);

    std::unordered_map<const GameObject*, Plan> plans_;
    std::uint64_t version_ = 0;  // the tree's version when last asked
    std::uint64_t renewals_ = 0;
};

}  // namespace engine
