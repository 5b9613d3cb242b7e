// Field reflection. Every component lists its fields by their game names once, in `Reflect`; the same
// list serves `inspect` (fields as JSON), the content loader (fields set from the scene files) and the
// copy of a template (handles into the template are pointed at the copy's own objects).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/bound_call.h"
#include "platform/handle.h"

namespace engine {

// A view of a list of component handles, so one virtual can visit std::vector<Ref<T>> of any T.
class RefList {
public:
    virtual ~RefList() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t n) = 0;
    virtual AnyRef& At(std::size_t i) = 0;
    // Tells whether a component is of the type the list holds, so a loader can pick the right
    // component of an object; a plain function, so it outlives the view.
    using AcceptsFn = bool (*)(const Component*);
    virtual AcceptsFn accepts() const = 0;
};

class Reflector {
public:
    virtual ~Reflector() = default;

    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, glm::vec2& v) = 0;
    virtual void Field(const char* name, glm::vec3& v) = 0;
    virtual void Field(const char* name, glm::vec4& v) = 0;
    virtual void Field(const char* name, ObjectRef& v) = 0;
    virtual void Field(const char* name, std::vector<int>& v) = 0;
    virtual void Field(const char* name, std::vector<float>& v) = 0;
    virtual void Field(const char* name, std::vector<std::string>& v) = 0;
    virtual void Field(const char* name, std::vector<ObjectRef>& v) = 0;
    // A component handle; `accepts` tells whether a component is of the handle's type.
    virtual void ComponentField(const char* name, AnyRef& v, bool (*accepts)(const Component*)) = 0;
    virtual void ComponentList(const char* name, RefList& list) = 0;
    // The calls a widget's event runs (operation, arguments, target object).
    virtual void BoundCalls(const char* name, std::vector<BoundCall>& calls) = 0;

    // Enumerations are stored and shown as their integer values.
    template <class E>
    requires std::is_enum_v<E>
    void Field(const char* name, E& e) {
        int v = static_cast<int>(e);
        Field(name, v);
        e = static_cast<E>(v);
    }

    template <class T>
    void Field(const char* name, Ref<T>& ref) {
        ComponentField(name, ref, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }

    template <class T>
    void Field(const char* name, std::vector<Ref<T>>& refs) {
        struct View final : RefList {
            std::vector<Ref<T>>& v;
            explicit View(std::vector<Ref<T>>& vec) : v(vec) {}
            std::size_t Size() const override { return v.size(); }
            void Resize(std::size_t n) override { v.resize(n); }
            AnyRef& At(std::size_t i) override { return v[i]; }
            AcceptsFn accepts() const override {
                return [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            }
        } view(refs);
        ComponentList(name, view);
    }
};

}  // namespace engine
