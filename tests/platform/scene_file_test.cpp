// The scene loader: a bad file is told with its file name and the object's path in it, and a bound
// call reaches the object it names (or, naming none, the first live instance of its class).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/engine_registrar.h"
#include "platform/render/camera.h"
#include "platform/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Json;

// A behaviour with one bound operation that counts what reached it.
class Counter final : public engine::BehaviourOf<Counter> {
public:
    static constexpr const char* kTypeName = "Counter";
    int total = 0;
    // Amounts add up, so a test that gives each call a different number can tell from the total
    // which calls arrived.
    void Add(int n) { total += n; }
    // Makes total a field that a file can set, which the case of a fraction for a whole number
    // needs.
    void Reflect(engine::Reflector& r) override { r.Field("total", total); }
};

// Builds one file's objects into a scene "S" of `e` and returns the loader's errors.
std::vector<std::string> LoadInto(Engine& e, const engine::ComponentTypes& types, const std::string& text) {
    // Filled from inside the builder, which holds it and text by reference. That works because
    // LoadFirstScene runs the builder before this function returns.
    std::vector<std::string> errors;
    e.RegisterScene("S", [&](Engine& eng, engine::Scene&) {
        engine::SceneFileLoader loader(eng, types);
        // Build is given single nodes and not a file, so the name that opens each error has to be
        // set beforehand.
        loader.SetFile("scenes/test.json");
        const auto file = Json::Parse(text);
        // A fatal check leaves only the builder, not LoadInto. On unreadable text the returned
        // list is empty, but the test has already failed.
        ASSERT_TRUE(file) << text;
        // The null parent makes each node of "objects" a root of the scene.
        for (const Json& node : file->Get("objects").AsArray()) loader.Build(node, nullptr);
        // Must follow the loop, since a path may lead to a node built after the one that names it.
        // Errors are read after this so that paths leading nowhere are among them.
        loader.ResolveReferences();
        errors = loader.errors();
    });
    e.LoadFirstScene("S");
    return errors;
}

class SceneFile : public ::testing::Test {
protected:
    // Types and operations must both be in place before a file is loaded, as the loader checks
    // component names and "onClick" calls against them.
    SceneFile() {
        engine::RegisterEngineTypes(types);
        types.Register<Counter>();
        e.operations().Bind("Counter.Add", &Counter::Add);
    }

    std::vector<std::string> Load(const std::string& text) { return LoadInto(e, types, text); }
    // Neither lookup is checked, so the path must name an object that has a Counter.
    Counter& CounterAt(const std::string& path) { return *e.FindByPath(path)->GetComponent<Counter>(); }
    // The result tells of the button and not of the call behind it: a click whose target has been
    // destroyed still returns true.
    bool Click(const std::string& path) {
        return e.FindByPath(path)->GetComponent<engine::Button>()->Click();
    }

    engine::ComponentTypes types;
    Engine e;
};

// A panel with a button under it, the button's component given by the case.
std::string PanelWithButton(const std::string& button, const std::string& extraNodeKey = "") {
    // Both arguments are pasted in as raw JSON. The button text goes between the brackets of
    // "components", so it may hold several components with commas between them. The extra key
    // stands before "components" and must end with a comma of its own. Seen from the button, ".."
    // is Panel, which has no Counter, and "../.." is Canvas, which has one.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Counter"}], "children": [
               {"name": "Panel", "children": [
                 {"name": "ButtonSound", )" +
           extraNodeKey + R"("components": [)" + button + R"(]}]}]}]})";
}

TEST_F(SceneFile, EachKindOfMistakeIsToldWithTheFileAndTheObjectsPath) {
    struct Case {
        const char* what;
        std::string file;
        std::string error;
    };
    // Paths in errors start at the file's root node, without the scene name "S" that FindByPath
    // wants.
    const std::string at = "scenes/test.json: Canvas/Panel/ButtonSound: ";
    // The paths that fail do so at different points. "./Panel/Nope" starts at the root node, finds
    // Panel and stops at Nope. "../Nope" looks for Nope under Panel. A plain ".." does reach
    // Panel, but that has no Counter to call. The layers tried, 32 and -1, lie just outside the
    // range 0 to 31.
    const Case cases[] = {
        {"a call to an operation nobody bound",
         PanelWithButton(R"({"type": "Button", "onClick": ["Nobody.Does"]})"),
         at + "Button: onClick: unknown operation 'Nobody.Does'"},
        {"a misspelt field", PanelWithButton(R"({"type": "Button", "onClik": ["Counter.Add 1"]})"),
         at + "Button: unknown field 'onClik'"},
        {"a number where true/false is wanted", PanelWithButton(R"({"type": "Button", "interactable": 1})"),
         at + "Button: field 'interactable' wants true/false, not a number"},
        {"a vector of the wrong length",
         PanelWithButton(R"({"type": "RectTransform", "sizeDelta": [1, 2, 3]})"),
         at + "RectTransform: field 'sizeDelta' wants an array of 2 numbers, not an array of [a number, a "
              "number, a number]"},
        {"a fraction where a whole number is wanted", PanelWithButton(R"({"type": "Counter", "total": 1.5})"),
         at + "Counter: field 'total' wants a whole number, not a number"},
        {"a reference that leads nowhere",
         PanelWithButton(R"({"type": "Slider", "fillRect": "./Panel/Nope"})"),
         at + "Slider: fillRect: nothing at './Panel/Nope'"},
        {"a target that leads nowhere",
         PanelWithButton(
             R"({"type": "Button", "onClick": [{"call": "Counter.Add", "args": ["1"], "target": "../Nope"}]})"),
         at + "Button: onClick: nothing at '../Nope'"},
        {"a target without the operation's class",
         PanelWithButton(
             R"({"type": "Button", "onClick": [{"call": "Counter.Add", "args": ["1"], "target": ".."}]})"),
         at + "Button: onClick: the target of Counter.Add has no Counter (target '..')"},
        {"an argument the operation cannot take",
         PanelWithButton(R"({"type": "Button", "onClick": ["Counter.Add x"]})"),
         at + "Button: onClick: argument 1 of Counter.Add is not valid: 'x'"},
        {"a misspelt key of a call",
         PanelWithButton(R"({"type": "Button", "onClick": [{"call": "Counter.Add", "arg": ["1"]}]})"),
         at + "Button: onClick: unknown key 'arg' in a call"},
        {"a misspelt node key", PanelWithButton(R"({"type": "Button"})", R"("chidlren": [], )"),
         at + "unknown node key 'chidlren'"},
        {"an unknown component type", PanelWithButton(R"({"type": "Buton"})"),
         at + "unknown component type 'Buton'"},
        {"a layer past the last", PanelWithButton(R"({"type": "Button"})", R"("layer": 32, )"),
         at + "\"layer\" wants a whole number 0..31, not a number"},
        {"a negative layer", PanelWithButton(R"({"type": "Button"})", R"("layer": -1, )"),
         at + "\"layer\" wants a whole number 0..31, not a number"},
        {"a fraction of a layer", PanelWithButton(R"({"type": "Button"})", R"("layer": 8.5, )"),
         at + "\"layer\" wants a whole number 0..31, not a number"},
        {"a layer by name", PanelWithButton(R"({"type": "Button"})", R"("layer": "Preview", )"),
         at + "\"layer\" wants a whole number 0..31, not a text"},
    };
    for (const Case& c : cases) {
        // Every case loads a scene named "S", so each gets an engine that has not seen one.
        Engine fresh;
        // Operations belong to the engine and have to be bound again, while the component types
        // are shared by all cases.
        fresh.operations().Bind("Counter.Add", &Counter::Add);
        // The whole list is compared, so a mistake that drags a second error along with it fails
        // too.
        EXPECT_EQ(LoadInto(fresh, types, c.file), std::vector<std::string>{c.error}) << c.what;
    }
}

TEST_F(SceneFile, AWellFormedFileLoadsWithoutErrors) {
    // Covers both ways to write a call: a text with the operation and its argument, and an object
    // with "call", "args" and "target". The target "../.." goes from ButtonSound past Panel to
    // Canvas, where the Counter is.
    EXPECT_EQ(Load(PanelWithButton(
                  R"({"type": "RectTransform", "sizeDelta": [220, 100]},
                     {"type": "Button", "interactable": true,
                      "onClick": ["Counter.Add 1", {"call": "Counter.Add", "args": ["2"], "target": "../.."}]})")),
              std::vector<std::string>{});
}

TEST_F(SceneFile, ALayerBelongsToItsOwnNodeAndChildrenKeepTheDefaultLayer) {
    // The Camera node names no layer and sits under a node on layer 8, which shows whether layers
    // are handed down. Layer 31 is the highest the loader takes.
    ASSERT_EQ(Load(R"({"objects": [{"name": "Rig", "layer": 8, "children": [
                       {"name": "Camera", "components": [{"type": "Camera", "cullingMask": 256,
                        "targetTexture": "pet_preview", "targetWidth": 512, "targetHeight": 384,
                        "targetClearColor": [0.2, 0.3, 0.4, 1]}]},
                       {"name": "Model", "layer": 31}]}]})"),
              std::vector<std::string>{});
    EXPECT_EQ(e.FindByPath("S/Rig")->layer(), 8);
    EXPECT_EQ(e.FindByPath("S/Rig/Camera")->layer(), 0);
    EXPECT_EQ(e.FindByPath("S/Rig/Model")->layer(), 31);
    const auto* camera = e.FindByPath("S/Rig/Camera")->GetComponent<engine::Camera>();
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->targetTexture, "pet_preview");
    EXPECT_EQ(camera->targetWidth, 512);
    EXPECT_EQ(camera->targetHeight, 384);
    EXPECT_EQ(camera->targetClearColor, glm::vec4(0.2f, 0.3f, 0.4f, 1));
    // The mask 256 is 1 shifted left by 8, so layer 8 is drawn alone; 0 is the default layer and 9
    // the next bit up.
    EXPECT_TRUE(camera->DrawsLayer(8));
    EXPECT_FALSE(camera->DrawsLayer(0));
    EXPECT_FALSE(camera->DrawsLayer(9));
}

TEST_F(SceneFile, ATargetedCallReachesTheNamedInstanceAndAnUntargetedOneTheFirstLiveInstance) {
    // The amounts 10, 100 and 1 keep the three calls apart in the totals. First stands before
    // Second in the file, which makes its Counter the first live one.
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "First", "components": [{"type": "Counter"}]},
        {"name": "Second", "components": [{"type": "Counter"}], "children": [
          {"name": "ByPath", "components": [{"type": "Button", "onClick": [
            {"call": "Counter.Add", "args": ["10"], "target": "S/Second"}]}]},
          {"name": "Up", "components": [{"type": "Button", "onClick": [
            {"call": "Counter.Add", "args": ["100"], "target": ".."}]}]},
          {"name": "Plain", "components": [{"type": "Button", "onClick": ["Counter.Add 1"]}]}]}]})"),
              std::vector<std::string>{});

    EXPECT_TRUE(Click("S/Second/ByPath"));
    EXPECT_TRUE(Click("S/Second/Up"));
    EXPECT_TRUE(Click("S/Second/Plain"));
    // 10 by the full path and 100 by "..", with nothing from the plain call.
    EXPECT_EQ(CounterAt("S/Second").total, 110) << "both targeted calls reach the object they name";
    EXPECT_EQ(CounterAt("S/First").total, 1) << "the untargeted call reaches the first live Counter";

    // Once the first is inactive, the untargeted call reaches the next live instance.
    e.FindByPath("S/First")->SetActive(false);
    EXPECT_TRUE(Click("S/Second/Plain"));
    // The 110 from before plus the 1 that went to First last time.
    EXPECT_EQ(CounterAt("S/Second").total, 111);
}

TEST_F(SceneFile, ACopyOfATemplateCallsItsOwnObjectNotTheTemplates) {
    engine::SceneFileLoader loader(e, types);
    loader.SetFile("scenes/templates.json");
    const auto file = Json::Parse(R"({"name": "Card", "components": [{"type": "Counter"}], "children": [
        {"name": "Button", "components": [{"type": "Button", "onClick": [
          {"call": "Counter.Add", "args": ["1"], "target": ".."}]}]}]})");
    // The card is built with a null parent before any scene is loaded. Its reference is resolved
    // before the copies are made, so each copy has to turn the template's target into its own
    // object.
    GameObject& card = loader.Build(*file, nullptr, true);
    loader.ResolveReferences();
    ASSERT_EQ(loader.errors(), std::vector<std::string>{});

    // The scene is empty, so the only Counters are those of the template and its two copies.
    e.RegisterScene("S", [](Engine&, engine::Scene&) {});
    e.LoadFirstScene("S");
    GameObject& a = e.Instantiate(card);
    GameObject& b = e.Instantiate(card);
    // The second copy is clicked on purpose. A call that went to the template, or to the copy made
    // first, would show in one of the other two totals.
    EXPECT_TRUE(b.Find("Button")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(b.GetComponent<Counter>()->total, 1);
    EXPECT_EQ(a.GetComponent<Counter>()->total, 0);
    EXPECT_EQ(card.GetComponent<Counter>()->total, 0);
}

TEST_F(SceneFile, ACallWhoseTargetIsGoneIsLoggedAndReachesNobodyElse) {
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "First", "components": [{"type": "Counter"}]},
        {"name": "Gone", "components": [{"type": "Counter"}]},
        {"name": "Button", "components": [{"type": "Button", "onClick": [
          {"call": "Counter.Add", "args": ["1"], "target": "S/Gone"}]}]}]})"),
              std::vector<std::string>{});
    // A frame runs between the destruction and the click, so the button is pressed in the state
    // the engine has after a full frame.
    e.Destroy(*e.FindByPath("S/Gone"));
    e.Frame(1.0 / 60);
    EXPECT_TRUE(Click("S/Button"));
    // First is live and would get an untargeted call, so 0 shows that a lost target is not
    // replaced by another instance.
    EXPECT_EQ(CounterAt("S/First").total, 0);
    // Checked fatally, since back() on an empty list is undefined.
    ASSERT_FALSE(e.log().Errors().empty());
    EXPECT_EQ(e.log().Errors().back(), "interface action Counter.Add failed: its target is gone");
}

TEST_F(SceneFile, InspectShowsAPlainCallAsItsTextAndATargetedOneWithItsTargetsPath) {
    ASSERT_EQ(
        Load(PanelWithButton(
            R"({"type": "Button", "onClick": ["Counter.Add 1", {"call": "Counter.Add", "args": ["2"], "target": "../.."}]})")),
        std::vector<std::string>{});
    auto* button = e.FindByPath("S/Canvas/Panel/ButtonSound")->GetComponent<engine::Button>();
    const Json fields = engine::ComponentFieldsToJson(*button, e);
    // The file said "../..", but the target is shown by the path of the object it reached, scene
    // name included. The plain call comes back as the text it was written in.
    EXPECT_EQ(fields.Get("onClick").Dump(),
              R"(["Counter.Add 1",{"call":"Counter.Add","args":["2"],"target":"S/Canvas"}])");
}

}  // namespace
