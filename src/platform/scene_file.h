// Object trees from scene files (JSON). A node:
//
//   {"name": "Point", "active": true, "layer": 8, "position": [x, y, z],
//    "rotation": [pitch, yaw, roll], "scale": [x, y, z], "components": [{"type": "PointSpawnAnimal",
//    "minLevel": 0, ...}], "children": [ ...nodes... ]}
//
// Component members are set through the component's Reflect by field name. A handle field takes a
// text: an object path ("Gameplay/Canvas/ShopPopup", the same paths the headless runner uses), a
// path relative to the file's root ("./Canvas/ShopPopup"), a path relative to the object that holds
// the field ("..", "../../Panel/Title": each ".." goes up one parent), or a template ("@hitEffect").
// Handles, bound calls' targets among them, are resolved once the whole file is built, so a node may
// point at one that comes later.
//
// The loader is strict: an unknown node key, component type or field, a field of the wrong type, a
// reference that leads nowhere and a bound call to an operation that is not registered are errors,
// each with the file and the object's path in the file
// ("scenes/gameplay.json: Canvas/SettingPopup/Panel/ButtonSound: Button: unknown field 'onClik'").
//
// A scene file is {"objects": [ ...nodes... ]}. In any list of nodes (a file's objects, a node's
// children) a node {"include": "gameplay/setting_popup.json"} stands for the nodes of another scene
// file, built in its place and in their order, exactly as if they were written there. The loader
// knows no folders: it asks the include resolver for the parsed file by the name as written (the
// game names files relative to assets/scenes/). An include of a file that is already being built (a
// cycle) or that the resolver cannot give is a load error, and the include stands for nothing.
// Each included node is a root of its own for "./": a panel file means the same wherever it is
// included, and a top-level file's "./" still means the top-level node it is written under.
// Errors about an included node name the included file and the node's path inside it.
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
struct BoundCall;

class SceneFileLoader {
public:
    SceneFileLoader(Engine& engine, const ComponentTypes& types) : engine_(&engine), types_(&types) {}
    ~SceneFileLoader();
    SceneFileLoader(const SceneFileLoader&) = delete;
    SceneFileLoader& operator=(const SceneFileLoader&) = delete;

    // The file the next nodes come from, as errors name it ("scenes/gameplay.json").
    void SetFile(std::string file) { file_ = std::move(file); }

    // Gives an included file's parsed text by its name, or nullptr with the reason in *error. The
    // returned file must outlive the loader.
    using IncludeResolver = std::function<const Json*(const std::string& name, std::string* error)>;
    void SetIncludeResolver(IncludeResolver resolver) { resolveInclude_ = std::move(resolver); }

    // Builds every node of a scene file as a root of the scene being built (a template when
    // `asTemplates`); `fileName` names the file in load errors.
    void BuildFile(const Json& file, const std::string& fileName, bool asTemplates = false);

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
        std::string where;  // the file, object and component that hold the handle
        GameObject* root = nullptr;
        GameObject* holder = nullptr;
        ObjectRef* object = nullptr;
        AnyRef* component = nullptr;
        BoundCall* call = nullptr;
        std::function<bool(const Component*)> accepts;
    };
    GameObject* Lookup(const std::string& text, GameObject* root, GameObject* holder) const;
    // Builds a node, or the nodes of the file it includes, under `parent`.
    void BuildNode(const Json& node, GameObject* parent, bool asTemplate);
    void BuildIncluded(const std::string& name, GameObject* parent, bool asTemplate);
    void BuildObjects(const Json& file, GameObject* parent, bool asTemplate);
    // "file: path/in/file" of the node being built (or the object's scene path outside a file).
    std::string Where() const;
    void Report(const std::string& where, const std::string& what) {
        errors_.push_back(where.empty() ? what : where + ": " + what);
    }

    Engine* engine_;
    const ComponentTypes* types_;
    std::string file_;
    std::vector<std::string> nodePath_;  // names from the file's root down to the node being built
    GameObject* root_ = nullptr;
    GameObject* holder_ = nullptr;
    std::vector<Pending> pending_;
    std::vector<std::string> errors_;
    IncludeResolver resolveInclude_;
    // The files being built, outermost first, for finding include cycles.
    std::vector<std::string> files_;
};

// A component's fields by their names, for `inspect`: handles as paths (or null), lists as arrays.
Json ComponentFieldsToJson(Component& component, const Engine& engine);

}  // namespace engine
