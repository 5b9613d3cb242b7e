// Each behaviour hears the per-step and per-frame hooks it has, in engine order, whichever others it
// leaves to Behaviour: for final classes the engine walks only those that have them, and copies and
// classes derived further keep hearing theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace {

std::vector<std::string>* gHeard = nullptr;

void Heard(const std::string& what) {
    if (gHeard != nullptr) gHeard->push_back(what);
}

// Only a LateUpdate of its own.
class LateOnly final : public engine::BehaviourOf<LateOnly> {
public:
    static constexpr const char* kTypeName = "LateOnly";
    std::string tag;
    void LateUpdate() override { Heard(tag + ":LateUpdate"); }
};

// All three.
class EveryStep final : public engine::BehaviourOf<EveryStep> {
public:
    static constexpr const char* kTypeName = "EveryStep";
    std::string tag;
    void FixedUpdate() override { Heard(tag + ":FixedUpdate"); }
    void Update() override { Heard(tag + ":Update"); }
    void LateUpdate() override { Heard(tag + ":LateUpdate"); }
};

// Not final, with nothing of its own; the class below adds an Update.
class Plain : public engine::BehaviourOf<Plain> {
public:
    static constexpr const char* kTypeName = "Plain";
};
class PlainWithUpdate final : public Plain {
public:
    void Update() override { Heard("derived:Update"); }
};

class BehaviourHooks : public ::testing::Test {
protected:
    void SetUp() override { gHeard = &heard; }
    void TearDown() override { gHeard = nullptr; }

    std::vector<std::string> heard;
    engine::Engine e;
};

TEST_F(BehaviourHooks, EachHearsTheHooksItHasInEngineOrderCopiesAndDerivedClassesIncluded) {
    e.CreateObject("a").AddComponent<LateOnly>().tag = "a";
    e.CreateObject("b").AddComponent<EveryStep>().tag = "b";
    engine::GameObject& original = e.CreateTemplate("Template");
    original.AddComponent<LateOnly>().tag = "copy";
    e.CreateObject("d").AddComponent<PlainWithUpdate>();
    e.Instantiate(original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    e.CreateObject("f").AddComponent<LateOnly>().tag = "f";

    e.Frame(0.02);  // one physics step and one frame
    const std::vector<std::string> expected{"b:FixedUpdate", "b:Update",     "derived:Update",
                                            "a:LateUpdate",  "b:LateUpdate", "copy:LateUpdate",
                                            "f:LateUpdate"};
    EXPECT_EQ(heard, expected);
}

TEST_F(BehaviourHooks, AFinalClassNamesTheHooksItHasAndOthersKeepThemAll) {
    EXPECT_EQ(e.CreateObject("a").AddComponent<LateOnly>().hooks(), engine::Behaviour::kLateUpdate);
    EXPECT_EQ(e.CreateObject("b").AddComponent<EveryStep>().hooks(), engine::Behaviour::kEveryHook);
    EXPECT_EQ(e.CreateObject("c").AddComponent<Plain>().hooks(), engine::Behaviour::kEveryHook)
        << "a class that may be derived from cannot tell what its derived classes add";
}

}  // namespace
