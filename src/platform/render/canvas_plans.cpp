// Keeping the flat lists of interface trees.
#include "platform/render/canvas_plans.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace engine {

void CanvasPlans::Prune(std::uint64_t version) {
    if (version == version_) return;
    std::erase_if(plans_, [this](const auto& entry) { return entry.second.version != version_; });
    version_ = version;
}

const CanvasPlan* CanvasPlans::Find(const GameObject& canvas) {
    const std::uint64_t version = canvas.engine().treeVersion();
    Prune(version);
    const auto it = plans_.find(&canvas);
    if (it == plans_.end() || it->second.version != version) return nullptr;
    return &it->second.elements;
}

CanvasPlan& CanvasPlans::Renew(const GameObject& canvas) {
    const std::uint64_t version = canvas.engine().treeVersion();
    Prune(version);
    Plan& plan = plans_[&canvas];
    plan.elements.clear();
    plan.version = version;
    ++renewals_;
    return plan.elements;
}

}  // namespace engine
