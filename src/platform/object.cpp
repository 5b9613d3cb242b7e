/*
 * Keeps the tree of scene objects consistent as objects are made, switched on or off, moved and
 * destroyed. Ownership runs downwards through unique pointers held by a parent or a scene's roots,
 * while raw parent pointers lead back up. Changes stamp a fresh tree version up the parent chain
 * and, outside templates, report activity changes to the engine. References share an object's
 * cell, which the destructor empties.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"

namespace engine {

ObjectRef::ObjectRef(GameObject* object) : cell_(object != nullptr ? object->cell() : nullptr) {}

AnyRef::AnyRef(Component* component) {
    Reset(component);
}

void AnyRef::Reset(Component* component) {
    component_ = component;
    cell_ = component != nullptr ? component->gameObject().cell() : nullptr;
}

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this), cell_(std::make_shared<ObjectCell>()) {
    cell_->object = this;
    // A version no other object had: a new object in the place of a destroyed one is never taken
    // for it.
    engine.TreeChanged();
    subtreeVersion_ = engine.treeVersion();
}

GameObject::~GameObject() {
    cell_->object = nullptr;
}

// One inactive or still waiting ancestor is enough to make the object inactive. The template flag
// is read on this object alone, not on its ancestors.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_ || o->waitingToJoin_) return false;
    }
    return !isTemplate_;
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: 40 becomes 31 and -3 becomes 0.
    layer_ = std::clamp(layer, 0, kLayerCount - 1);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag flips, since the engine is told the earlier effective state.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    SubtreeChanged();
    if (!isTemplate_) engine_->OnActiveChanged(*this, was);
}

// The whole chain up to the root gets the same number; siblings and descendants keep theirs.
void GameObject::SubtreeChanged() {
    engine_->TreeChanged();
    const std::uint64_t version = engine_->treeVersion();
    for (GameObject* o = this; o != nullptr; o = o->parent_) o->subtreeVersion_ = version;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

// For "a/b", the first pass finds child "a" and leaves "b" for the second. An empty path gives
// this object, and a missing level gives null. Among children of equal name the first wins, with
// no return to try the others.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at != nullptr) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

int GameObject::siblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (isTemplate_) {
        Reparent(parent, worldPositionStays);
    } else {
        engine_->RequestSetParent(*this, parent, worldPositionStays);
    }
}

void GameObject::Reparent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const bool was = activeInHierarchy();

    // Take this object out of wherever it is now.
    std::unique_ptr<GameObject> self;
    // Holds ownership between the two lists, so that erasing the old entry does not destroy the
    // object.
    auto takeFrom = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_ != nullptr) {
        takeFrom(parent_->children_);
    } else if (scene_ != nullptr) {
        takeFrom(scene_->roots_);
    }
    if (!self) return;

    // The old ancestors must be stamped while parent_ still leads to them; the later
    // SubtreeChanged reaches only the new chain.
    if (parent_ != nullptr) parent_->SubtreeChanged();
    engine_->TreeChanged();
    parent_ = parent;
    if (parent != nullptr) {
        scene_ = parent->scene_;
        parent->children_.push_back(std::move(self));
    } else {
        Scene* target = scene_ != nullptr ? scene_ : engine_->activeScene();
        scene_ = target;
        target->roots_.push_back(std::move(self));
    }
    SubtreeChanged();
    // Children follow their new scene.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    // Restored only after the new parent is linked. Scale is not restored.
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    // An active object moved under an inactive parent is reported, for example; a move between two
    // active parents is not.
    if (!isTemplate_ && was != activeInHierarchy()) engine_->OnActiveChanged(*this, was);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set before the engine hears of the component, so transform() and engine()
    // already work on it then.
    component->object_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    engine_->OnComponentAttached(*this, c);
}

Scene::~Scene() = default;

}  // namespace engine
