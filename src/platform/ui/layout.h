// Where an interface element lies. Rectangles are laid out in canvas units (the reference resolution
// 1080x1920 portrait, origin at the bottom left), scaled to the real screen by one factor that
// matches width and height half each, as a phone game's canvas scaler does.
//
// An element's own rectangle is anchored in its parent's: the anchors mark fractions of the parent,
// sizeDelta adds to the span between them, anchoredPosition moves the pivot from its anchored place.
// The object's local scale and its rotation about z then apply around the pivot, and pass on to the
// children (a popup that grows from 0 scales everything inside it).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Engine;
class RectTransform;
class Canvas;
class Transform;

struct UiLayout {
    // The element's rectangle in its own units, relative to its pivot.
    glm::vec2 localMin{0};
    glm::vec2 localMax{0};
    // Maps the element's own units to canvas units.
    glm::mat3 toCanvas{1.0f};

    glm::vec2 CanvasPoint(glm::vec2 local) const { return glm::vec2(toCanvas * glm::vec3(local, 1.0f)); }
    glm::vec2 CanvasCenter() const { return CanvasPoint((localMin + localMax) * 0.5f); }
    // Whether a canvas point falls inside the (possibly scaled or turned) rectangle.
    bool Contains(glm::vec2 canvasPoint) const;
};

constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

// Canvas size for a screen: the reference resolution stretched to the screen's aspect.
glm::vec2 CanvasSize(glm::vec2 screenPixels);
// Screen pixels per canvas unit.
float CanvasScale(glm::vec2 screenPixels);

// Lays out `object` (which carries a RectTransform) within its screen canvas. Objects without a
// RectTransform pass their parent's rectangle through unchanged.
UiLayout ComputeLayout(const GameObject& object, glm::vec2 canvasSize);
// The same for an object whose parent is already laid out as `parentLayout`, so a walk down the tree
// lays out each element once instead of climbing to the canvas for every one.
UiLayout LayoutInParent(const GameObject& object, const UiLayout& parentLayout, glm::vec2 canvasSize);
// The same with the object's RectTransform and Canvas already found (either may be null), for a walk
// that has looked at the object's components once for all it needs.
UiLayout LayoutInParent(const GameObject& object, const RectTransform* rect, const Canvas* canvas,
                        const UiLayout& parentLayout, glm::vec2 canvasSize);
// The same for an element without a Canvas whose RectTransform and transform are at hand: a walk
// that keeps its elements' parts skips looking for them among the components.
UiLayout LayoutOfRect(const RectTransform& rect, const Transform& transform, const UiLayout& parentLayout);

}  // namespace engine
