// Object trees from scene files (JSON). A node:
//
//   {"name": "Point", "active": true, "position": [x, y, z], "rotation": [pitch, yaw, roll],
//    "scale": [x, y, z], "components": [{"type": "PointSpawnAnimal", "minLevel": 0, ...}],
//    "children": [ ...nodes... ]}
//
// Component members are set through the component's Reflect by field name. A handle field takes a
// text: an object path ("Gameplay/Canvas/ShopPopup", the same paths the headless runner uses), a
// path relative to the file's root ("./Canvas/ShopPopup"), or a template ("@hitEffect"). Handles
// are resolved once the whole file is built, so a node may point at one that comes later.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/handle.h"

#include "platform/json.h"

namespace engine {

class Engine;
class GameObject;
class Component;
class ComponentTypes;

class SceneFileLoader {
public:
    SceneFileLoader(Engine& engine, const ComponentTypes& types) : engine_(&engine), types_(&types) {}
    ~SceneFileLoader();
    SceneFileLoader(const SceneFileLoader&) = delete;
    SceneFileLoader& operator=(const SceneFileLoader&) = delete;

    // Builds a node and its children under `parent` (or as a root of the scene being built, or as a
    // template when `asTemplate`).
    GameObject& Build(const Json& node, GameObject* parent, bool asTemplate = false);

    // Sets a component's fields from a JSON object; handle fields wait for ResolveReferences.
    void Apply(Component& component, const Json& fields);

    // Resolves every handle seen since the last call. Unresolvable texts are reported.
    void ResolveReferences();

    const std::vector<std::string>& errors() const { return errors_; }

private:
    friend class JsonReadReflector;
    struct Pending {
        std::string text;
        GameObject* root = nullptr;
        ObjectRef* object = nullptr;
        AnyRef* component = nullptr;
        std::function<bool(const Component*)> accepts;
    };
    GameObject* Lookup(const std::string& text, GameObject* root) const;

    Engine* engine_;
    const ComponentTypes* types_;
    GameObject* root_ = nullptr;
    std::vector<Pending> pending_;
    std::vector<std::string> errors_;
};

// A component's fields by their names, for `inspect`: handles as paths (or null), lists as arrays.
Json ComponentFieldsToJson(Component& component, const Engine& engine);

}  // namespace engine
