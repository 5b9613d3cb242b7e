// Each object's subtree version moves on with every change of shape below it, and only there: two
// panels side by side keep their versions while the other one gains and loses parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>

#include "platform/engine.h"
#include "platform/render/light.h"

namespace {

using engine::Engine;
using engine::GameObject;

// Two panels, "left" and "right", each holding a bar with a fill, and a template of a number.
class SubtreeVersions : public ::testing::Test {
protected:
    void SetUp() override {
        left = &e.CreateObject("left");
        leftBar = &e.CreateObject("bar", left);
        leftFill = &e.CreateObject("fill", leftBar);
        right = &e.CreateObject("right");
        rightBar = &e.CreateObject("bar", right);
        e.CreateObject("fill", rightBar);
        number = &e.CreateTemplate("number");
        e.Frame(0.005);
    }

    Engine e;
    GameObject* left = nullptr;
    GameObject* leftBar = nullptr;
    GameObject* leftFill = nullptr;
    GameObject* right = nullptr;
    GameObject* rightBar = nullptr;
    GameObject* number = nullptr;
};

TEST_F(SubtreeVersions, AChangeBelowAnObjectMovesItsVersionOnAndLeavesThePanelBesideItAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    GameObject* made = nullptr;
    const Case cases[] = {
        {"a child made", [&] { made = &e.CreateObject("label", leftFill); }},
        {"a copy instantiated under the fill", [&] { made = &e.Instantiate(*number, leftFill); }},
        {"a component added to a part", [&] { leftFill->AddComponent<engine::Light>(); }},
        {"a part hidden", [&] { leftFill->SetActive(false); }},
        {"a part shown again", [&] { leftFill->SetActive(true); }},
        {"a part destroyed at the end of the frame",
         [&] {
             e.Destroy(*made);
             e.Frame(0.005);
         }},
        {"a part moved out to the top", [&] { leftFill->SetParent(nullptr); }},
        {"a part moved back in", [&] { leftFill->SetParent(leftBar); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t leftBefore = left->subtreeVersion();
        const std::uint64_t barBefore = leftBar->subtreeVersion();
        const std::uint64_t rightBefore = right->subtreeVersion();
        const std::uint64_t rightBarBefore = rightBar->subtreeVersion();
        const std::uint64_t treeBefore = e.treeVersion();
        c.change();
        EXPECT_NE(left->subtreeVersion(), leftBefore);
        EXPECT_NE(leftBar->subtreeVersion(), barBefore);
        EXPECT_GT(e.treeVersion(), treeBefore) << "the whole tree changed too";
        EXPECT_EQ(right->subtreeVersion(), rightBefore);
        EXPECT_EQ(rightBar->subtreeVersion(), rightBarBefore);
    }
}

TEST_F(SubtreeVersions, APartMovedFromOnePanelToTheOtherChangesBoth) {
    const std::uint64_t leftBefore = left->subtreeVersion();
    const std::uint64_t rightBefore = right->subtreeVersion();
    leftFill->SetParent(rightBar);
    EXPECT_NE(left->subtreeVersion(), leftBefore);
    EXPECT_NE(right->subtreeVersion(), rightBefore);
}

TEST_F(SubtreeVersions, EveryNewObjectHasAVersionNoObjectHadBefore) {
    std::set<std::uint64_t> seen{left->subtreeVersion(), leftBar->subtreeVersion(),
                                 leftFill->subtreeVersion(), right->subtreeVersion(),
                                 rightBar->subtreeVersion()};
    for (int i = 0; i < 20; ++i) {
        // Made and destroyed again, so that a later one may take the memory of an earlier one.
        GameObject& o = e.Instantiate(*number, leftFill);
        EXPECT_TRUE(seen.insert(o.subtreeVersion()).second) << "copy " << i;
        e.Destroy(o);
        e.Frame(0.005);
    }
}

}  // namespace
