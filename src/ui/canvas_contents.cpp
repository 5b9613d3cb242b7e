#include "ui/canvas_contents.h"

#include <memory>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

CanvasContents& CanvasContents::Of(engine::Engine& engine) {
    if (CanvasContents* contents = engine.GetService<CanvasContents>()) return *contents;
    return engine.SetService(std::make_shared<CanvasContents>());
}

const std::vector<CanvasElement>& CanvasContents::ElementsOf(const engine::GameObject& canvas) {
    const std::uint64_t version = canvas.engine().treeVersion();
    if (version != version_) {
        // Canvases nobody asked for since the tree last changed are let go (a label gone, a panel
        // out of the fight); the others are gathered again when next asked.
        std::erase_if(plans_, [this](const auto& entry) { return entry.second.version != version_; });
        version_ = version;
    }
    Plan& plan = plans_[&canvas];
    if (plan.version != version || plan.elements.empty()) {
        plan.elements.clear();
        Gather(canvas, -1, plan.elements);
        plan.version = version;
    }
    return plan.elements;
}

void CanvasContents::Gather(const engine::GameObject& o, int parent, std::vector<CanvasElement>& out) {
    CanvasElement element;
    element.object = &o;
    element.parent = parent;
    for (const auto& c : o.components()) {
        if (const auto* image = engine::ComponentAs<engine::Image>(c.get())) {
            if (element.image == nullptr) element.image = image;
        } else if (const auto* text = engine::ComponentAs<engine::Text>(c.get())) {
            if (element.text == nullptr) element.text = text;
        } else if (const auto* rect = engine::ComponentAs<engine::RectTransform>(c.get())) {
            if (element.rect == nullptr) element.rect = rect;
        }
    }
    const int index = static_cast<int>(out.size());
    out.push_back(element);
    for (int i = 0; i < o.childCount(); ++i) {
        const engine::GameObject& child = *o.GetChild(i);
        if (child.GetComponent<engine::Canvas>() != nullptr) continue;
        Gather(child, index, out);
    }
    out[static_cast<std::size_t>(index)].end = static_cast<int>(out.size());
}

}  // namespace game
