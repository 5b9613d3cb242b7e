#include "platform/ui/layout.h"

#include <cmath>

#include "platform/object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::mat3 RotateScale(float radians, glm::vec2 s) {
    const float c = std::cos(radians);
    const float n = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
    return m;
}
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

bool UiLayout::Contains(glm::vec2 p) const {
    const glm::vec2 a = CanvasPoint(localMin);
    const glm::vec2 b = CanvasPoint({localMax.x, localMin.y});
    const glm::vec2 c = CanvasPoint(localMax);
    const glm::vec2 d = CanvasPoint({localMin.x, localMax.y});
    const float s1 = Cross(b - a, p - a);
    const float s2 = Cross(c - b, p - b);
    const float s3 = Cross(d - c, p - c);
    const float s4 = Cross(a - d, p - d);
    const bool allPos = s1 >= 0 && s2 >= 0 && s3 >= 0 && s4 >= 0;
    const bool allNeg = s1 <= 0 && s2 <= 0 && s3 <= 0 && s4 <= 0;
    return (allPos || allNeg) && localMax.x > localMin.x && localMax.y > localMin.y;
}

float CanvasScale(glm::vec2 screen) {
    // Match width and height half each, in log space.
    const float lw = std::log2(screen.x / kReferenceResolution.x);
    const float lh = std::log2(screen.y / kReferenceResolution.y);
    return std::exp2(0.5f * lw + 0.5f * lh);
}

glm::vec2 CanvasSize(glm::vec2 screen) {
    return screen / CanvasScale(screen);
}

UiLayout LayoutInParent(const GameObject& object, const UiLayout& parentLayout, glm::vec2 canvasSize) {
    return LayoutInParent(object, object.GetComponent<RectTransform>(), object.GetComponent<Canvas>(),
                          parentLayout, canvasSize);
}

UiLayout LayoutInParent(const GameObject& object, const RectTransform* rt, const Canvas* canvas,
                        const UiLayout& parentLayout, glm::vec2 canvasSize) {
    // A canvas is the root of its interface whatever lies above it: a screen canvas covers the whole
    // canvas (its own rectangle, position and scale do not move it), a world canvas is its own
    // rectangle about its pivot and its object's transform places it in the world.
    if (canvas != nullptr) {
        UiLayout root;
        if (canvas->renderMode == Canvas::RenderMode::WorldSpace) {
            const glm::vec2 size = rt != nullptr ? rt->sizeDelta : canvasSize;
            const glm::vec2 pivot = rt != nullptr ? rt->pivot : glm::vec2(0.5f);
            root.localMin = -size * pivot;
            root.localMax = size * (glm::vec2(1.0f) - pivot);
        } else {
            root.localMax = canvasSize;
        }
        return root;
    }
    if (rt == nullptr) return parentLayout;
    return LayoutOfRect(*rt, object.transform(), parentLayout);
}

UiLayout LayoutOfRect(const RectTransform& rect, const Transform& transform, const UiLayout& parentLayout) {
    const RectTransform* rt = &rect;
    const glm::vec2 pMin = parentLayout.localMin;
    const glm::vec2 pSize = parentLayout.localMax - parentLayout.localMin;
    const glm::vec2 anchorMin = pMin + pSize * rt->anchorMin;
    const glm::vec2 anchorMax = pMin + pSize * rt->anchorMax;
    const glm::vec2 size = (anchorMax - anchorMin) + rt->sizeDelta;
    const glm::vec2 pivotPos = anchorMin + (anchorMax - anchorMin) * rt->pivot + rt->anchoredPosition;

    // Nearly every element is unturned: its angle is 0 without reading Euler angles back (the same
    // value, at a fraction of the cost for the hundreds of elements of a fight's floating panels).
    const glm::quat& rotation = transform.localRotation;
    const float angle = rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) ? 0.0f : transform.localEulerAngles().z;
    const glm::vec3 scale = transform.localScale;
    UiLayout out;
    out.localMin = -size * rt->pivot;
    out.localMax = size * (glm::vec2(1.0f) - rt->pivot);
    if (angle == 0.0f) {
        // Unturned: the product below without its terms that are zero, the same values at a third of
        // the work (a fight's floating panels lay out hundreds of elements a frame).
        const glm::mat3& parent = parentLayout.toCanvas;
        out.toCanvas[0] = parent[0] * scale.x;
        out.toCanvas[1] = parent[1] * scale.y;
        out.toCanvas[2] = parent[0] * pivotPos.x + parent[1] * pivotPos.y + parent[2];
        return out;
    }
    out.toCanvas =
        parentLayout.toCanvas * Translate(pivotPos) * RotateScale(glm::radians(angle), {scale.x, scale.y});
    return out;
}

UiLayout ComputeLayout(const GameObject& object, glm::vec2 canvasSize) {
    UiLayout parentLayout;
    if (object.GetComponent<Canvas>() == nullptr && object.parent() != nullptr) {
        parentLayout = ComputeLayout(*object.parent(), canvasSize);
    } else {
        parentLayout.localMax = canvasSize;
    }
    return LayoutInParent(object, parentLayout, canvasSize);
}

}  // namespace engine
