#include "platform/scene_file.h"

#include <functional>

#include "platform/component_types.h"
#include "platform/engine.h"

namespace engine {

namespace {

glm::vec2 ReadVec2(const Json& j, glm::vec2 v) {
    if (j.Size() >= 2) v = {j[0].AsDouble(), j[1].AsDouble()};
    return v;
}
glm::vec3 ReadVec3(const Json& j, glm::vec3 v) {
    if (j.Size() >= 3) v = {j[0].AsDouble(), j[1].AsDouble(), j[2].AsDouble()};
    return v;
}
glm::vec4 ReadVec4(const Json& j, glm::vec4 v) {
    if (j.Size() >= 4) v = {j[0].AsDouble(), j[1].AsDouble(), j[2].AsDouble(), j[3].AsDouble()};
    if (j.Size() == 3) v = {j[0].AsDouble(), j[1].AsDouble(), j[2].AsDouble(), 1.0};
    return v;
}

}  // namespace

SceneFileLoader::~SceneFileLoader() = default;

class JsonReadReflector final : public Reflector {
public:
    JsonReadReflector(SceneFileLoader& loader, const Json& fields) : loader_(loader), fields_(fields) {}

    void Field(const char* name, int& v) override {
        if (const Json& j = fields_.Get(name); j.IsNumber()) v = static_cast<int>(j.AsInt());
    }
    void Field(const char* name, float& v) override {
        if (const Json& j = fields_.Get(name); j.IsNumber()) v = static_cast<float>(j.AsDouble());
    }
    void Field(const char* name, bool& v) override {
        if (const Json& j = fields_.Get(name); j.IsBool()) v = j.AsBool();
    }
    void Field(const char* name, std::string& v) override {
        if (const Json& j = fields_.Get(name); j.IsString()) v = j.AsString();
    }
    void Field(const char* name, glm::vec2& v) override { v = ReadVec2(fields_.Get(name), v); }
    void Field(const char* name, glm::vec3& v) override { v = ReadVec3(fields_.Get(name), v); }
    void Field(const char* name, glm::vec4& v) override { v = ReadVec4(fields_.Get(name), v); }
    void Field(const char* name, std::vector<int>& v) override {
        const Json& j = fields_.Get(name);
        if (!j.IsArray()) return;
        v.clear();
        for (const auto& e : j.AsArray()) v.push_back(static_cast<int>(e.AsInt()));
    }
    void Field(const char* name, std::vector<float>& v) override {
        const Json& j = fields_.Get(name);
        if (!j.IsArray()) return;
        v.clear();
        for (const auto& e : j.AsArray()) v.push_back(static_cast<float>(e.AsDouble()));
    }
    void Field(const char* name, std::vector<std::string>& v) override {
        const Json& j = fields_.Get(name);
        if (!j.IsArray()) return;
        v.clear();
        for (const auto& e : j.AsArray()) v.push_back(e.AsString());
    }
    void Field(const char* name, ObjectRef& v) override {
        if (const Json& j = fields_.Get(name); j.IsString()) Defer(j.AsString(), &v, nullptr, {});
    }
    void Field(const char* name, std::vector<ObjectRef>& v) override {
        const Json& j = fields_.Get(name);
        if (!j.IsArray()) return;
        v.assign(j.Size(), ObjectRef());
        for (std::size_t i = 0; i < j.Size(); ++i) {
            if (j[i].IsString()) Defer(j[i].AsString(), &v[i], nullptr, {});
        }
    }
    void ComponentField(const char* name, AnyRef& v, bool (*accepts)(const Component*)) override {
        if (const Json& j = fields_.Get(name); j.IsString()) Defer(j.AsString(), nullptr, &v, accepts);
    }
    void ComponentList(const char* name, RefList& list) override {
        const Json& j = fields_.Get(name);
        if (!j.IsArray()) return;
        list.Resize(j.Size());
        for (std::size_t i = 0; i < j.Size(); ++i) {
            if (!j[i].IsString()) continue;
            Defer(j[i].AsString(), nullptr, &list.At(i), list.accepts());
        }
    }

private:
    void Defer(const std::string& text, ObjectRef* o, AnyRef* c, std::function<bool(const Component*)> accepts) {
        if (text.empty()) return;
        SceneFileLoader::Pending p;
        p.text = text;
        p.root = loader_.root_;
        p.object = o;
        p.component = c;
        p.accepts = std::move(accepts);
        loader_.pending_.push_back(std::move(p));
    }
    SceneFileLoader& loader_;
    const Json& fields_;
};

GameObject& SceneFileLoader::Build(const Json& node, GameObject* parent, bool asTemplate) {
    const std::string name = node.Get("name").AsString();
    GameObject& object = asTemplate && parent == nullptr ? engine_->CreateTemplate(name)
                                                         : engine_->CreateObject(name, parent);
    const bool isRoot = root_ == nullptr;
    if (isRoot) root_ = &object;
    if (node.Has("active")) object.SetActive(node.Get("active").AsBool(true));
    object.transform().localPosition = ReadVec3(node.Get("position"), object.transform().localPosition);
    if (node.Has("rotation")) object.transform().SetLocalEulerAngles(ReadVec3(node.Get("rotation"), {}));
    object.transform().localScale = ReadVec3(node.Get("scale"), object.transform().localScale);
    for (const Json& c : node.Get("components").AsArray()) {
        const std::string& type = c.Get("type").AsString();
        std::unique_ptr<Component> component = types_->Create(type);
        if (!component) {
            // An error text, made once per bad component: plain + reads best.
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
            errors_.push_back("unknown component type '" + type + "' on " + name);
            continue;
        }
        JsonReadReflector reader(*this, c);
        component->Reflect(reader);
        object.Attach(std::move(component));
    }
    for (const Json& child : node.Get("children").AsArray()) Build(child, &object, asTemplate);
    if (isRoot) root_ = nullptr;
    return object;
}

void SceneFileLoader::Apply(Component& component, const Json& fields) {
    root_ = &component.gameObject();
    JsonReadReflector reader(*this, fields);
    component.Reflect(reader);
    root_ = nullptr;
}

GameObject* SceneFileLoader::Lookup(const std::string& text, GameObject* root) const {
    if (text.rfind('@', 0) == 0) return engine_->FindByPath("templates/" + text.substr(1));
    if (text.rfind("./", 0) == 0) return root != nullptr ? root->Find(text.substr(2)) : nullptr;
    if (text == ".") return root;
    return engine_->FindByPath(text);
}

void SceneFileLoader::ResolveReferences() {
    for (const Pending& p : pending_) {
        GameObject* target = Lookup(p.text, p.root);
        if (target == nullptr) {
            errors_.push_back("nothing at '" + p.text + "'");
            continue;
        }
        if (p.object != nullptr) {
            *p.object = ObjectRef(target);
            continue;
        }
        Component* found = nullptr;
        for (const auto& c : target->components()) {
            if (p.accepts(c.get())) {
                found = c.get();
                break;
            }
        }
        if (found == nullptr) {
            errors_.push_back("no component of the wanted type at '" + p.text + "'");
            continue;
        }
        p.component->Reset(found);
    }
    pending_.clear();
}

namespace {

class JsonWriteReflector final : public Reflector {
public:
    explicit JsonWriteReflector(const Engine& engine) : engine_(engine), out_(Json::MakeObject()) {}
    Json Take() { return std::move(out_); }

    void Field(const char* name, int& v) override { out_.Set(name, v); }
    void Field(const char* name, float& v) override { out_.Set(name, v); }
    void Field(const char* name, bool& v) override { out_.Set(name, v); }
    void Field(const char* name, std::string& v) override { out_.Set(name, v); }
    void Field(const char* name, glm::vec2& v) override { out_.Set(name, Json(Json::Array{v.x, v.y})); }
    void Field(const char* name, glm::vec3& v) override { out_.Set(name, Json(Json::Array{v.x, v.y, v.z})); }
    void Field(const char* name, glm::vec4& v) override {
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

private:
    Json PathOrNull(const GameObject* o) const { return o != nullptr ? Json(engine_.PathOf(*o)) : Json(); }
    const Engine& engine_;
    Json out_;
};

}  // namespace

Json ComponentFieldsToJson(Component& component, const Engine& engine) {
    JsonWriteReflector writer(engine);
    component.Reflect(writer);
    return writer.Take();
}

}  // namespace engine
