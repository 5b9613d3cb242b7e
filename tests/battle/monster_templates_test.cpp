// The kind templates: one per kind in kind order, each with what a monster in the field needs, and
// an element that shows by shape as well as by colour.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/animal.h"
#include "content/monster_kinds.h"
#include "content/monster_templates.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Loads the monster kinds, builds the full set of templates from them and walks the resulting
// object trees to check parts, panels, colours and portraits. Each test constructs its own
// library, so no change made by one test reaches another. If the kinds cannot be loaded, the
// constructor throws with the loader's message and the test fails before it looks at a template.
// The references are declared after the engine and so are destroyed before it.
struct Library {
    engine::Engine e;
    game::MonsterKinds kinds;
    std::vector<engine::ObjectRef> templates;

    Library() {
        std::string error;
        auto loaded = game::LoadMonsterKinds(game::MonsterKindsAssetPath(), &error);
        if (!loaded) throw std::runtime_error(error);
        kinds = *loaded;
        templates = game::BuildMonsterTemplates(e, kinds);
    }
};

// Climbs from the object through its parents until it meets the root or runs out of parents. An
// object counts as under itself, and a null object gives false.
bool IsUnder(const engine::GameObject* o, const engine::GameObject& root) {
    for (; o != nullptr; o = o->parent()) {
        if (o == &root) return true;
    }
    return false;
}

// The shapes of the glyph on the head, as a signature.
std::string GlyphSignature(const engine::GameObject& root) {
    // The signature is the shape number of each child in child order, each followed by a comma, so
    // shapes 2 and 0 give "2,0,". The comma keeps shapes 1 and 2 apart from a single shape 12, and
    // the same shapes in another order give another signature.
    const engine::GameObject* glyph = root.Find("Model/Glyph");
    std::string out;
    for (int i = 0; i < glyph->childCount(); ++i) {
        const auto* mr = glyph->GetChild(i)->GetComponent<engine::MeshRenderer>();
        out += std::to_string(static_cast<int>(mr->shape)) + ",";
    }
    return out;
}

TEST(MonsterTemplates, EveryKindHasOneTemplateInKindOrderWithItsName) {
    Library lib;
    // Asserted because the loop indexes the list up to 59. A kind's id is its place in the list,
    // and the names and elements are looked up by that same id.
    ASSERT_EQ(lib.templates.size(), 60u);
    for (int id = 0; id < 60; ++id) {
        const engine::GameObject& t = *lib.templates[static_cast<std::size_t>(id)];
        const auto* animal = t.GetComponent<game::Animal>();
        ASSERT_NE(animal, nullptr);
        EXPECT_EQ(animal->idAnimal, id);
        EXPECT_EQ(animal->nameAnimal, lib.kinds.names[static_cast<std::size_t>(id)]);
        EXPECT_EQ(static_cast<int>(animal->typeElement), lib.kinds.element[static_cast<std::size_t>(id)]);
    }
}

TEST(MonsterTemplates, EachTemplateCarriesTheBodyThePanelAndTheAnchors) {
    Library lib;
    for (const engine::ObjectRef& ref : lib.templates) {
        const engine::GameObject& t = *ref;
        // The same checks run for every template, so the name in the trace tells which one failed.
        SCOPED_TRACE(t.name());
        EXPECT_NE(t.GetComponent<engine::NavMeshAgent>(), nullptr);
        EXPECT_NE(t.GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(t.GetComponent<engine::SphereCollider>(), nullptr);
        ASSERT_NE(t.GetComponent<engine::Animator>(), nullptr);
        EXPECT_NE(t.Find("PositionHit"), nullptr);
        EXPECT_NE(t.Find("PositionCrit"), nullptr);

        const auto* animal = t.GetComponent<game::Animal>();
        // A failed ASSERT leaves the whole test, not just this pass, because the lines after it
        // dereference what it checks. The EXPECT checks let the loop go on to the next template.
        ASSERT_TRUE(animal->evolveObject1);
        ASSERT_TRUE(animal->evolveObject2);
        EXPECT_NE(animal->evolveObject1.get(), animal->evolveObject2.get());
        // A reference into another template's tree would pass the null checks above, so the stage
        // objects are traced up to this template's own root.
        EXPECT_TRUE(IsUnder(animal->evolveObject1.get(), t));
        EXPECT_TRUE(IsUnder(animal->evolveObject2.get(), t));
        EXPECT_GT(animal->evolveObject2->childCount(), 0);
        EXPECT_FALSE(animal->evolveObject1->activeSelf()) << "a new monster shows its first stage";
        EXPECT_FALSE(animal->evolveObject2->activeSelf());

        const engine::GameObject* canvas = t.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(canvas->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->renderMode, engine::Canvas::RenderMode::WorldSpace);
        const engine::GameObject* panel = canvas->GetChild(0);
        ASSERT_GE(panel->childCount(), 8);
        // The bars are filled images that the monster sizes itself.
        EXPECT_EQ(animal->hpBar.get(), panel->GetChild(0)->Find("Fill")->GetComponent<engine::Image>())
            << "hit-point bar";
        EXPECT_EQ(animal->hpText.get(), panel->GetChild(0)->GetChild(1)->GetComponent<engine::Text>());
        // The comparison above also holds when both sides are null, so the label is checked on its
        // own. The level label below gets the same second check.
        EXPECT_NE(panel->GetChild(0)->GetChild(1)->GetComponent<engine::Text>(), nullptr)
            << "hit-point label";
        EXPECT_EQ(animal->skillBar.get(), panel->GetChild(1)->Find("Fill")->GetComponent<engine::Image>())
            << "skill bar";
        EXPECT_EQ(animal->levelText.get(), panel->GetChild(2)->GetChild(1)->GetComponent<engine::Text>());
        EXPECT_NE(panel->GetChild(2)->GetChild(1)->GetComponent<engine::Text>(), nullptr) << "level label";
        ASSERT_EQ(panel->GetChild(3)->childCount(), 3);
        for (int k = 0; k < 3; ++k) EXPECT_NE(panel->GetChild(3)->GetChild(k)->GetChild(0), nullptr);
        EXPECT_EQ(panel->GetChild(4)->GetChild(0)->GetComponent<engine::Text>()->text, animal->nameAnimal);
        EXPECT_EQ(panel->GetChild(5)->childCount(), 5);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NE(panel->GetChild(6)->GetChild(k)->GetChild(1)->GetComponent<engine::Text>(), nullptr);
        }
        const engine::GameObject* runes = panel->Find("ListRune");
        ASSERT_NE(runes, nullptr);
        ASSERT_EQ(runes->childCount(), 4);
        for (int k = 0; k < 4; ++k) {
            // The badge is child 1 of a rune slot and its two texts are children 1 and 2 of the
            // badge. All are reached by index, so a child inserted before them would shift them.
            const engine::GameObject* badge = runes->GetChild(k)->GetChild(1);
            EXPECT_NE(badge->GetChild(1)->GetComponent<engine::Text>(), nullptr);
            EXPECT_NE(badge->GetChild(2)->GetComponent<engine::Text>(), nullptr);
        }
        EXPECT_NE(panel->Find("NewSign"), nullptr);
        EXPECT_NE(panel->Find("PositionHP"), nullptr);
    }
}

// The panel is one layout for every kind; what differs is set per kind after it is built.
TEST(MonsterTemplates, EachKindsPanelIsBuiltFromTheLayoutWithoutErrorsAndShowsItsOwnElement) {
    Library lib;
    // Any message in the engine's log after the build counts as a failure. ADD_FAILURE does not
    // stop the test, so all the messages are reported.
    for (const std::string& message : lib.e.log().Messages()) ADD_FAILURE() << message;
    const std::string elementNames[5] = {"FIRE", "WATER", "NATURE", "ELECTRIC", "GROUND"};
    // Colours are kept as vectors of floats because a set needs an ordering, which glm vectors do
    // not have.
    std::map<int, std::set<std::vector<float>>> levelColours;
    for (const engine::ObjectRef& ref : lib.templates) {
        SCOPED_TRACE(ref->name());
        const int element = static_cast<int>(ref->GetComponent<game::Animal>()->typeElement);
        const engine::GameObject& panel = *ref->Find("Canvas/Panel");
        const engine::GameObject& icons = *panel.Find("Elements");
        ASSERT_EQ(icons.childCount(), 5);
        // Exactly the icon of the template's own element may be active; the other four must be
        // off.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(icons.GetChild(k)->activeSelf(), k == element) << "icon " << k;
        // The level box wears the colour of the element's icon.
        const glm::vec4 level = panel.Find("LevelBox")->GetComponent<engine::Image>()->color;
        EXPECT_EQ(level, icons.GetChild(element)->GetComponent<engine::Image>()->color);
        levelColours[element].insert({level.r, level.g, level.b});
        EXPECT_EQ(panel.GetChild(7)->GetComponent<engine::Text>()->text, elementNames[element]);
    }
    std::set<std::vector<float>> all;
    // Each element's set must have shrunk to one colour, which means its kinds agree. The union of
    // those sets must then still hold five: if two elements shared a colour, it would hold four.
    for (const auto& [element, colours] : levelColours) {
        EXPECT_EQ(colours.size(), 1u) << "one level box colour for element " << element;
        all.insert(colours.begin(), colours.end());
    }
    EXPECT_EQ(all.size(), 5u) << "the level boxes tell the elements apart";
}

TEST(MonsterTemplates, EachElementHasItsOwnGlyphAndColourSharedByItsKinds) {
    Library lib;
    std::map<int, std::set<std::string>> glyphs;
    std::map<int, std::set<std::vector<float>>> accents;
    for (const engine::ObjectRef& ref : lib.templates) {
        const int element = static_cast<int>(ref->GetComponent<game::Animal>()->typeElement);
        glyphs[element].insert(GlyphSignature(*ref));
        const glm::vec4 c = ref->Find("Model/Accent0")->GetComponent<engine::MeshRenderer>()->color;
        accents[element].insert({c.r, c.g, c.b});
    }
    // Asking the map for a missing element would add an empty set, and dereferencing the begin of
    // an empty set is undefined, so the number of elements is asserted before the loop.
    ASSERT_EQ(glyphs.size(), 5u) << "all five elements have kinds";
    std::set<std::string> allGlyphs;
    std::set<std::vector<float>> allAccents;
    for (int element = 0; element < 5; ++element) {
        EXPECT_EQ(glyphs[element].size(), 1u) << "one glyph for every kind of element " << element;
        EXPECT_EQ(accents[element].size(), 1u) << "one accent colour for element " << element;
        allGlyphs.insert(*glyphs[element].begin());
        allAccents.insert(*accents[element].begin());
    }
    // The signatures hold shapes only, so two elements with the same shapes in different colours
    // would leave four entries here and fail.
    EXPECT_EQ(allGlyphs.size(), 5u) << "the glyphs tell the elements apart without colour";
    EXPECT_EQ(allAccents.size(), 5u);
}

TEST(MonsterTemplates, EveryKindHasAPaintedPortrait) {
    Library lib;
    const std::vector<std::string> names = game::RegisterMonsterAvatars(lib.e, lib.kinds);
    ASSERT_EQ(names.size(), 60u);
    std::set<std::vector<std::uint8_t>> distinct;
    for (const std::string& name : names) {
        const engine::SpritePicture* picture = engine::Sprites::Of(lib.e).Find(name);
        ASSERT_NE(picture, nullptr) << name;
        // Four bytes are needed per pixel, so a picture of 64 by 64 would have to hold 16384.
        EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4));
        // Whole pixel buffers are compared, so two portraits count as one only when every byte is
        // equal.
        distinct.insert(picture->rgba);
    }
    // The bound is lower than the 60 portraits, so some kinds may share the same picture.
    EXPECT_GE(distinct.size(), 20u) << "element and shade make the portraits differ";
}

}  // namespace
