#include "ui/screen_boxes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "camera/camera_follow.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "world/game_manager.h"

namespace game {

glm::vec3 ScreenView::ToCanvas(const glm::vec3& world) const {
    const glm::vec3 v = projection.WorldToViewportPoint(world);
    return {v.x * canvasSize.x, v.y * canvasSize.y, v.z};
}

glm::vec3 ScreenView::ShiftToWorld(glm::vec2 shift, float depth) const {
    // The screen's height spans 2 · depth · tan(fov / 2) world units at that depth.
    const float worldPerUnit =
        2.0f * depth * std::tan(glm::radians(camera->fieldOfView()) * 0.5f) / std::max(canvasSize.y, 1.0f);
    const engine::Transform& t = camera->transform();
    return (t.right() * shift.x + t.up() * shift.y) * worldPerUnit;
}

std::optional<ScreenView> MainScreenView(engine::Engine& engine) {
    const engine::Camera* camera = nullptr;
    if (GameManager::Instance != nullptr && GameManager::Instance->cameraFollow) {
        camera = GameManager::Instance->cameraFollow->gameObject().GetComponent<engine::Camera>();
    } else if (engine::GameObject* o = engine.FindObjectByName("Main Camera")) {
        camera = o->GetComponent<engine::Camera>();
    }
    if (camera == nullptr || !camera->gameObject().activeInHierarchy()) return std::nullopt;
    const glm::vec2 pixels(static_cast<float>(engine.screen().width),
                           static_cast<float>(engine.screen().height));
    ScreenView view;
    view.camera = camera;
    view.canvasSize = engine::CanvasSize(pixels);
    view.aspect = pixels.x / std::max(pixels.y, 1.0f);
    view.projection = camera->Projection(view.aspect);
    return view;
}

std::optional<WorldLabelBox> WorldCanvasBox(const engine::GameObject& canvas, const ScreenView& view) {
    // Laid out as the renderer lays out a world canvas: its own size, mapped by its world matrix.
    const auto* rect = canvas.GetComponent<engine::RectTransform>();
    const glm::vec2 size = rect != nullptr ? rect->sizeDelta : glm::vec2(100.0f);
    const engine::UiLayout layout = engine::ComputeLayout(canvas, size);
    const glm::mat4 viewOfCanvas = view.ViewOf(canvas.transform().WorldMatrix());
    const glm::vec2 corners[4] = {layout.localMin,
                                  {layout.localMax.x, layout.localMin.y},
                                  layout.localMax,
                                  {layout.localMin.x, layout.localMax.y}};
    WorldLabelBox out;
    out.box.min = glm::vec2(1e30f);
    out.box.max = glm::vec2(-1e30f);
    for (const glm::vec2& c : corners) {
        const glm::vec3 p = view.PlaneToCanvas(viewOfCanvas, layout.CanvasPoint(c));
        if (p.z <= 0.0f) return std::nullopt;
        out.box.min = glm::min(out.box.min, glm::vec2(p));
        out.box.max = glm::max(out.box.max, glm::vec2(p));
    }
    out.depth = view.PlaneToCanvas(viewOfCanvas, layout.CanvasCenter()).z;
    return out;
}

namespace {

struct ContentWalk {
    const ScreenView& view;
    glm::vec2 size;
    glm::mat4 viewOfCanvas;
    ScreenBox box{glm::vec2(1e30f), glm::vec2(-1e30f)};
    bool any = false;
    bool behind = false;

    // What an element of the panel carries that the walk cares about, found in one look through
    // its components: a panel has dozens of elements and is walked every frame.
    struct Parts {
        const engine::Image* image = nullptr;
        const engine::Text* text = nullptr;
        bool canvas = false;
    };
    static Parts PartsOf(const engine::GameObject& o) {
        Parts parts;
        for (const auto& c : o.components()) {
            if (const auto* image = engine::ComponentAs<engine::Image>(c.get())) {
                if (parts.image == nullptr) parts.image = image;
            } else if (const auto* text = engine::ComponentAs<engine::Text>(c.get())) {
                if (parts.text == nullptr) parts.text = text;
            } else if (engine::ComponentAs<engine::Canvas>(c.get()) != nullptr) {
                parts.canvas = true;
            }
        }
        return parts;
    }

    static void Fetch(const engine::GameObject& o) {
        const char* transform = reinterpret_cast<const char*>(&o.transform());
        __builtin_prefetch(transform);
        __builtin_prefetch(transform + sizeof(engine::Transform));  // its active flag
        __builtin_prefetch(&o.components());
    }
    static void FetchComponents(const engine::GameObject& o) {
        for (const auto& c : o.components()) __builtin_prefetch(c.get());
    }

    void Visit(const engine::GameObject& o, const engine::UiLayout& layout, const Parts& parts) {
        if ((parts.image != nullptr && parts.image->color.a > 0.0f) ||
            (parts.text != nullptr && !parts.text->text.empty())) {
            for (const glm::vec2& c : {layout.localMin, glm::vec2(layout.localMax.x, layout.localMin.y),
                                       layout.localMax, glm::vec2(layout.localMin.x, layout.localMax.y)}) {
                const glm::vec3 p = view.PlaneToCanvas(viewOfCanvas, layout.CanvasPoint(c));
                behind = behind || p.z <= 0.0f;
                box.min = glm::min(box.min, glm::vec2(p));
                box.max = glm::max(box.max, glm::vec2(p));
            }
            any = true;
        }
        // The panel's elements lie all over memory and nearly all of them are only looked at: all
        // the children are fetched at once before the first is looked at, and each one's components
        // while the one before it is walked.
        const int n = o.childCount();
        for (int i = 0; i < n; ++i) Fetch(*o.GetChild(i));
        for (int i = 0; i < n; ++i) {
            const engine::GameObject& child = *o.GetChild(i);
            if (i + 1 < n) FetchComponents(*o.GetChild(i + 1));
            if (!child.activeSelf()) continue;
            const Parts inner = PartsOf(child);
            // A canvas inside is a label of its own.
            if (inner.canvas) continue;
            Visit(child, engine::LayoutInParent(child, layout, size), inner);
        }
    }
};

}  // namespace

std::optional<WorldLabelBox> WorldCanvasContentBox(const engine::GameObject& canvas, const ScreenView& view) {
    const std::optional<WorldLabelBox> whole = WorldCanvasBox(canvas, view);
    if (!whole) return std::nullopt;
    const auto* rect = canvas.GetComponent<engine::RectTransform>();
    ContentWalk walk{view, rect != nullptr ? rect->sizeDelta : glm::vec2(100.0f),
                     view.ViewOf(canvas.transform().WorldMatrix())};
    walk.Visit(canvas, engine::ComputeLayout(canvas, walk.size), ContentWalk::PartsOf(canvas));
    if (!walk.any || walk.behind) return whole;
    return WorldLabelBox{walk.box, whole->depth};
}

ScreenBox HudBox(const engine::GameObject& element, glm::vec2 canvasSize) {
    const engine::UiLayout layout = engine::ComputeLayout(element, canvasSize);
    ScreenBox box{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2& c : {layout.localMin, glm::vec2(layout.localMax.x, layout.localMin.y),
                               layout.localMax, glm::vec2(layout.localMin.x, layout.localMax.y)}) {
        const glm::vec2 p = layout.CanvasPoint(c);
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

LabelNudges& LabelNudges::Of(engine::Engine& engine) {
    if (LabelNudges* nudges = engine.GetService<LabelNudges>()) return *nudges;
    return engine.SetService(std::make_shared<LabelNudges>());
}

void LabelNudges::StartFrame(std::int64_t frame) {
    if (frame == frame_) return;
    frame_ = frame;
    Undo();
}

void LabelNudges::Undo() {
    for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
        const Entry& e = *it;
        if (e.label && e.label->transform().localPosition == e.leftAt)
            e.label->transform().localPosition -= e.localDelta;
    }
    moved_.clear();
}

void LabelNudges::Nudge(engine::GameObject& label, const glm::vec3& worldOffset) {
    glm::vec3 local = worldOffset;
    if (const engine::GameObject* parent = label.parent())
        local = glm::vec3(glm::inverse(parent->transform().WorldMatrix()) * glm::vec4(worldOffset, 0.0f));
    label.transform().localPosition += local;
    moved_.push_back({engine::ObjectRef(&label), local, label.transform().localPosition});
}

}  // namespace game
