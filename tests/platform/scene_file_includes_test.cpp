// Scene files that include other files: a node standing for another file's nodes builds the same tree
// as the nodes written in its place, "./" keeps meaning its file's own root, and cycles and missing
// files are load errors that name the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/scene_file.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Json;

// A behaviour with a text and an object handle, to see fields and references come through.
class Marker : public engine::BehaviourOf<Marker> {
public:
    // The scene texts in this file ask for the component by this string, as in "type": "Marker".
    static constexpr const char* kTypeName = "Marker";
    std::string tag;
    engine::ObjectRef target;
    // Both fields go through the reflector, so a scene file can set them by these keys. The target
    // is written as a path in the file and becomes a handle only when the loader resolves
    // references.
    void Reflect(engine::Reflector& r) override {
        r.Field("tag", tag);
        r.Field("target", target);
    }
};

// Bad text fails the test without stopping it. The caller still needs a value, so it gets an empty
// object and the load goes on with nothing to build. ADD_FAILURE is used because the fatal gtest
// checks cannot stand in a function that returns a value.
Json Parse(const std::string& text) {
    std::string why;
    auto json = Json::Parse(text, &why);
    if (!json) {
        ADD_FAILURE() << why << " in " << text;
        return Json::MakeObject();
    }
    return std::move(*json);
}

// A test fills files first, then calls Load, then reads errors and the tree. Each test has its own
// fixture, so nothing carries over between tests.
class SceneFileIncludes : public ::testing::Test {
protected:
    // The type must be known before a scene is built, or its components would be reported as
    // unknown and left out.
    SceneFileIncludes() { types.Register<Marker>(); }

    // Loads scene "S" from `top` (named "top.json") into `eng`, its includes served from `files`.
    void Load(const std::string& top) { Load(e, top); }
    void Load(Engine& eng, const std::string& top) {
        const Json topFile = Parse(top);
        // The builder holds topFile by reference, so it may run only while Load is still on the
        // stack. Tests read errors right after Load, which relies on LoadFirstScene running the
        // builder before it returns.
        eng.RegisterScene("S", [this, &topFile](Engine& building, engine::Scene&) {
            engine::SceneFileLoader loader(building, types);
            loader.SetIncludeResolver([this](const std::string& name, std::string* error) -> const Json* {
                // A file included twice is parsed once, and both includes get a pointer to the
                // same Json.
                if (auto it = parsed.find(name); it != parsed.end()) return &it->second;
                if (auto it = files.find(name); it != files.end()) return &(parsed[name] = Parse(it->second));
                *error = "no such file";
                // The null tells the loader that the include failed. The text set before it ends
                // up after "cannot include '...': " in the load error.
                return nullptr;
            });
            // The name given here is the first link of the include chain, which is how a file that
            // includes "top.json" is found to be a cycle.
            loader.BuildFile(topFile, "top.json");
            // References wait until the whole tree stands, because a target may name an object
            // built later: A's marker points at a Label further down its own tree.
            loader.ResolveReferences();
            // Taken last, so that it holds the mistakes of building and of resolving alike, and
            // copied because the loader ends with this function.
            errors = loader.errors();
        });
        eng.LoadFirstScene("S");
    }

    // The loaded tree, one line per object in creation order: path, active flag, position and the
    // marker's fields with its handle as a path.
    static std::vector<std::string> Tree(const Engine& eng) {
        std::vector<const GameObject*> all;
        // Only objects under these two roots are seen, and a root that is absent is skipped. A
        // scene compared through Tree must therefore keep to these names.
        for (const char* root : {"S/A", "S/B"}) {
            if (GameObject* o = eng.FindByPath(root)) Collect(*o, all);
        }
        // Collect walks depth first, so sorting by serial is what makes the order of creation part
        // of the comparison. The serial itself is not printed, so two engines may number their
        // objects differently.
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->serial() < b->serial(); });
        std::vector<std::string> lines;
        for (const GameObject* o : all) {
            // The panel of kInline, for example, gives "S/A/Panel off 1.000000,2.500000,-3.000000
            // tag=p target=none".
            std::string line = eng.PathOf(*o) + (o->activeSelf() ? " on" : " off");
            const glm::vec3 p = o->transform().localPosition;
            line += " " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
            if (const Marker* m = o->GetComponent<Marker>())
                line +=
                    " tag=" + m->tag + " target=" + (m->target.get() ? eng.PathOf(*m->target.get()) : "none");
            lines.push_back(line);
        }
        return lines;
    }
    // Adds the object itself before its children and goes through inactive ones too, as it never
    // asks for the active flag.
    static void Collect(const GameObject& o, std::vector<const GameObject*>& out) {
        out.push_back(&o);
        for (int i = 0; i < o.childCount(); ++i) Collect(*o.GetChild(i), out);
    }

    Engine e;
    engine::ComponentTypes types;
    std::map<std::string, std::string> files;
    // The loader is handed pointers into this map while nested includes add more entries. A
    // std::map leaves its elements in place on insertion, so those pointers stay good; a vector
    // would not do.
    std::map<std::string, Json> parsed;
    std::vector<std::string> errors;
};

// A HUD with two panels, written inline: the reference the include must build again.
constexpr const char* kInline = R"({"objects": [
  {"name": "A", "components": [{"type": "Marker", "tag": "a", "target": "S/A/Panel/Label"}], "children": [
    {"name": "Before"},
    {"name": "Panel", "active": false, "position": [1, 2.5, -3], "components": [{"type": "Marker", "tag": "p"}],
     "children": [{"name": "Label", "components": [{"type": "Marker", "tag": "l", "target": "S/B"}]}]},
    {"name": "Badge", "position": [0.1, 0, 0]},
    {"name": "After"}]},
  {"name": "B"}]})";

// The inline tree goes into an engine of its own and the included one into the fixture's, so both
// can use the scene name "S" and the same paths.
TEST_F(SceneFileIncludes, AnIncludedFileBuildsTheSameTreeInTheSameOrderAsItsNodesWrittenInline) {
    Engine inlineEngine;
    Load(inlineEngine, kInline);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::vector<std::string> inlineTree = Tree(inlineEngine);
    // A, Before, Panel, Label, Badge, After and B. Without this count two empty trees would pass
    // as equal.
    ASSERT_EQ(inlineTree.size(), 7u);

    // One include node stands for two nodes here, Panel and Badge, which must both land between
    // Before and After. Panel in turn includes a second file, so nesting is covered as well.
    files["hud/panel.json"] = R"({"objects": [
      {"name": "Panel", "active": false, "position": [1, 2.5, -3], "components": [{"type": "Marker", "tag": "p"}],
       "children": [{"include": "hud/label.json"}]},
      {"name": "Badge", "position": [0.1, 0, 0]}]})";
    files["hud/label.json"] =
        R"({"objects": [{"name": "Label", "components": [{"type": "Marker", "tag": "l", "target": "S/B"}]}]})";
    Load(R"({"objects": [
      {"name": "A", "components": [{"type": "Marker", "tag": "a", "target": "S/A/Panel/Label"}], "children": [
        {"name": "Before"}, {"include": "hud/panel.json"}, {"name": "After"}]},
      {"name": "B"}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Tree(e), inlineTree);
}

// There are two objects named Label, one under A and one under Panel, so a path that starts from
// the wrong root finds the wrong one instead of nothing.
TEST_F(SceneFileIncludes, DotInAnIncludedFileMeansItsOwnRootAndInTheTopFileTheTopNode) {
    files["panel.json"] =
        R"({"objects": [{"name": "Panel", "components": [{"type": "Marker", "target": "./Label"}],
        "children": [{"name": "Label", "components": [{"type": "Marker", "target": "."}]}]}]})";
    Load(R"({"objects": [{"name": "A", "children": [
        {"name": "Label"},
        {"name": "Holder", "components": [{"type": "Marker", "target": "./Label"}],
         "children": [{"include": "panel.json"}]},
        {"name": "Last", "components": [{"type": "Marker", "target": "./Holder"}]}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Both lookups are used unchecked, so the path must lead to an object with a Marker.
    auto targetOf = [this](const char* path) {
        const Marker* m = e.FindByPath(path)->GetComponent<Marker>();
        return m->target.get() ? e.PathOf(*m->target.get()) : std::string("none");
    };
    EXPECT_EQ(targetOf("S/A/Holder/Panel"), "S/A/Holder/Panel/Label");
    EXPECT_EQ(targetOf("S/A/Holder/Panel/Label"), "S/A/Holder/Panel");
    // After the include the top file's nodes still reach from their own top node.
    EXPECT_EQ(targetOf("S/A/Holder"), "S/A/Label");
    // Last comes after the include in the file, so it would miss Holder if the included file's
    // root stayed in force.
    EXPECT_EQ(targetOf("S/A/Last"), "S/A/Holder");
}

TEST_F(SceneFileIncludes, AnIncludeCycleIsALoadErrorNamingTheChainAndTheRestIsBuilt) {
    files["a.json"] = R"({"objects": [{"name": "FromA", "children": [{"include": "b.json"}]}]})";
    files["b.json"] = R"({"objects": [{"name": "FromB", "children": [{"include": "a.json"}]}]})";
    Load(R"({"objects": [{"name": "A", "children": [{"include": "a.json"}, {"name": "Next"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    // The prefix names the file and node that hold the closing include. The path starts at that
    // file's own root, hence FromB and not A/FromA/FromB.
    EXPECT_EQ(errors[0], "b.json: FromB: include cycle: top.json -> a.json -> b.json -> a.json");
    EXPECT_NE(e.FindByPath("S/A/FromA/FromB"), nullptr);
    // The include that closes the cycle adds no node, so the chain ends here.
    EXPECT_EQ(e.FindByPath("S/A/FromA/FromB")->childCount(), 0);
    EXPECT_NE(e.FindByPath("S/A/Next"), nullptr);
}

TEST_F(SceneFileIncludes, AFileIncludingItselfIsACycleToo) {
    // files has no "top.json", so this would read "no such file" if the cycle were not what gets
    // reported.
    Load(R"({"objects": [{"name": "A", "children": [{"include": "top.json"}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "top.json: A: include cycle: top.json -> top.json");
}

TEST_F(SceneFileIncludes, AMissingIncludeIsALoadErrorNamingTheIncludingFile) {
    files["hud.json"] = R"({"objects": [{"name": "Hud", "children": [{"include": "hud/gone.json"}]}]})";
    Load(R"({"objects": [{"name": "A", "children": [{"include": "hud.json"}]}, {"name": "B"}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "hud.json: Hud: cannot include 'hud/gone.json': no such file");
    EXPECT_NE(e.FindByPath("S/A/Hud"), nullptr);
    EXPECT_NE(e.FindByPath("S/B"), nullptr);
}

TEST_F(SceneFileIncludes, ErrorsInAnIncludedFileNameThatFile) {
    // One mistake shows while building and the other only when references are resolved. The
    // unknown component does not keep the Marker after it from being built.
    files["panel.json"] = R"({"objects": [{"name": "Panel", "components": [{"type": "Nothing"},
        {"type": "Marker", "target": "S/Nowhere"}]}]})";
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Marker", "target": "S/Gone"}],
        "children": [{"include": "panel.json"}, {"include": "panel.json", "name": "Extra"}, {"include": 3}]}]})");
    // Build errors come first in tree order, then reference errors. The include with an extra key
    // is reported and still followed, so panel.json is built twice and each of its mistakes
    // appears twice. The number 3 is no file name and builds nothing.
    const std::vector<std::string> expected{
        "panel.json: Panel: unknown component type 'Nothing'",
        "top.json: A: an include node carries nothing but \"include\"",
        "panel.json: Panel: unknown component type 'Nothing'",
        "top.json: A: an include names no file",
        "top.json: A: Marker: target: nothing at 'S/Gone'",
        "panel.json: Panel: Marker: target: nothing at 'S/Nowhere'",
        "panel.json: Panel: Marker: target: nothing at 'S/Nowhere'",
    };
    EXPECT_EQ(errors, expected);
}

}  // namespace
