// The monsters and the people are drawn solid: the darker tones of legs, arms, hats and bases keep
// the opacity of the colour they are made from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/figures.h"
#include "content/model_parts.h"
#include "content/monster_kinds.h"
#include "content/monster_templates.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/mesh_renderer.h"

namespace {

// The names of the parts under `root` drawn with any see-through colour.
std::vector<std::string> SeeThroughParts(const engine::GameObject& root) {
    std::vector<std::string> out;
    // An explicit stack replaces recursion; each object is popped before its children are pushed,
    // so the whole tree below the root is visited once.
    std::vector<const engine::GameObject*> open{&root};
    while (!open.empty()) {
        const engine::GameObject* o = open.back();
        open.pop_back();
        const auto* mr = o->GetComponent<engine::MeshRenderer>();
        // An object without a renderer is not reported, but its children are still searched.
        if (mr != nullptr && mr->color.a < 1.0f) {
            const std::string owner = o->parent() != nullptr ? o->parent()->name() + "/" : "";
            out.push_back(owner + o->name());
        }
        for (int i = 0; i < o->childCount(); ++i) open.push_back(o->GetChild(i));
    }
    return out;
}

TEST(SolidModels, AShadeOfAColourKeepsItsOpacity) {
    // Only red, green and blue are scaled, as in 0.5 * 0.8 = 0.4; alpha stays 1 instead of
    // dropping to 0.8.
    const glm::vec4 shaded = game::Shade({0.5f, 0.4f, 0.2f, 1.0f}, 0.8f);
    EXPECT_FLOAT_EQ(shaded.r, 0.4f);
    EXPECT_FLOAT_EQ(shaded.g, 0.32f);
    EXPECT_FLOAT_EQ(shaded.b, 0.16f);
    EXPECT_FLOAT_EQ(shaded.a, 1.0f);
    // A half-clear colour stays at 0.5, so alpha is carried over and not simply forced to 1.
    EXPECT_FLOAT_EQ(game::Shade({1, 1, 1, 0.5f}, 0.5f).a, 0.5f);
}

TEST(SolidModels, EveryKindsModelIsDrawnSolid) {
    engine::Engine e;
    std::string error;
    auto kinds = game::LoadMonsterKinds(game::MonsterKindsAssetPath(), &error);
    ASSERT_TRUE(kinds) << error;
    const std::vector<engine::ObjectRef> templates = game::BuildMonsterTemplates(e, *kinds);
    // With no templates the loop below would check nothing and pass.
    ASSERT_FALSE(templates.empty());
    for (const engine::ObjectRef& t : templates) {
        // The search starts at the model, so see-through parts elsewhere in the template do not
        // count.
        const engine::GameObject* model = t->Find("Model");
        ASSERT_NE(model, nullptr) << t->name();
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // names of the see-through parts.
        EXPECT_EQ(SeeThroughParts(*model), std::vector<std::string>{}) << t->name();
    }
}

TEST(SolidModels, EveryCharacterAndTrainerIsDrawnSolid) {
    engine::Engine e;
    engine::GameObject& stage = e.CreateObject("Stage");
    for (int id = 0; id < 22; ++id) {
        // Every figure is built under the same stage, but the search starts from the figure just
        // returned, so a failure belongs to this id alone.
        EXPECT_EQ(SeeThroughParts(game::BuildCharacterFigure(e, stage, id)), std::vector<std::string>{})
            << "character " << id;
    }
    for (int id = 0; id < 24; ++id) {
        EXPECT_EQ(SeeThroughParts(game::BuildTrainerFigure(e, stage, id)), std::vector<std::string>{})
            << "trainer " << id;
    }
}

}  // namespace
