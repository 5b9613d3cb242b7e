// Component types by name, so scene files can say "type": "PointSpawnAnimal".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"

namespace engine {

// Maps a type's name to a function that makes a default-constructed one; an unknown name creates
// null. Registering a name again replaces its factory.
class ComponentTypes {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        factories_[T::kTypeName] = [] { return std::make_unique<T>(); };
    }
    std::unique_ptr<Component> Create(std::string_view name) const {
        const auto it = factories_.find(name);
        return it != factories_.end() ? it->second() : nullptr;
    }
    bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

private:
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
