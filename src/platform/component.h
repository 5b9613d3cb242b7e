// Components and behaviours.
//
// A component is data attached to an object (a label, an image, a collider). A behaviour is a
// component the engine drives through hooks. Hooks run in engine order, which is the order in which
// the behaviours were created:
//
//   Awake        once, when the object is first active (at instantiation or scene load, before any
//                Start of that scene)
//   OnEnable     whenever the object becomes active in the hierarchy (after Awake the first time)
//   Start        once, at the start of the first physics-step or update phase after the behaviour
//                became active; a behaviour created during a phase joins from the next phase
//   FixedUpdate  every physics step
//   Update       every frame
//   LateUpdate   every frame, after all updates and routines
//   OnTriggerEnter(other)  after the physics step in which a collider entered a trigger
//   OnDisable    whenever the object stops being active in the hierarchy (routines end here)
//   OnDestroy    when the object is destroyed at the end of the frame
//   OnApplicationPause(paused)  when the application loses or regains the player (the window's
//                focus); OnApplicationQuit  once, when the run ends (the window closed, the
//                script over). Both reach every live behaviour, in engine order, when raised.
//
// Inactive objects get no hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/reflect.h"
#include "platform/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    // The class name used by the scene files, `objects` and `inspect`.
    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void Reflect(Reflector&) {}

    virtual bool IsBehaviour() const { return false; }

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;

private:
    friend class GameObject;
    GameObject* object_ = nullptr;
};

class Behaviour : public Component {
public:
    bool IsBehaviour() const final { return true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Starts a routine owned by this behaviour: it runs at once up to its first wait, and ends when
    // it returns, when it is stopped, or when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    bool isActiveAndEnabled() const { return live_ && !destroyed_; }

    // Which of the per-step and per-frame hooks the class has its own of: the engine walks only the
    // behaviours that have one, out of the hundreds (every collider among them) that have none.
    enum Hooks : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kEveryHook = 7 };
    std::uint8_t hooks() const { return hooks_; }

protected:
    Behaviour() = default;
    // A copy starts fresh: no hooks have run on it and it owns no routines.
    Behaviour(const Behaviour& other) : Component(other), hooks_(other.hooks_) {}
    Behaviour& operator=(const Behaviour&) = delete;

    // Every hook unless the class says otherwise (ComponentOf does, for a final class).
    std::uint8_t hooks_ = kEveryHook;

private:
    friend class Engine;
    bool awakened_ = false;
    bool started_ = false;
    bool live_ = false;  // awakened and its object active in the hierarchy: hooks run
    bool registered_ = false;
    bool destroyed_ = false;
};

// Gives a class its type name and its copy; `Derived::kTypeName` names it.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    ComponentOf() {
        // A final class's own hooks are known from its declarations: a hook it does not declare
        // (nor a base between it and Behaviour) is still Behaviour's own, which does nothing.
        if constexpr (std::is_base_of_v<Behaviour, Base>) {
            if constexpr (std::is_final_v<Derived>) {
                using Empty = void (Behaviour::*)();
                this->hooks_ = static_cast<std::uint8_t>(
                    (std::is_same_v<decltype(&Derived::FixedUpdate), Empty> ? 0 : Behaviour::kFixedUpdate) |
                    (std::is_same_v<decltype(&Derived::Update), Empty> ? 0 : Behaviour::kUpdate) |
                    (std::is_same_v<decltype(&Derived::LateUpdate), Empty> ? 0 : Behaviour::kLateUpdate));
            }
        }
    }
    std::string_view TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

template <class Derived>
using BehaviourOf = ComponentOf<Derived, Behaviour>;

// The component as a T, or null. A final type with a name is told by its name, and the match
// confirmed by its exact type: far cheaper than a cast that searches the class tree, which the
// renderer and every GetComponent would otherwise pay on each component of each object.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && requires { std::string_view(T::kTypeName); }) {
        if (c == nullptr || c->TypeName() != std::string_view(T::kTypeName)) return nullptr;
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

}  // namespace engine
