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
#include "ui/canvas_contents.h"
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

std::optional<WorldLabelBox> WorldCanvasContentBox(const engine::GameObject& canvas, const ScreenView& view) {
    const std::optional<WorldLabelBox> whole = WorldCanvasBox(canvas, view);
    if (!whole) return std::nullopt;
    const auto* rect = canvas.GetComponent<engine::RectTransform>();
    const glm::vec2 size = rect != nullptr ? rect->sizeDelta : glm::vec2(100.0f);
    const glm::mat4 viewOfCanvas = view.ViewOf(canvas.transform().WorldMatrix());
    const std::vector<CanvasElement>& elements = CanvasContents::Of(canvas.engine()).ElementsOf(canvas);
    // Each element laid out in its parent's rectangle, the canvas as the renderer lays it out.
    thread_local std::vector<engine::UiLayout> layouts;
    // Whether an element's corners are in the box already: its own, or those of an element below
    // which it lies on the very same rectangle (a bar's fill, a star's filled part, a label over its
    // picture), whose corners land on the same points, so they are not mapped again.
    thread_local std::vector<char> inBox;
    layouts.resize(elements.size());
    inBox.resize(elements.size());
    ScreenBox box{glm::vec2(1e30f), glm::vec2(-1e30f)};
    bool any = false;
    bool behind = false;
    // The elements lie all over memory and nearly all of them are only looked at: the ones a few
    // ahead are fetched while this one is laid out.
    constexpr std::size_t kAhead = 6;
    const auto fetch = [&](std::size_t k) {
        if (k >= elements.size()) return;
        const CanvasElement& e = elements[k];
        __builtin_prefetch(&e.object->transform());
        __builtin_prefetch(reinterpret_cast<const char*>(&e.object->transform()) + sizeof(engine::Transform));
        if (e.rect != nullptr) __builtin_prefetch(e.rect);
        if (e.image != nullptr) __builtin_prefetch(&e.image->color);
        if (e.text != nullptr) __builtin_prefetch(&e.text->text);
    };
    for (std::size_t k = 0; k < kAhead; ++k) fetch(k);
    for (std::size_t i = 0; i < elements.size();) {
        fetch(i + kAhead);
        const CanvasElement& e = elements[i];
        bool onParent = false;
        if (i == 0) {
            layouts[0] = engine::ComputeLayout(canvas, size);
        } else if (!e.object->activeSelf()) {
            // Hidden with all it holds.
            i = static_cast<std::size_t>(e.end);
            continue;
        } else {
            const auto parentIndex = static_cast<std::size_t>(e.parent);
            const engine::UiLayout& parent = layouts[parentIndex];
            layouts[i] =
                e.rect != nullptr ? engine::LayoutOfRect(*e.rect, e.object->transform(), parent) : parent;
            // Equal values make the same corners (a zero's sign never reaches a screen point).
            const engine::UiLayout& own = layouts[i];
            onParent = inBox[parentIndex] != 0 && own.localMin == parent.localMin &&
                       own.localMax == parent.localMax && own.toCanvas == parent.toCanvas;
        }
        // Only what shows counts: a picture that is not clear, a text that is not empty.
        const bool shows =
            (e.image != nullptr && e.image->color.a > 0.0f) || (e.text != nullptr && !e.text->text.empty());
        if (shows && !onParent) {
            const engine::UiLayout& layout = layouts[i];
            for (const glm::vec2& c : {layout.localMin, glm::vec2(layout.localMax.x, layout.localMin.y),
                                       layout.localMax, glm::vec2(layout.localMin.x, layout.localMax.y)}) {
                const glm::vec3 p = view.PlaneToCanvas(viewOfCanvas, layout.CanvasPoint(c));
                behind = behind || p.z <= 0.0f;
                box.min = glm::min(box.min, glm::vec2(p));
                box.max = glm::max(box.max, glm::vec2(p));
            }
            any = true;
        }
        inBox[i] = static_cast<char>(shows || onParent);
        ++i;
    }
    if (!any || behind) return whole;
    return WorldLabelBox{box, whole->depth};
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
