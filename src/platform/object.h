// Scene objects: a name, an own active flag, a parent, an ordered list of children (found by index
// or by name) and components. Objects belong to a scene, to the templates (never run), or to the
// objects kept across scene loads.
//
// Structural changes are deferred where the engine is walking the tree: `Destroy` marks, and the
// object goes at the end of the frame (children first, OnDestroy called); `SetParent` and a parented
// `Instantiate` asked for by a hook of an activation, deactivation or destruction wait until that
// walk ends (the rules are in engine.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // The rendering layer, 0..31: a camera draws only the objects whose layer is in its mask. Each
    // object has its own; children do not take their parent's (a model moved to another layer sets
    // every part's).
    static constexpr int kLayerCount = 32;
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    // Re-parents this object; with worldPositionStays the world position and rotation are kept.
    // Asked for during a tree walk, the move waits for the walk to end.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // A direct child by name; a path "a/b/c" walks down several levels.
    GameObject* Find(std::string_view path) const;
    int siblingIndex() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = ComponentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return isTemplate_; }
    bool isDestroying() const { return destroyRequested_; }
    std::uint64_t serial() const { return serial_; }
    // The tree's version when this object or anything below it last changed shape (made, a child
    // added, moved in or out, destroyed, an object (de)activated, a component added): a cache of
    // what one subtree holds gathers it again when this moves on, and keeps it through changes
    // elsewhere in the tree.
    std::uint64_t subtreeVersion() const { return subtreeVersion_; }

    const std::shared_ptr<ObjectCell>& cell() const { return cell_; }

private:
    friend class Engine;
    friend class Scene;
    friend class SceneFileLoader;

    void Attach(std::unique_ptr<Component> component);
    // The move itself, made at once.
    void Reparent(GameObject* parent, bool worldPositionStays);
    // A new tree version, given to this object and every one above it.
    void SubtreeChanged();

    Engine* engine_;
    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    int layer_ = 0;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool isTemplate_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;      // its tree is being destroyed or is gone: nothing in it runs again
    bool waitingToJoin_ = false;  // a copy made during a tree walk, not yet among its parent's children
    std::uint64_t serial_ = 0;
    std::uint64_t subtreeVersion_ = 0;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<ObjectCell> cell_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace engine
