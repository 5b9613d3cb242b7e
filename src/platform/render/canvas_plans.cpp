// Gathering and keeping the flat lists of interface trees.
#include "platform/render/canvas_plans.h"

#include <string_view>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

template <class T>
void Keep(const T*& slot, const Component* c) {
    if (slot == nullptr) slot = ComponentAs<T>(c);
}

}  // namespace

const std::vector<PlannedElement>& CanvasPlans::Of(const GameObject& canvas) {
    const std::uint64_t version = canvas.engine().treeVersion();
    if (version != version_) {
        // Canvases nobody asked for since the tree last changed are let go (a label gone, a panel
        // closed); the others are gathered again when next asked.
        std::erase_if(plans_, [this](const auto& entry) { return entry.second.version != version_; });
        version_ = version;
    }
    Plan& plan = plans_[&canvas];
    if (plan.version != version) {
        plan.elements.clear();
        if (canvas.activeInHierarchy()) Gather(canvas, -1, plan.elements);
        plan.version = version;
        ++gathers_;
    }
    return plan.elements;
}

bool CanvasPlans::Gather(const GameObject& o, int parent, std::vector<PlannedElement>& out) {
    // Nothing below an inactive object shows. Its flag changes only through SetActive, which moves
    // the tree's version on: the list is gathered again then.
    if (!o.activeSelf()) return false;
    PlannedElement element;
    element.object = &o;
    element.parent = parent;
    // Each component's name is read once, and only a matching one is confirmed as that part.
    for (const auto& c : o.components()) {
        const std::string_view name = c->TypeName();
        if (name == RectTransform::kTypeName) {
            Keep(element.rect, c.get());
        } else if (name == Text::kTypeName) {
            Keep(element.text, c.get());
        } else if (name == Image::kTypeName) {
            Keep(element.image, c.get());
        } else if (name == RawImage::kTypeName) {
            Keep(element.raw, c.get());
        } else if (name == Button::kTypeName) {
            Keep(element.button, c.get());
        } else if (parent >= 0 && name == Canvas::kTypeName && ComponentAs<Canvas>(c.get()) != nullptr) {
            return false;  // a canvas of its own
        }
    }
    const int index = static_cast<int>(out.size());
    out.push_back(element);
    for (const auto& child : o.children()) Gather(*child, index, out);
    return true;
}

}  // namespace engine
