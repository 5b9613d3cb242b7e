/*
 * Moves a content rectangle up and down behind a viewport by changing its anchored position. A
 * drag goes through OnDrag to ScrollBy, which converts canvas units and then has Clamp take back
 * any overshoot. Both do nothing without `content` or its RectTransform.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void ScrollRect::Awake() {
    if (!content && gameObject().childCount() > 0) content = ObjectRef(gameObject().GetChild(0));
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!interactable || !vertical) return;
    ScrollBy(data.delta.y, data.canvasSize);
}

void ScrollRect::ScrollBy(float delta, glm::vec2 canvasSize) {
    if (!content) return;
    auto* rt = content->GetComponent<RectTransform>();
    if (rt == nullptr) return;
    // Canvas units to the viewport's own units, in which the content's position is kept.
    const UiLayout view = ComputeLayout(gameObject(), canvasSize);
    // Column 1 is one viewport unit of y as seen on the canvas, so its length is the scale: at
    // 0.5, a drag of 10 moves the content 20.
    const float unit = glm::length(glm::vec2(view.toCanvas[1]));
    if (unit <= 0) return;
    rt->anchoredPosition.y += delta / unit;
    Clamp(canvasSize);
}

void ScrollRect::Clamp(glm::vec2 canvasSize) {
    if (!content) return;
    auto* rt = content->GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const UiLayout view = ComputeLayout(gameObject(), canvasSize);
    const UiLayout inner = ComputeLayout(*content, canvasSize);
    const float a = LocalPoint(view, inner.CanvasPoint(inner.localMin)).y;
    const float b = LocalPoint(view, inner.CanvasPoint(inner.localMax)).y;
    const float top = std::max(a, b);
    const float bottom = std::min(a, b);
    const float viewTop = view.localMax.y;
    const float viewBottom = view.localMin.y;
    float correction = 0;
    // With a viewport from -200 to 200, content spanning -450 to 150 rises by 50, and content
    // spanning -100 to 500 drops by 100.
    if (top - bottom <= viewTop - viewBottom || top < viewTop) {
        correction = viewTop - top;  // short content, or pulled down: its top meets the viewport's
    } else if (bottom > viewBottom) {
        correction = viewBottom - bottom;  // pushed up past its end
    }
    rt->anchoredPosition.y += correction;
}

void ScrollRect::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("vertical", vertical);
    r.Field("interactable", interactable);
}

}  // namespace engine
