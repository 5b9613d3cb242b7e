/*
 * Walks each active screen canvas depth first, laying objects out inside their parent's rectangle
 * and testing their images against the canvas bounds. One CoverWalk carries its two flags across
 * all the canvases, and the verdict is read only after the last of them, because an undrawn
 * texture met later cancels a cover found earlier.
 */
#include "platform/render/screen_cover.h"

#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// An image the draw list turns into one opaque quad of its plain colour over [0, canvasSize].
bool CoversCanvas(const Image& image, const UiLayout& layout, glm::vec2 canvasSize) {
    if (image.color.a < 1.0f || image.fillAmount < 1.0f || !image.sprite.empty()) return false;
    const glm::vec2 min = layout.localMin;
    const glm::vec2 max = layout.localMax;
    if (max.x <= min.x || max.y <= min.y) return false;
    const glm::vec2 a = layout.CanvasPoint(min);
    const glm::vec2 b = layout.CanvasPoint({max.x, min.y});
    const glm::vec2 c = layout.CanvasPoint(max);
    const glm::vec2 d = layout.CanvasPoint({min.x, max.y});
    // A turned rectangle leaves corners of the screen open.
    if (a.y != b.y || b.x != c.x || c.y != d.y || d.x != a.x) return false;
    // A mirrored or half-turned rectangle passes the test above with a and c swapped, so the
    // bounds are sorted first.
    const glm::vec2 low = glm::min(a, c);
    const glm::vec2 high = glm::max(a, c);
    return low.x <= 0.0f && low.y <= 0.0f && high.x >= canvasSize.x && high.y >= canvasSize.y;
}

struct CoverWalk {
    glm::vec2 canvasSize;
    // Held by reference, so the callable must outlive the walk.
    const std::function<bool(const std::string&)>& textureDrawn;
    bool covered = false;
    bool undrawnTexture = false;

    void Visit(const GameObject& o, const UiLayout* parentLayout) {
        if (!o.activeSelf() || undrawnTexture) return;
        // A null parentLayout marks the object the walk starts from, whose own Canvas must not end
        // it.
        if (parentLayout != nullptr && o.GetComponent<Canvas>() != nullptr) return;
        const UiLayout layout = parentLayout != nullptr ? LayoutInParent(o, *parentLayout, canvasSize)
                                                        : ComputeLayout(o, canvasSize);
        if (const auto* raw = o.GetComponent<RawImage>();
            raw != nullptr && !raw->texture.empty() && raw->color.a > 0.0f && !textureDrawn(raw->texture)) {
            undrawnTexture = true;
            return;
        }
        if (const auto* image = o.GetComponent<Image>();
            image != nullptr && CoversCanvas(*image, layout, canvasSize))
            covered = true;
        // The children borrow this call's layout, which lives on the stack until they have all
        // returned.
        for (int i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), &layout);
    }
};

}  // namespace

bool CoversScreen(const std::vector<const GameObject*>& screenCanvases, glm::vec2 canvasSize,
                  const std::function<bool(const std::string&)>& textureDrawn) {
    CoverWalk walk{canvasSize, textureDrawn};
    for (const GameObject* canvas : screenCanvases) {
        // Visit tests just activeSelf, so inactive ancestors above the canvas have to be caught
        // here.
        if (canvas->activeInHierarchy()) walk.Visit(*canvas, nullptr);
    }
    return walk.covered && !walk.undrawnTexture;
}

}  // namespace engine
