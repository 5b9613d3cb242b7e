#include "platform/render/ui_draw_list.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/render/font_atlas.h"
#include "platform/render/sprites.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

// A not-interactable button shows its picture this much darker.
constexpr float kDisabledShade = 0.6f;

UiShape ShapeOf(const std::string& sprite, const Sprites* sprites) {
    if (sprite.empty()) return UiShape::Plain;
    if (sprite == "rounded") return UiShape::Rounded;
    if (sprite == "circle") return UiShape::Circle;
    if (sprite == "ring") return UiShape::Ring;
    if (sprite == "star") return UiShape::Star;
    if (sprite == "gradient") return UiShape::Gradient;
    if (sprites != nullptr && sprites->Find(sprite) != nullptr) return UiShape::Picture;
    return UiShape::Plain;
}

class Emitter {
public:
    Emitter(const UiLayout& layout, const glm::mat4* toWorld, UiDrawList& out)
        : layout_(layout), toWorld_(toWorld), out_(out) {}

    // A quad over [min, max] of the element's own units; `rectMin`/`rectMax` is the whole rectangle
    // the shape is drawn in (a partly filled bar shows the left part of its shape).
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 rectMin,
              glm::vec2 rectMax, glm::vec4 color, UiShape shape, const std::string& picture,
              bool renderTexture = false) {
        StartBatch(shape == UiShape::Picture ? picture : std::string(), renderTexture);
        const glm::vec2 centre = (rectMin + rectMax) * 0.5f;
        const glm::vec2 half = (rectMax - rectMin) * 0.5f;
        const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
        const glm::vec2 uvs[4] = {
            {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
        static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
        for (int i : kOrder) {
            UiVertex v;
            const glm::vec2 canvasPoint = layout_.CanvasPoint(corners[i]);
            v.position = toWorld_ != nullptr ? glm::vec3(*toWorld_ * glm::vec4(canvasPoint, 0.0f, 1.0f))
                                             : glm::vec3(canvasPoint, 0.0f);
            v.uv = uvs[i];
            v.local = corners[i] - centre;
            v.halfSize = half;
            v.color = color;
            v.shape = static_cast<float>(shape);
            out_.vertices.push_back(v);
        }
        out_.batches.back().vertexCount += 6;
    }

private:
    void StartBatch(const std::string& picture, bool renderTexture) {
        if (!out_.batches.empty()) {
            UiBatch& last = out_.batches.back();
            if (picture.empty() || (last.picture == picture && last.renderTexture == renderTexture)) return;
            if (last.picture.empty()) {
                last.picture = picture;
                last.renderTexture = renderTexture;
                return;
            }
        }
        UiBatch b;
        b.firstVertex = out_.vertices.size();
        b.picture = picture;
        b.renderTexture = renderTexture;
        out_.batches.push_back(b);
    }

    const UiLayout& layout_;
    const glm::mat4* toWorld_;
    UiDrawList& out_;
};

struct Walker {
    glm::vec2 canvasSize;
    const glm::mat4* toWorld;
    FontAtlas* fonts;
    const Sprites* sprites;
    UiDrawList& out;

    // `parentLayout` is null for the root, which is laid out from scratch.
    void Visit(const GameObject& o, const UiLayout* parentLayout) {
        if (!o.activeSelf()) return;
        if (parentLayout != nullptr && o.GetComponent<Canvas>() != nullptr) return;  // drawn on its own turn
        const UiLayout layout = parentLayout != nullptr ? LayoutInParent(o, *parentLayout, canvasSize)
                                                        : ComputeLayout(o, canvasSize);
        const auto* image = o.GetComponent<Image>();
        const auto* raw = o.GetComponent<RawImage>();
        const auto* text = o.GetComponent<Text>();
        if (image != nullptr || raw != nullptr || text != nullptr) {
            Emitter emit(layout, toWorld, out);
            if (image != nullptr) DrawImage(o, *image, layout, emit);
            if (raw != nullptr) DrawRawImage(*raw, layout, emit);
            if (text != nullptr) DrawText(*text, layout, emit);
        }
        for (int i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), &layout);
    }

    void DrawImage(const GameObject& o, const Image& image, const UiLayout& layout, Emitter& emit) {
        glm::vec4 color = image.color;
        if (const auto* button = o.GetComponent<Button>(); button != nullptr && !button->interactable) {
            color = glm::vec4(glm::vec3(color) * kDisabledShade, color.a);
        }
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (color.a <= 0.0f || fill <= 0.0f) return;
        const UiShape shape = ShapeOf(image.sprite, sprites);
        const glm::vec2 min = layout.localMin;
        const glm::vec2 max = layout.localMax;
        if (max.x <= min.x || max.y <= min.y) return;
        const glm::vec2 filledMax{min.x + (max.x - min.x) * fill, max.y};
        emit.Quad(min, filledMax, {0, 0}, {fill, 1}, min, max, color, shape, image.sprite);
    }

    void DrawRawImage(const RawImage& raw, const UiLayout& layout, Emitter& emit) {
        if (raw.texture.empty() || raw.color.a <= 0.0f) return;
        const glm::vec2 min = layout.localMin;
        const glm::vec2 max = layout.localMax;
        if (max.x <= min.x || max.y <= min.y) return;
        // A render texture's first row is its bottom one, a sprite's its top one: v runs the other way.
        emit.Quad(min, max, {0, 1}, {1, 0}, min, max, raw.color, UiShape::Picture, raw.texture, true);
    }

    void DrawText(const Text& text, const UiLayout& layout, Emitter& emit) {
        if (fonts == nullptr || text.text.empty() || text.color.a <= 0.0f) return;
        const TextBlock& block = fonts->CachedLayout(text.text, static_cast<float>(text.fontSize), text.bold,
                                                     text.alignment, layout.localMin, layout.localMax);
        for (const GlyphQuad& g : block.glyphs) {
            emit.Quad(g.min, g.max, g.uvMin, g.uvMax, g.min, g.max, text.color, UiShape::Glyph,
                      std::string());
        }
    }
};

}  // namespace

void AppendCanvas(const GameObject& canvasObject, glm::vec2 canvasSize, const glm::mat4* toWorld,
                  FontAtlas* fonts, const Sprites* sprites, UiDrawList& out) {
    if (!canvasObject.activeInHierarchy()) return;
    Walker walker{canvasSize, toWorld, fonts, sprites, out};
    walker.Visit(canvasObject, nullptr);
}

}  // namespace engine
