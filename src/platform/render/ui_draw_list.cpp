// The walk down an interface tree that lays each element out once and appends its quads.
#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <string_view>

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

// The picture of a quad that needs none (a glyph, a built-in shape), named without a new string
// for each of a fight's thousands of glyphs.
const std::string kNoPicture;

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

// Where an element's own units land: canvas units on the screen, metres in the world. Only the rows
// and columns an interface point uses are worked out, in the order the full matrix products add them,
// so a corner lands exactly where the products would put it at a fraction of their cost.
struct Placement {
    const glm::mat3& toCanvas;
    const glm::mat4* toWorld;

    glm::vec3 At(glm::vec2 p) const {
        const glm::vec2 c{toCanvas[0].x * p.x + toCanvas[1].x * p.y + toCanvas[2].x,
                          toCanvas[0].y * p.x + toCanvas[1].y * p.y + toCanvas[2].y};
        if (toWorld == nullptr) return {c, 0.0f};
        const glm::mat4& w = *toWorld;
        return glm::vec3(w[0]) * c.x + glm::vec3(w[1]) * c.y + glm::vec3(w[3]);
    }
};

class Emitter {
public:
    Emitter(const UiLayout& layout, const glm::mat4* toWorld, UiDrawList& out)
        : place_{layout.toCanvas, toWorld}, out_(out) {}

    // A quad over [min, max] of the element's own units; `rectMin`/`rectMax` is the whole rectangle
    // the shape is drawn in (a partly filled bar shows the left part of its shape).
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 rectMin,
              glm::vec2 rectMax, glm::vec4 color, UiShape shape, const std::string& picture,
              bool renderTexture = false) {
        StartBatch(shape == UiShape::Picture ? picture : kNoPicture, renderTexture);
        const glm::vec2 centre = (rectMin + rectMax) * 0.5f;
        const glm::vec2 half = (rectMax - rectMin) * 0.5f;
        const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
        const glm::vec2 uvs[4] = {
            {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
        for (int i = 0; i < 4; ++i) {
            UiVertex& v = out_.vertices.emplace_back();
            v.position = place_.At(corners[i]);
            v.uv = uvs[i];
            v.local = corners[i] - centre;
            v.halfSize = half;
            v.color = color;
            v.shape = static_cast<float>(shape);
        }
        out_.batches.back().vertexCount += UiDrawList::kQuadCorners;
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

    Placement place_;
    UiDrawList& out_;
};

// The components the walk reads, found in one look over the object's list (the first of each kind,
// as GetComponent finds it): a fight's labels are hundreds of small objects a frame.
struct Parts {
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    const Image* image = nullptr;
    const RawImage* raw = nullptr;
    const Text* text = nullptr;
    const Button* button = nullptr;

    explicit Parts(const GameObject& o) {
        for (const auto& c : o.components()) {
            const std::string_view name = c->TypeName();
            if (name == RectTransform::kTypeName) {
                Keep(rect, c.get());
            } else if (name == Text::kTypeName) {
                Keep(text, c.get());
            } else if (name == Image::kTypeName) {
                Keep(image, c.get());
            } else if (name == Canvas::kTypeName) {
                Keep(canvas, c.get());
            } else if (name == RawImage::kTypeName) {
                Keep(raw, c.get());
            } else if (name == Button::kTypeName) {
                Keep(button, c.get());
            }
        }
    }

private:
    template <class T>
    static void Keep(const T*& slot, const Component* c) {
        if (slot == nullptr) slot = ComponentAs<T>(c);
    }
};

struct Walker {
    glm::vec2 canvasSize;
    const glm::mat4* toWorld;
    FontAtlas* fonts;
    const Sprites* sprites;
    UiDrawList& out;
    CanvasPlan* record = nullptr;  // where the walk writes the canvas's list, if anywhere

    // `parentLayout` is null for the root, which is laid out from scratch; `parentIndex` is the
    // parent's place in `record`.
    void Visit(const GameObject& o, const UiLayout* parentLayout, int parentIndex = -1) {
        if (!o.activeSelf()) return;
        const auto& kids = o.children();
        for (const auto& child : kids) FetchAhead(child.get(), sizeof(GameObject));
        const Parts parts(o);
        if (parentLayout != nullptr && parts.canvas != nullptr) return;  // drawn on its own turn
        int index = -1;
        if (record != nullptr) {
            index = static_cast<int>(record->size());
            record->push_back(
                {&o, parts.rect, parts.image, parts.raw, parts.text, parts.button, parentIndex});
        }
        const UiLayout layout = parentLayout != nullptr
                                    ? LayoutInParent(o, parts.rect, parts.canvas, *parentLayout, canvasSize)
                                    : ComputeLayout(o, canvasSize);
        if (parts.image != nullptr || parts.raw != nullptr || parts.text != nullptr) {
            Emitter emit(layout, toWorld, out);
            if (parts.image != nullptr) DrawImage(*parts.image, parts.button, layout, emit);
            if (parts.raw != nullptr) DrawRawImage(*parts.raw, layout, emit);
            if (parts.text != nullptr) DrawText(*parts.text, layout, emit);
        }
        // By now the children themselves have come in: ask for their lists of components, then for
        // each child's components one child ahead of the walk.
        for (const auto& child : kids) {
            const auto& list = child->components();
            FetchAhead(list.data(), list.size() * sizeof(list[0]));
            const auto& grandchildren = child->children();
            FetchAhead(grandchildren.data(), grandchildren.size() * sizeof(grandchildren[0]));
        }
        if (!kids.empty()) FetchComponentsAhead(*kids[0]);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            if (i + 1 < kids.size()) FetchComponentsAhead(*kids[i + 1]);
            Visit(*kids[i], &layout, index);
        }
    }

    // A label's objects and components lie all over the heap, and the walk would wait for each in
    // turn: asking for the next ones' memory early lets those waits overlap.
    static void FetchAhead(const void* at, std::size_t bytes) {
        const char* p = static_cast<const char*>(at);
        for (std::size_t line = 0; line < bytes; line += 64) __builtin_prefetch(p + line);
    }
    static void FetchComponentsAhead(const GameObject& o) {
        for (const auto& c : o.components()) FetchAhead(c.get(), 128);
    }

    void DrawImage(const Image& image, const Button* button, const UiLayout& layout, Emitter& emit) {
        glm::vec4 color = image.color;
        if (button != nullptr && !button->interactable) {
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
            emit.Quad(g.min, g.max, g.uvMin, g.uvMax, g.min, g.max, text.color, UiShape::Glyph, kNoPicture);
        }
    }
};

// Asks for the memory an element's drawing reads: the fields of its parts (the first and the last,
// as a part may straddle two cache lines), and of its object only the rotation and scale, read only
// when it has a rectangle.
void FetchPartsOf(const PlannedElement& e) {
    if (e.rect != nullptr) {
        __builtin_prefetch(&e.rect->anchorMin);
        __builtin_prefetch(&e.rect->sizeDelta);
        __builtin_prefetch(&e.object->transform().localRotation);
        __builtin_prefetch(&e.object->transform().localScale);
    }
    if (e.image != nullptr) {
        __builtin_prefetch(&e.image->color);
        __builtin_prefetch(&e.image->fillAmount);
    }
    if (e.text != nullptr) {
        __builtin_prefetch(&e.text->text);
        __builtin_prefetch(&e.text->bold);
    }
}

}  // namespace

void AppendPlannedCanvas(const CanvasPlan& plan, glm::vec2 canvasSize, const glm::mat4* toWorld,
                         FontAtlas* fonts, const Sprites* sprites, UiDrawList& out) {
    if (plan.empty()) return;
    Walker walker{canvasSize, toWorld, fonts, sprites, out};
    // Each element's layout, read by its children; kept between calls so a frame allocates nothing.
    thread_local std::vector<UiLayout> layouts;
    layouts.resize(plan.size());
    // The list names every part up front: asking for those a few elements ahead lets the waits for
    // their memory overlap instead of coming one after another.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < kAhead && i < plan.size(); ++i) FetchPartsOf(plan[i]);
    layouts[0] = ComputeLayout(*plan[0].object, canvasSize);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (i + kAhead < plan.size()) FetchPartsOf(plan[i + kAhead]);
        const PlannedElement& e = plan[i];
        UiLayout& layout = layouts[i];
        if (i > 0) {
            const UiLayout& parent = layouts[static_cast<std::size_t>(e.parent)];
            layout = e.rect != nullptr ? LayoutOfRect(*e.rect, e.object->transform(), parent) : parent;
        }
        if (e.image != nullptr || e.raw != nullptr || e.text != nullptr) {
            Emitter emit(layout, toWorld, out);
            if (e.image != nullptr) walker.DrawImage(*e.image, e.button, layout, emit);
            if (e.raw != nullptr) walker.DrawRawImage(*e.raw, layout, emit);
            if (e.text != nullptr) walker.DrawText(*e.text, layout, emit);
        }
    }
}

void AppendCanvas(const GameObject& canvasObject, glm::vec2 canvasSize, const glm::mat4* toWorld,
                  FontAtlas* fonts, const Sprites* sprites, UiDrawList& out, CanvasPlan* record) {
    if (!canvasObject.activeInHierarchy()) return;
    Walker walker{canvasSize, toWorld, fonts, sprites, out, record};
    walker.Visit(canvasObject, nullptr);
}

}  // namespace engine
