// Keeping the flat lists of interface trees.
#include "platform/render/canvas_plans.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace engine {

void CanvasPlans::Prune(std::uint64_t version) {
    if (version == version_) return;
    std::erase_if(plans_, [this](const auto& entry) { return entry.second.asked != version_; });
    version_ = version;
}

const CanvasPlan* CanvasPlans::Find(const GameObject& canvas) {
    const std::uint64_t version = canvas.engine().treeVersion();
    Prune(version);
    const auto it = plans_.find(&canvas);
    if (it == plans_.end()) return nullptr;
    it->second.asked = version;
    // A damage number rising over one monster changes the tree, but not the other labels. What
    // happens above the canvas is not in its version: a canvas hidden from above is walked again.
    const Plan& plan = it->second;
    if (plan.version != canvas.subtreeVersion() || plan.elements.empty() || !canvas.activeInHierarchy()) {
        return nullptr;
    }
    return &it->second.elements;
}

CanvasPlan& CanvasPlans::Renew(const GameObject& canvas) {
    const std::uint64_t version = canvas.engine().treeVersion();
    Prune(version);
    Plan& plan = plans_[&canvas];
    plan.elements.clear();
    plan.version = canvas.subtreeVersion();
    plan.asked = version;
    ++renewals_;
    return plan.elements;
}

}  // namespace engine
