// Weak handles to scene objects and their components.
//
// A destroyed object must never be dereferenced. Every object owns a small shared cell that points
// back at it and is cleared when the object is destroyed; a handle keeps the cell, not the object,
// so a handle to a destroyed object reads as empty ("if it still exists" is `if (handle)`).
#pragma once

#include <memory>

namespace engine {

class GameObject;
class Component;

struct ObjectCell {
    GameObject* object = nullptr;
};

// A weak handle to an object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(GameObject* object);  // NOLINT: handles convert from plain pointers like references do
    ObjectRef(GameObject& object) : ObjectRef(&object) {}

    GameObject* get() const { return cell_ ? cell_->object : nullptr; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<ObjectCell> cell_;
};

// Type-erased weak handle to a component; `Ref<T>` is the typed face of it.
class AnyRef {
public:
    AnyRef() = default;
    explicit AnyRef(Component* component);

    Component* component() const { return cell_ && cell_->object ? component_ : nullptr; }
    GameObject* object() const { return cell_ ? cell_->object : nullptr; }
    void Reset(Component* component);

private:
    std::shared_ptr<ObjectCell> cell_;
    Component* component_ = nullptr;
};

template <class T>
class Ref : public AnyRef {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* component) : AnyRef(component) {}  // NOLINT: see ObjectRef
    Ref(T& component) : AnyRef(&component) {}

    T* get() const { return static_cast<T*>(component()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

}  // namespace engine
