/*
 * Turns JSON scene descriptions into objects with components, and a component's fields back into
 * JSON. Building goes depth first: a node becomes an object, its components read their fields
 * through a reflector, then its children follow, while the current root, holder, file and node
 * path are shared state that is set on the way in and put back on the way out. A reference may
 * name an object that is not built yet, so it goes on a pending list with a pointer to the field
 * that wants it. ResolveReferences must therefore run after building, while those fields still
 * stand at the same addresses. Mistakes in the input are reported with their place, and loading
 * goes on with the rest.
 */
#include "platform/scene_file.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/component_types.h"
#include "platform/engine.h"

namespace engine {

namespace {

// The keys a node may have; anything else is a typing slip in the file.
constexpr const char* kNodeKeys[] = {"name",     "active", "layer",      "position",
                                     "rotation", "scale",  "components", "children"};

// What a JSON value is, for the error that says it is not what the field wants.
std::string Describe(const Json& j) {
    if (j.IsNull()) return "null";
    if (j.IsBool()) return "true/false";
    if (j.IsNumber()) return "a number";
    if (j.IsString()) return "a text";
    if (j.IsArray()) {
        // A short list tells what it holds, since the length alone may be right.
        if (j.Size() == 0 || j.Size() > 4) return "an array of " + std::to_string(j.Size());
        // Each element is described in turn, so [1, "a"] reads "an array of [a number, a text]";
        // short lists inside the list are spelled out the same way.
        std::string text = "an array of [";
        for (std::size_t i = 0; i < j.Size(); ++i) text += (i > 0 ? ", " : "") + Describe(j[i]);
        return text + "]";
    }
    return "an object";
}

// Reads `n` numbers of an array of exactly that length; false leaves `out` as it was.
template <std::size_t N>
bool ReadNumbers(const Json& j, std::size_t n, float (&out)[N]) {
    // The check of n against N keeps a wrong call from writing past the end of `out`.
    if (!j.IsArray() || j.Size() != n || n > N) return false;
    // All elements are checked before the first is written, so a bad third number cannot leave the
    // first two changed.
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].IsNumber()) return false;
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(j[i].AsDouble());
    return true;
}

bool ReadVec3(const Json& j, glm::vec3& v) {
    float f[3];
    if (!ReadNumbers(j, 3, f)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

// A call's text form: "Class.Operation arg1 arg2", split at spaces.
BoundCall ParseCallText(const std::string& text) {
    BoundCall call;
    // Empty parts are dropped, so doubled or trailing spaces do no harm: "Shop.Buy  sword 2" gives
    // the operation "Shop.Buy" and the arguments "sword" and "2". A trailing space leaves `start`
    // equal to the size, where the search finds nothing and the loop ends.
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto space = text.find(' ', start);
        std::string part = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (!part.empty()) {
            if (call.operation.empty()) {
                call.operation = std::move(part);
            } else {
                call.args.push_back(std::move(part));
            }
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return call;
}

}  // namespace

SceneFileLoader::~SceneFileLoader() = default;

std::string SceneFileLoader::Where() const {
    std::string path;
    // While nodes are being built the path comes from their names, such as "Menu/Panel"; with the
    // file name in front the result looks like "menu.json: Menu/Panel".
    for (const auto& name : nodePath_) path += (path.empty() ? "" : "/") + name;
    // Apply works on an object that already exists and pushes no node names, so the place is taken
    // from the holder instead.
    if (nodePath_.empty() && holder_ != nullptr) path = engine_->PathOf(*holder_);
    if (file_.empty() || path.empty()) return file_.empty() ? path : file_;
    return file_ + ": " + path;
}

// Reads a component's fields from its JSON object. Every key the component's Reflect visits is
// marked, so that the keys left over are reported as unknown fields.
class JsonReadReflector final : public Reflector {
public:
    JsonReadReflector(SceneFileLoader& loader, const Json& fields, std::string where)
        : loader_(loader), fields_(fields), where_(std::move(where)) {}

    void Field(const char* name, int& v) override {
        // The pattern of the single-value fields: an absent key leaves the value the component
        // already had, and a value of the wrong type does the same but is reported.
        if (const Json* j = Take(name)) {
            if (j->IsInt()) {
                v = static_cast<int>(j->AsInt());
            } else {
                Wrong(name, "a whole number", *j);
            }
        }
    }
    void Field(const char* name, float& v) override {
        if (const Json* j = Take(name)) {
            if (j->IsNumber()) {
                v = static_cast<float>(j->AsDouble());
            } else {
                Wrong(name, "a number", *j);
            }
        }
    }
    void Field(const char* name, bool& v) override {
        if (const Json* j = Take(name)) {
            if (j->IsBool()) {
                v = j->AsBool();
            } else {
                Wrong(name, "true/false", *j);
            }
        }
    }
    void Field(const char* name, std::string& v) override {
        if (const Json* j = Take(name)) {
            if (j->IsString()) {
                v = j->AsString();
            } else {
                Wrong(name, "a text", *j);
            }
        }
    }
    void Field(const char* name, glm::vec2& v) override {
        float f[2];
        if (const Json* j = Take(name)) {
            if (ReadNumbers(*j, 2, f)) {
                v = {f[0], f[1]};
            } else {
                Wrong(name, "an array of 2 numbers", *j);
            }
        }
    }
    void Field(const char* name, glm::vec3& v) override {
        if (const Json* j = Take(name); j != nullptr && !ReadVec3(*j, v))
            Wrong(name, "an array of 3 numbers", *j);
    }
    // A colour may leave out its alpha, which is then 1.
    void Field(const char* name, glm::vec4& v) override {
        float f[4];
        if (const Json* j = Take(name)) {
            // The lengths are exact, so at most one of the two reads succeeds: [1, 0.5, 0] fails
            // the first and becomes (1, 0.5, 0, 1).
            if (ReadNumbers(*j, 4, f)) {
                v = {f[0], f[1], f[2], f[3]};
            } else if (ReadNumbers(*j, 3, f)) {
                v = {f[0], f[1], f[2], 1.0f};
            } else {
                Wrong(name, "an array of 3 or 4 numbers", *j);
            }
        }
    }
    void Field(const char* name, std::vector<int>& v) override {
        const Json* j = TakeArray(name, "an array of whole numbers", &IsInt);
        if (j == nullptr) return;
        // The old contents go only once the whole array has passed its check; the new list
        // replaces them and is not appended to them.
        v.clear();
        for (const auto& e : j->AsArray()) v.push_back(static_cast<int>(e.AsInt()));
    }
    void Field(const char* name, std::vector<float>& v) override {
        const Json* j = TakeArray(name, "an array of numbers", &IsNumber);
        if (j == nullptr) return;
        v.clear();
        for (const auto& e : j->AsArray()) v.push_back(static_cast<float>(e.AsDouble()));
    }
    void Field(const char* name, std::vector<std::string>& v) override {
        const Json* j = TakeArray(name, "an array of texts", &IsString);
        if (j == nullptr) return;
        v.clear();
        for (const auto& e : j->AsArray()) v.push_back(e.AsString());
    }
    void Field(const char* name, ObjectRef& v) override {
        // Only the address of the field is kept here; the object is looked up and written in by
        // ResolveReferences.
        if (const Json* j = TakeReference(name)) Defer(name, j->AsString(), &v, nullptr, {});
    }
    void Field(const char* name, std::vector<ObjectRef>& v) override {
        const Json* j = TakeArray(name, "an array of references", &JsonReadReflector::IsReference);
        if (j == nullptr) return;
        // The list gets its full size before any element's address is taken, because growing it
        // later could move the elements and leave the pending pointers dangling. Elements with an
        // empty text are not deferred and stay empty references.
        v.assign(j->Size(), ObjectRef());
        for (std::size_t i = 0; i < j->Size(); ++i) Defer(name, (*j)[i].AsString(), &v[i], nullptr, {});
    }
    void ComponentField(const char* name, AnyRef& v, bool (*accepts)(const Component*)) override {
        if (const Json* j = TakeReference(name)) Defer(name, j->AsString(), nullptr, &v, accepts);
    }
    void ComponentList(const char* name, RefList& list) override {
        const Json* j = TakeArray(name, "an array of references", &JsonReadReflector::IsReference);
        if (j == nullptr) return;
        // As with object lists, the size is set before the addresses of the elements are handed
        // out.
        list.Resize(j->Size());
        for (std::size_t i = 0; i < j->Size(); ++i)
            Defer(name, (*j)[i].AsString(), nullptr, &list.At(i), list.accepts());
    }
    void BoundCalls(const char* name, std::vector<BoundCall>& calls) override {
        const Json* j = Take(name);
        if (j == nullptr) return;
        if (!j->IsArray()) return Wrong(name, "an array of calls", *j);
        calls.clear();
        // Targets wait for the references to be resolved and keep pointers into the list.
        calls.reserve(j->Size());
        for (const Json& e : j->AsArray()) {
            BoundCall call;
            std::string target;
            if (e.IsString()) {
                call = ParseCallText(e.AsString());
            } else if (e.IsObject() && ReadCallObject(name, e, call, target)) {
                call.targeted = !target.empty();
            } else {
                if (!e.IsObject()) Wrong(name, "calls as texts or objects", e);
                continue;
            }
            // Reached by an empty text or one of spaces alone, and by an object whose "call" is
            // empty.
            if (call.operation.empty()) {
                loader_.Report(where_, std::string(name) + ": a call without an operation");
                continue;
            }
            calls.push_back(std::move(call));
            BoundCall& added = calls.back();
            // An operation with a target is checked in ResolveReferences, once the target is
            // known; one without a target can be checked right away. A failed check is reported,
            // but the call stays in the list.
            if (added.targeted) {
                SceneFileLoader::Pending p = MakePending(name, target);
                p.call = &added;
                loader_.pending_.push_back(std::move(p));
            } else if (auto error =
                           loader_.engine_->operations().Check(added.operation, added.args, nullptr)) {
                loader_.Report(where_, std::string(name) + ": " + *error);
            }
        }
    }

    // The keys of the component that no field took.
    void ReportUnknownFields() {
        if (!fields_.IsObject()) return;
        for (const auto& [key, value] : fields_.AsObject()) {
            // "type" is exempt because Build hands over the component's whole JSON object, in
            // which that key picks the component and is no field.
            if (key != "type" && seen_.count(key) == 0) loader_.Report(where_, "unknown field '" + key + "'");
        }
    }

private:
    static bool IsInt(const Json& j) { return j.IsInt(); }
    static bool IsNumber(const Json& j) { return j.IsNumber(); }
    static bool IsString(const Json& j) { return j.IsString(); }
    // Null counts as a reference, so a list may keep an empty slot between filled ones.
    static bool IsReference(const Json& j) { return j.IsString() || j.IsNull(); }

    const Json* Take(const char* name) {
        // The name is marked even when the key is absent or its value turns out wrong, so a wrong
        // value is reported once as wrong and not a second time as unknown.
        seen_.insert(name);
        return fields_.Has(name) ? &fields_.Get(name) : nullptr;
    }
    const Json* TakeArray(const char* name, const char* what, bool (*isElement)(const Json&)) {
        const Json* j = Take(name);
        if (j == nullptr) return nullptr;
        bool ok = j->IsArray();
        // One bad element refuses the whole array, so a list field is either replaced completely
        // or left alone.
        for (std::size_t i = 0; ok && i < j->Size(); ++i) ok = isElement((*j)[i]);
        if (!ok) Wrong(name, what, *j);
        return ok ? j : nullptr;
    }
    // A reference is a text; null says "none".
    const Json* TakeReference(const char* name) {
        const Json* j = Take(name);
        if (j == nullptr || j->IsNull()) return nullptr;
        if (!j->IsString()) {
            Wrong(name, "a reference (a text)", *j);
            return nullptr;
        }
        return j;
    }
    void Wrong(const char* name, const char* what, const Json& j) {
        loader_.Report(where_, "field '" + std::string(name) + "' wants " + what + ", not " + Describe(j));
    }

    // {"call": "Class.Operation", "args": ["1"], "target": "../.."}
    bool ReadCallObject(const char* name, const Json& e, BoundCall& call, std::string& target) {
        // An unknown key does not end the reading: the call will be dropped, but mistakes in its
        // other parts are still reported in the same run.
        bool ok = true;
        for (const auto& [key, value] : e.AsObject()) {
            if (key != "call" && key != "args" && key != "target") {
                loader_.Report(where_, std::string(name) + ": unknown key '" + key + "' in a call");
                ok = false;
            }
        }
        const Json& op = e.Get("call");
        const Json& args = e.Get("args");
        const Json& to = e.Get("target");
        if (!op.IsString()) {
            Wrong(name, "a call's \"call\" as a text", op);
            return false;
        }
        call.operation = op.AsString();
        if (e.Has("args")) {
            bool texts = args.IsArray();
            for (std::size_t i = 0; texts && i < args.Size(); ++i) texts = args[i].IsString();
            if (!texts) {
                Wrong(name, "a call's \"args\" as an array of texts", args);
                return false;
            }
            for (const auto& a : args.AsArray()) call.args.push_back(a.AsString());
        }
        if (e.Has("target")) {
            // An empty target is refused here because BoundCalls takes an empty `target` to mean
            // that the call has none.
            if (!to.IsString() || to.AsString().empty()) {
                Wrong(name, "a call's \"target\" as a reference (a text)", to);
                return false;
            }
            target = to.AsString();
        }
        return ok;
    }

    SceneFileLoader::Pending MakePending(const char* name, const std::string& text) const {
        SceneFileLoader::Pending p;
        p.text = text;
        p.where = where_ + ": " + name;
        // Root and holder are copied now, since the loader has moved on to other nodes by the time
        // the text is looked up and "./" and "../" depend on where it was written.
        p.root = loader_.root_;
        p.holder = loader_.holder_;
        return p;
    }
    void Defer(const char* name, const std::string& text, ObjectRef* o, AnyRef* c,
               std::function<bool(const Component*)> accepts) {
        // An empty text asks for nothing, so the field keeps what it has and no error follows.
        if (text.empty()) return;
        SceneFileLoader::Pending p = MakePending(name, text);
        // Callers pass exactly one of the two pointers; ResolveReferences tells by the one that is
        // set whether to store an object or to search for a component.
        p.object = o;
        p.component = c;
        p.accepts = std::move(accepts);
        loader_.pending_.push_back(std::move(p));
    }

    SceneFileLoader& loader_;
    const Json& fields_;
    std::string where_;
    std::set<std::string, std::less<>> seen_;
};

void SceneFileLoader::BuildFile(const Json& file, const std::string& fileName, bool asTemplates) {
    const std::string outerFile = file_;
    file_ = fileName;
    // The stack of open files starts with this one, so an include that leads back to it is
    // recognised as a cycle.
    files_.push_back(fileName);
    BuildObjects(file, nullptr, asTemplates);
    files_.pop_back();
    file_ = outerFile;
}

void SceneFileLoader::BuildObjects(const Json& file, GameObject* parent, bool asTemplate) {
    if (!file.Get("objects").IsArray()) Report(Where(), "no \"objects\" list");
    for (const Json& node : file.Get("objects").AsArray()) BuildNode(node, parent, asTemplate);
}

void SceneFileLoader::BuildNode(const Json& node, GameObject* parent, bool asTemplate) {
    if (!node.Has("include")) {
        Build(node, parent, asTemplate);
        return;
    }
    // The extra keys are reported and otherwise ignored; the include itself is still carried out.
    if (node.Size() != 1) Report(Where(), "an include node carries nothing but \"include\"");
    if (!node.Get("include").IsString()) {
        Report(Where(), "an include names no file");
        return;
    }
    // The parent is passed on, so the top nodes of the included file become children of the node
    // that holds the include.
    BuildIncluded(node.Get("include").AsString(), parent, asTemplate);
}

void SceneFileLoader::BuildIncluded(const std::string& name, GameObject* parent, bool asTemplate) {
    // Only files still open count, so including one file twice side by side is fine. With a.json
    // and b.json open, a request for a.json reports "include cycle: a.json -> b.json -> a.json".
    // Without this test the recursion would not end.
    if (std::find(files_.begin(), files_.end(), name) != files_.end()) {
        std::string chain;
        for (const std::string& f : files_) chain += f + " -> ";
        Report(Where(), "include cycle: " + chain + name);
        return;
    }
    // This text stands when no resolver is set; otherwise the resolver gets its address and can
    // put its own reason there.
    std::string why = "no include resolver";
    const Json* file = resolveInclude_ ? resolveInclude_(name, &why) : nullptr;
    if (file == nullptr) {
        Report(Where(), "cannot include '" + name + "': " + why);
        return;
    }
    // The included nodes are roots of their own for "./" and are named by their path inside their
    // own file; the including file's root, file and path come back after.
    GameObject* const outerRoot = root_;
    GameObject* const outerHolder = holder_;
    const std::string outerFile = file_;
    std::vector<std::string> outerPath;
    // The swap sets the outer path aside and leaves nodePath_ empty, so paths start afresh in the
    // included file.
    outerPath.swap(nodePath_);
    // With no root set, each top node of the included file becomes the root for its own subtree in
    // Build.
    root_ = nullptr;
    holder_ = nullptr;
    file_ = name;
    files_.push_back(name);
    BuildObjects(*file, parent, asTemplate);
    files_.pop_back();
    file_ = outerFile;
    nodePath_.swap(outerPath);
    holder_ = outerHolder;
    root_ = outerRoot;
}

// Makes one object and everything below it. A faulty part is reported and skipped while the object
// itself is still made, so one run can show many mistakes.
GameObject& SceneFileLoader::Build(const Json& node, GameObject* parent, bool asTemplate) {
    const std::string name = node.Get("name").AsString();
    nodePath_.push_back(name);
    GameObject& object =
        asTemplate && parent == nullptr ? engine_->CreateTemplate(name) : engine_->CreateObject(name, parent);
    // The outermost node sets the root and later clears it; nodes below find it set and leave it
    // alone, so "./" means the same object throughout the subtree.
    const bool isRoot = root_ == nullptr;
    if (isRoot) root_ = &object;
    GameObject* const outerHolder = holder_;
    holder_ = &object;

    if (!node.IsObject()) {
        Report(Where(), "a node is not an object but " + Describe(node));
    } else {
        for (const auto& member : node.AsObject()) {
            const std::string& key = member.first;
            if (std::find_if(std::begin(kNodeKeys), std::end(kNodeKeys),
                             [&](const char* k) { return key == k; }) == std::end(kNodeKeys))
                Report(Where(), "unknown node key '" + key + "'");
        }
    }
    if (!node.Get("name").IsString()) Report(Where(), "a node wants \"name\" as a text");
    if (node.Has("active")) {
        if (node.Get("active").IsBool()) {
            object.SetActive(node.Get("active").AsBool(true));
        } else {
            Report(Where(), "\"active\" wants true/false, not " + Describe(node.Get("active")));
        }
    }
    if (node.Has("layer")) {
        const Json& layer = node.Get("layer");
        // Anything but a number becomes -1 and fails the range test below. The range is tested
        // before the cast, so the cast is only made on values that fit an int; 3.5 is then refused
        // because it casts to 3.
        const double value = layer.IsNumber() ? layer.AsDouble(-1.0) : -1.0;
        if (value >= 0 && value < GameObject::kLayerCount && value == static_cast<int>(value)) {
            object.SetLayer(static_cast<int>(value));
        } else {
            Report(Where(), "\"layer\" wants a whole number 0..31, not " + Describe(layer));
        }
    }
    // One buffer serves position, rotation and scale; it is used only after a successful read, so
    // no value carries over from one to the next.
    glm::vec3 v{};
    if (node.Has("position")) {
        if (ReadVec3(node.Get("position"), v)) {
            object.transform().localPosition = v;
        } else {
            Report(Where(),
                   "\"position\" wants an array of 3 numbers, not " + Describe(node.Get("position")));
        }
    }
    if (node.Has("rotation")) {
        if (ReadVec3(node.Get("rotation"), v)) {
            object.transform().SetLocalEulerAngles(v);
        } else {
            Report(Where(),
                   "\"rotation\" wants an array of 3 numbers, not " + Describe(node.Get("rotation")));
        }
    }
    if (node.Has("scale")) {
        if (ReadVec3(node.Get("scale"), v)) {
            object.transform().localScale = v;
        } else {
            Report(Where(), "\"scale\" wants an array of 3 numbers, not " + Describe(node.Get("scale")));
        }
    }
    if (node.Has("components") && !node.Get("components").IsArray())
        Report(Where(), "\"components\" wants an array, not " + Describe(node.Get("components")));
    for (const Json& c : node.Get("components").AsArray()) {
        const std::string& type = c.Get("type").AsString();
        std::unique_ptr<Component> component = types_->Create(type);
        if (!component) {
            Report(Where(), "unknown component type '" + type + "'");
            // Only this component is left out; the object keeps its other components and its
            // children.
            continue;
        }
        JsonReadReflector reader(*this, c, Where() + ": " + type);
        // The fields are read before the component is attached. Pending references may already
        // point into the component, which is sound because moving the unique_ptr hands over
        // ownership without moving the component in memory.
        component->Reflect(reader);
        reader.ReportUnknownFields();
        object.Attach(std::move(component));
    }
    if (node.Has("children") && !node.Get("children").IsArray())
        Report(Where(), "\"children\" wants an array, not " + Describe(node.Get("children")));
    for (const Json& child : node.Get("children").AsArray()) BuildNode(child, &object, asTemplate);

    // The parent's own values come back here, so whatever it builds next is again read and
    // reported in its name.
    holder_ = outerHolder;
    if (isRoot) root_ = nullptr;
    nodePath_.pop_back();
    return object;
}

// Writes JSON fields into a component that already sits on an object; both "./" and "../" start
// from that object. References are only queued, so ResolveReferences has to follow. Root and
// holder end as null, which means it must not be called in the middle of a build.
void SceneFileLoader::Apply(Component& component, const Json& fields) {
    root_ = &component.gameObject();
    // Set before the reader is made, because Where() takes the object's path from the holder.
    holder_ = root_;
    JsonReadReflector reader(*this, fields, Where() + ": " + std::string(component.TypeName()));
    component.Reflect(reader);
    reader.ReportUnknownFields();
    holder_ = nullptr;
    root_ = nullptr;
}

// Finds the object a reference text names, or null. "@Coin/Icon" is looked up as
// "templates/Coin/Icon", "./Icon" below the root, "." is the root itself, a text starting with
// ".." goes up from the holder, and other texts are paths handed to the engine.
GameObject* SceneFileLoader::Lookup(const std::string& text, GameObject* root, GameObject* holder) const {
    if (text.rfind('@', 0) == 0) return engine_->FindByPath("templates/" + text.substr(1));
    if (text.rfind("./", 0) == 0) return root != nullptr ? root->Find(text.substr(2)) : nullptr;
    if (text == ".") return root;
    if (text == ".." || text.rfind("../", 0) == 0) {
        // Up one parent per "..", then down the rest of the path.
        GameObject* at = holder;
        std::string_view rest = text;
        // For "../../Panel" the first turn goes to the parent and leaves "../Panel", the second
        // goes to the grandparent and leaves "Panel", which is then searched for there. Climbing
        // past the top gives null.
        while (at != nullptr && (rest == ".." || rest.rfind("../", 0) == 0)) {
            at = at->parent();
            // A bare ".." has no slash to skip, and taking substr(3) of it would throw.
            rest = rest.size() > 2 ? rest.substr(3) : std::string_view{};
        }
        if (at == nullptr || rest.empty()) return at;
        return at->Find(rest);
    }
    return engine_->FindByPath(text);
}

// Fills in the deferred references in the order they were queued. One that fails is reported and
// its field keeps what it had; the others go on, and the list is emptied at the end either way.
void SceneFileLoader::ResolveReferences() {
    for (const Pending& p : pending_) {
        GameObject* target = Lookup(p.text, p.root, p.holder);
        if (target == nullptr) {
            Report(p.where, "nothing at '" + p.text + "'");
            continue;
        }
        // A call entry has neither an object nor a component pointer, so it must be dealt with
        // before the component search, which uses `accepts` and p.component.
        if (p.call != nullptr) {
            p.call->target = ObjectRef(target);
            if (auto error = engine_->operations().Check(p.call->operation, p.call->args, target))
                Report(p.where, *error + " (target '" + p.text + "')");
            continue;
        }
        if (p.object != nullptr) {
            *p.object = ObjectRef(target);
            continue;
        }
        Component* found = nullptr;
        // The first component that fits is taken, so with two of a kind on one object the
        // reference goes to the earlier one in its list.
        for (const auto& c : target->components()) {
            if (p.accepts(c.get())) {
                found = c.get();
                break;
            }
        }
        if (found == nullptr) {
            Report(p.where, "no component of the wanted type at '" + p.text + "'");
            continue;
        }
        p.component->Reset(found);
    }
    pending_.clear();
}

namespace {

// The counterpart of the reader: the same Reflect calls arrive here, but each one copies the value
// out under the field's name. References become paths from the engine, whatever short form such as
// "./" they may have been read from.
class JsonWriteReflector final : public Reflector {
public:
    explicit JsonWriteReflector(const Engine& engine) : engine_(engine), out_(Json::MakeObject()) {}
    // Moves the result out, so it is meant to be called once, after Reflect.
    Json Take() { return std::move(out_); }

    void Field(const char* name, int& v) override { out_.Set(name, v); }
    void Field(const char* name, float& v) override { out_.Set(name, v); }
    void Field(const char* name, bool& v) override { out_.Set(name, v); }
    void Field(const char* name, std::string& v) override { out_.Set(name, v); }
    void Field(const char* name, glm::vec2& v) override { out_.Set(name, Json(Json::Array{v.x, v.y})); }
    void Field(const char* name, glm::vec3& v) override { out_.Set(name, Json(Json::Array{v.x, v.y, v.z})); }
    void Field(const char* name, glm::vec4& v) override {
        // Alpha is written even when it is 1, so the array has four numbers.
        out_.Set(name, Json(Json::Array{v.x, v.y, v.z, v.w}));
    }
    void Field(const char* name, std::vector<int>& v) override {
        Json::Array a;
        for (int i : v) a.emplace_back(i);
        out_.Set(name, Json(std::move(a)));
    }
    void Field(const char* name, std::vector<float>& v) override {
        Json::Array a;
        for (float f : v) a.emplace_back(f);
        out_.Set(name, Json(std::move(a)));
    }
    void Field(const char* name, std::vector<std::string>& v) override {
        Json::Array a;
        for (const auto& s : v) a.emplace_back(s);
        out_.Set(name, Json(std::move(a)));
    }
    void Field(const char* name, ObjectRef& v) override { out_.Set(name, PathOrNull(v.get())); }
    void Field(const char* name, std::vector<ObjectRef>& v) override {
        Json::Array a;
        for (const auto& r : v) a.push_back(PathOrNull(r.get()));
        out_.Set(name, Json(std::move(a)));
    }
    void ComponentField(const char* name, AnyRef& v, bool (*)(const Component*)) override {
        // The component decides: if it is gone, null is written even where an object could still
        // be named.
        out_.Set(name, PathOrNull(v.component() != nullptr ? v.object() : nullptr));
    }
    void ComponentList(const char* name, RefList& list) override {
        Json::Array a;
        for (std::size_t i = 0; i < list.Size(); ++i) {
            AnyRef& r = list.At(i);
            a.push_back(PathOrNull(r.component() != nullptr ? r.object() : nullptr));
        }
        out_.Set(name, Json(std::move(a)));
    }

    // A call without a target as its one text; one with a target as an object.
    void BoundCalls(const char* name, std::vector<BoundCall>& calls) override {
        Json::Array a;
        for (const BoundCall& call : calls) {
            // The flag picks the form. Without a target, the operation "Shop.Buy" with the
            // arguments "sword" and "2" becomes "Shop.Buy sword 2", which ParseCallText splits up
            // again.
            if (!call.targeted) {
                std::string text = call.operation;
                for (const auto& arg : call.args) text += " " + arg;
                a.emplace_back(text);
                continue;
            }
            Json o = Json::MakeObject();
            o.Set("call", call.operation);
            Json::Array args;
            for (const auto& arg : call.args) args.emplace_back(arg);
            o.Set("args", Json(std::move(args)));
            o.Set("target", PathOrNull(call.target.get()));
            a.push_back(std::move(o));
        }
        out_.Set(name, Json(std::move(a)));
    }

private:
    Json PathOrNull(const GameObject* o) const { return o != nullptr ? Json(engine_.PathOf(*o)) : Json(); }
    const Engine& engine_;
    Json out_;
};

}  // namespace

// The component is not const because Reflect hands out its fields by plain reference, for reading
// and writing alike; the writer only reads them. It adds no "type" key of its own, so a caller
// that wants a complete component entry has to set that.
Json ComponentFieldsToJson(Component& component, const Engine& engine) {
    JsonWriteReflector writer(engine);
    component.Reflect(writer);
    return writer.Take();
}

}  // namespace engine
