#include "ui/canvas_contents.h"

#include <memory>
#include <string_view>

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
        std::erase_if(plans_, [this](const auto& entry) { return entry.second.asked != version_; });
        version_ = version;
    }
    Plan& plan = plans_[&canvas];
    plan.asked = version;
    // A damage number rising from one panel, an effect shown under a monster, change the tree but
    // not the other panels: only a change below this canvas gathers it again.
    if (plan.version != canvas.subtreeVersion() || plan.elements.empty()) {
        plan.elements.clear();
        Gather(canvas, -1, plan.elements);
        plan.version = canvas.subtreeVersion();
    }
    return plan.elements;
}

bool CanvasContents::Gather(const engine::GameObject& o, int parent, std::vector<CanvasElement>& out) {
    // One look through the components finds the parts, and tells a canvas inside from an element:
    // each component's name is read once, and only a matching one is confirmed as that part.
    CanvasElement element;
    element.object = &o;
    element.parent = parent;
    for (const auto& c : o.components()) {
        const std::string_view name = c->TypeName();
        if (name == engine::Image::kTypeName) {
            if (element.image == nullptr) element.image = engine::ComponentAs<engine::Image>(c.get());
        } else if (name == engine::Text::kTypeName) {
            if (element.text == nullptr) element.text = engine::ComponentAs<engine::Text>(c.get());
        } else if (name == engine::RectTransform::kTypeName) {
            if (element.rect == nullptr) element.rect = engine::ComponentAs<engine::RectTransform>(c.get());
        } else if (parent >= 0 && name == engine::Canvas::kTypeName &&
                   engine::ComponentAs<engine::Canvas>(c.get()) != nullptr) {
            return false;  // a label of its own
        }
    }
    const int index = static_cast<int>(out.size());
    out.push_back(element);
    for (int i = 0; i < o.childCount(); ++i) Gather(*o.GetChild(i), index, out);
    out[static_cast<std::size_t>(index)].end = static_cast<int>(out.size());
    return true;
}

}  // namespace game
