// Interface trees kept as flat lists: a canvas drawn from its kept list looks exactly as the walk down
// its tree draws it, whatever changed in the tree or in a drawn field since the list was gathered.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "platform/engine.h"
#include "platform/render/canvas_plans.h"
#include "platform/render/font_atlas.h"
#include "platform/render/sprites.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/ui_vertices.h"

namespace {

using engine::GameObject;

// Draws each label twice, through Kept and through Walked, and compares the two; plans.renewals()
// then tells whether the list had to be written anew. The members are public because the cases'
// lambdas reach e and Element through a KeptCanvasLists reference, which protected access would
// not allow.
class KeptCanvasLists : public ::testing::Test {
public:
    void SetUp() override {
        std::string error;
        // Skipping in SetUp keeps the test body from running, so no test here measures or draws
        // text without its fonts.
        if (!fonts.Load(&error)) GTEST_SKIP() << "the DejaVu fonts are not installed: " << error;
    }

    // A label as a fight shows one over a monster: a panel with a bar and its fill, a caption, a
    // level badge with a number, a picture and a hidden damage number, in a world canvas.
    struct Label {
        GameObject* canvas;
        GameObject* panel;
        GameObject* bar;
        GameObject* caption;
        GameObject* badge;
        GameObject* hidden;
        // The fill's object is a child of the bar. Once a case has destroyed the bar and the frame
        // has ended, neither bar nor fill may be used.
        engine::Image* fill;
        engine::Text* name;
    };

    // Sets only position and size; anchors and pivot stay at their defaults until a case changes
    // them.
    GameObject& Element(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size) {
        GameObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }

    Label MakeLabel() {
        Label l{};
        l.canvas = &e.CreateObject("Canvas");
        l.canvas->AddComponent<engine::RectTransform>().sizeDelta = {400, 200};
        l.canvas->AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
        l.canvas->transform().localScale = glm::vec3(0.01f);
        l.panel = &Element(*l.canvas, "Panel", {0, 0}, {400, 200});
        l.bar = &Element(*l.panel, "Bar", {20, 0}, {300, 34});
        auto& back = l.bar->AddComponent<engine::Image>();
        back.color = {0.1f, 0.1f, 0.2f, 1};
        back.sprite = "rounded";
        GameObject& fill = Element(*l.bar, "Fill", {0, 0}, {300, 34});
        l.fill = &fill.AddComponent<engine::Image>();
        l.fill->color = {0.3f, 0.8f, 0.3f, 1};
        l.fill->sprite = "rounded";
        // Partly full, so that both a lower value and an empty bar change what is drawn.
        l.fill->fillAmount = 0.75f;
        // No rectangle of its own: it takes the panel's.
        l.caption = &e.CreateObject("Caption", l.panel);
        l.name = &l.caption->AddComponent<engine::Text>();
        l.name->text = "Flamingo";
        l.name->fontSize = 65;
        l.badge = &Element(*l.panel, "Badge", {-165, -10}, {64, 64});
        l.badge->AddComponent<engine::Image>().sprite = "circle";
        // Starts switched off so that a case can switch it on and expect the badge to look
        // different.
        l.badge->AddComponent<engine::Button>().interactable = false;
        GameObject& level = Element(*l.badge, "Level", {0, -6}, {64, 40});
        level.AddComponent<engine::Text>().text = "12";
        GameObject& photo = Element(*l.panel, "Photo", {150, 40}, {48, 48});
        photo.AddComponent<engine::RawImage>().texture = "portrait";
        l.hidden = &Element(*l.panel, "Damage", {0, 120}, {420, 90});
        l.hidden->AddComponent<engine::Text>().text = "-37";
        // Hidden from the start: the first list is gathered without this number, and showing it is
        // a change to the tree rather than to a field.
        l.hidden->SetActive(false);
        return l;
    }

    // The reference drawing. It hands AppendCanvas no plan to write, so it neither fills plans nor
    // raises renewals() and may be called between reading that count and checking it.
    engine::UiDrawList Walked(const GameObject& canvas) {
        engine::UiDrawList list;
        engine::AppendCanvas(canvas, kSize, &kWorld, &fonts, &engine::Sprites::Of(e), list);
        return list;
    }
    // As the renderer draws a label: from its kept list while there is one, else by the walk down its
    // tree, which writes the list anew.
    engine::UiDrawList Kept(const GameObject& canvas) {
        engine::UiDrawList list;
        // Find gives null for a canvas never drawn and also once its tree has changed, which is
        // what sends a changed label back to the walk. A changed field leaves the list in use.
        if (const engine::CanvasPlan* kept = plans.Find(canvas)) {
            engine::AppendPlannedCanvas(*kept, kSize, &kWorld, &fonts, &engine::Sprites::Of(e), list);
        } else {
            engine::AppendCanvas(canvas, kSize, &kWorld, &fonts, &engine::Sprites::Of(e), list,
                                 &plans.Renew(canvas));
        }
        return list;
    }

    static void ExpectSame(const engine::UiDrawList& planned, const engine::UiDrawList& walked,
                           const std::string& what) {
        // Both drawings take their glyphs from the same fonts member, so their places in the atlas
        // can be compared too.
        testing_support::ExpectSameVertices(planned, walked, what, testing_support::AtlasPlaces::Compared);
        // A fatal failure inside the helper returns from the helper alone. Without this check the
        // batches of lists already known to differ would be compared as well.
        if (::testing::Test::HasFatalFailure()) return;
        // Fatal, because the loop below indexes both lists by the planned one's count.
        ASSERT_EQ(planned.batches.size(), walked.batches.size()) << what;
        for (std::size_t i = 0; i < planned.batches.size(); ++i) {
            EXPECT_EQ(planned.batches[i].firstVertex, walked.batches[i].firstVertex) << what;
            EXPECT_EQ(planned.batches[i].vertexCount, walked.batches[i].vertexCount) << what;
            EXPECT_EQ(planned.batches[i].picture, walked.batches[i].picture) << what;
            EXPECT_EQ(planned.batches[i].renderTexture, walked.batches[i].renderTexture) << what;
        }
    }

    // Answers instead of failing, because the caller wants a difference. It ignores the batches'
    // vertex ranges and render textures, so a change seen only there counts as no change.
    static bool SameQuads(const engine::UiDrawList& a, const engine::UiDrawList& b) {
        if (a.vertices.size() != b.vertices.size() || a.batches.size() != b.batches.size()) return false;
        for (std::size_t i = 0; i < a.batches.size(); ++i) {
            // Swapping one picture for another can leave every vertex alike, so the batches have
            // to be looked at too.
            if (a.batches[i].picture != b.batches[i].picture) return false;
        }
        for (std::size_t i = 0; i < a.vertices.size(); ++i) {
            const engine::UiVertex& x = a.vertices[i];
            const engine::UiVertex& y = b.vertices[i];
            if (x.position != y.position || x.uv != y.uv || x.color != y.color || x.shape != y.shape ||
                x.halfSize != y.halfSize)
                return false;
        }
        return true;
    }

    // The change is given the fixture as well as the label, since making or destroying objects
    // needs the engine.
    struct Case {
        const char* what;
        std::function<void(KeptCanvasLists&, Label&)> change;
    };

    // Makes a fresh label for each case, draws it from its list once, changes it, and expects the
    // change to show and the list to draw what the walk down the tree draws.
    void ExpectEachChangeSeen(const Case* cases, std::size_t count, bool gatheredAgain) {
        // Each case gets its own label, so no change carries over into the next one.
        for (std::size_t i = 0; i < count; ++i) {
            const Case& c = cases[i];
            Label l = MakeLabel();
            const engine::UiDrawList before = Kept(*l.canvas);
            ExpectSame(before, Walked(*l.canvas), std::string(c.what) + ", before");
            // Had nothing been kept, the next Kept would walk the tree again and the comparison
            // after it would prove nothing about the list.
            ASSERT_NE(plans.Find(*l.canvas), nullptr) << c.what;
            ExpectSame(Kept(*l.canvas), before, std::string(c.what) + ", before, from the kept list");
            // Read after the first list is written and before the change, so that only gathering
            // caused by the change is counted.
            const std::uint64_t renewals = plans.renewals();
            c.change(*this, l);
            e.Frame(1.0 / 60.0);  // destruction waits for the frame's end
            const engine::UiDrawList after = Kept(*l.canvas);
            // Guards against a case that changes nothing visible: a stale list would then match
            // the walk and pass unnoticed.
            EXPECT_FALSE(SameQuads(after, before)) << c.what << " shows";
            ExpectSame(after, Walked(*l.canvas), c.what);
            // Works both ways: with gatheredAgain false, a single renewal since the change fails
            // the case. It comes before the last Kept, so that only the first drawing after the
            // change is judged.
            EXPECT_EQ(plans.renewals() > renewals, gatheredAgain) << c.what;
            ExpectSame(Kept(*l.canvas), after, std::string(c.what) + ", from the kept list");
            // Labels of earlier cases are not destroyed; switching them off leaves one active
            // label at a time in the engine.
            l.canvas->SetActive(false);
        }
    }

    // The same size as the canvas's sizeDelta in MakeLabel.
    static constexpr glm::vec2 kSize{400.0f, 200.0f};
    // Written column by column: a scale of 0.01, then a move to (3, 2, -5). The canvas point (200,
    // 100, 0) lands on (5, 3, -5).
    static inline const glm::mat4 kWorld{glm::vec4(0.01f, 0, 0, 0), glm::vec4(0, 0.01f, 0, 0),
                                         glm::vec4(0, 0, 0.01f, 0), glm::vec4(3, 2, -5, 1)};
    engine::Engine e;
    engine::FontAtlas fonts;
    // Declared after the engine and so destroyed before it, while the canvases its lists were made
    // from still exist.
    engine::CanvasPlans plans;
};

TEST_F(KeptCanvasLists, ALabelDrawsFromItsListExactlyAsTheWalkDownItsTreeDrawsIt) {
    Label l = MakeLabel();
    const engine::UiDrawList walked = Walked(*l.canvas);
    ExpectSame(Kept(*l.canvas), walked, "a fresh label, its list written");
    // The bar, its fill, the badge and the picture, and the texts.
    EXPECT_GE(walked.vertices.size(), 4 * engine::UiDrawList::kQuadCorners);
    ASSERT_NE(plans.Find(*l.canvas), nullptr);
    ExpectSame(Kept(*l.canvas), walked, "drawn from its list");
    ExpectSame(Kept(*l.canvas), walked, "drawn from its list again");
    // Three drawings through Kept, one gathering: the first wrote the list, the other two read it.
    EXPECT_EQ(plans.renewals(), 1u) << "an unchanged tree is gathered once";
}

TEST_F(KeptCanvasLists, ACanvasInsideIsLeftForItsOwnTurnAndAnInactiveCanvasHasNothing) {
    Label outer = MakeLabel();
    Label inner = MakeLabel();
    inner.canvas->SetParent(outer.panel, false);
    // The first turn finds no list and writes one by the walk; the second draws from what was
    // written.
    for (const char* turn : {"written", "kept"}) {
        ExpectSame(Kept(*outer.canvas), Walked(*outer.canvas), std::string("the outer canvas, ") + turn);
        ExpectSame(Kept(*inner.canvas), Walked(*inner.canvas), std::string("the inner canvas, ") + turn);
    }
    // Two empty drawings would also compare equal, so the inner canvas must be shown to draw
    // something.
    EXPECT_FALSE(Kept(*inner.canvas).vertices.empty());

    outer.canvas->SetActive(false);
    for (const char* turn : {"written", "kept"}) {
        EXPECT_TRUE(Kept(*outer.canvas).vertices.empty()) << turn;
        EXPECT_TRUE(Kept(*inner.canvas).vertices.empty()) << "inside an inactive canvas, " << turn;
    }
    EXPECT_EQ(plans.Find(*inner.canvas), nullptr) << "nothing kept for a canvas hidden from above";
    outer.canvas->SetActive(true);
    // An empty list kept while the parent was off would leave the inner canvas blank here; with
    // none kept, Kept has to walk the tree again.
    ExpectSame(Kept(*inner.canvas), Walked(*inner.canvas), "shown again");
}

TEST_F(KeptCanvasLists, AChangeToTheTreeIsGatheredAgainAndDrawnAsTheWalkDrawsIt) {
    const Case cases[] = {
        {"a damage number shown", [](KeptCanvasLists&, Label& l) { l.hidden->SetActive(true); }},
        {"the bar hidden", [](KeptCanvasLists&, Label& l) { l.bar->SetActive(false); }},
        {"a new child",
         [](KeptCanvasLists& t, Label& l) {
             t.Element(*l.badge, "Ring", {0, 0}, {70, 70}).AddComponent<engine::Image>().sprite = "ring";
         }},
        {"a text added to an element",
         [](KeptCanvasLists&, Label& l) { l.bar->AddComponent<engine::Text>().text = "120/300"; }},
        {"an element destroyed", [](KeptCanvasLists& t, Label& l) { t.e.Destroy(*l.bar); }},
        {"an element moved to another parent",
         [](KeptCanvasLists&, Label& l) { l.bar->SetParent(l.badge, false); }},
        {"children put in another order",
         [](KeptCanvasLists&, Label& l) {
             // Parent and children end up the same; only the caption's place among the panel's
             // children differs. Its quads then come after those of the badge and the picture, so
             // a check of parents alone would miss the change.
             l.caption->SetParent(l.badge, false);
             l.caption->SetParent(l.panel, false);  // now the panel's last child
         }},
        {"a canvas put inside",
         [](KeptCanvasLists&, Label& l) {
             // The badge becomes a canvas with a turn of its own, so the label's drawing loses
             // both the badge and the number beneath it.
             l.badge->AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
         }},
    };
    ExpectEachChangeSeen(cases, std::size(cases), true);
}

// The reverse of the tree changes above: renewals() must stay put, so the kept list has to read
// these fields when it is drawn instead of holding their values from the gathering.
TEST_F(KeptCanvasLists, AChangedFieldShowsAtOnceWithoutGatheringTheTreeAgain) {
    const Case cases[] = {
        {"the bar's fill", [](KeptCanvasLists&, Label& l) { l.fill->fillAmount = 0.2f; }},
        {"the bar emptied", [](KeptCanvasLists&, Label& l) { l.fill->fillAmount = 0.0f; }},
        {"the fill's colour",
         [](KeptCanvasLists&, Label& l) {
             l.fill->color = {0.9f, 0.2f, 0.2f, 1};
         }},
        {"the fill's picture", [](KeptCanvasLists&, Label& l) { l.fill->sprite = "star"; }},
        {"the fill see-through", [](KeptCanvasLists&, Label& l) { l.fill->color.a = 0.0f; }},
        {"the name's text", [](KeptCanvasLists&, Label& l) { l.name->text = "Fire Flamingo"; }},
        {"the name's size", [](KeptCanvasLists&, Label& l) { l.name->fontSize = 30; }},
        {"the name's colour",
         [](KeptCanvasLists&, Label& l) {
             l.name->color = {1, 0.8f, 0, 1};
         }},
        {"the name's face", [](KeptCanvasLists&, Label& l) { l.name->bold = true; }},
        {"the name's alignment",
         [](KeptCanvasLists&, Label& l) { l.name->alignment = engine::TextAnchor::LowerLeft; }},
        {"the badge made interactable",
         [](KeptCanvasLists&, Label& l) { l.badge->GetComponent<engine::Button>()->interactable = true; }},
        {"the picture's texture",
         [](KeptCanvasLists&, Label& l) {
             l.panel->Find("Photo")->GetComponent<engine::RawImage>()->texture = "map";
         }},
        {"the picture's colour",
         [](KeptCanvasLists&, Label& l) {
             l.panel->Find("Photo")->GetComponent<engine::RawImage>()->color = {1, 1, 1, 0.5f};
         }},
        {"the bar moved",
         [](KeptCanvasLists&, Label& l) {
             l.bar->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 40};
         }},
        {"the bar resized",
         [](KeptCanvasLists&, Label& l) {
             l.bar->GetComponent<engine::RectTransform>()->sizeDelta = {200, 20};
         }},
        {"the bar's anchors and pivot",
         [](KeptCanvasLists&, Label& l) {
             // The position and size fields stay as they were, so a list that watched only those
             // two would draw the bar in its old place.
             auto* rt = l.bar->GetComponent<engine::RectTransform>();
             rt->anchorMin = {0, 0};
             rt->pivot = {0, 1};
         }},
        {"the panel scaled",
         [](KeptCanvasLists&, Label& l) {
             // Set on the panel's transform, not on the parts: everything below the panel must
             // follow although none of its own fields changed.
             l.panel->transform().localScale = {0.5f, 0.5f, 1};
         }},
        {"the panel turned",
         [](KeptCanvasLists&, Label& l) {
             l.panel->transform().SetLocalEulerAngles({0, 0, 20});
         }},
        {"the canvas's pivot",
         [](KeptCanvasLists&, Label& l) {
             // The root's own rectangle is read afresh too, not just those of the elements below
             // it.
             l.canvas->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
         }},
    };
    ExpectEachChangeSeen(cases, std::size(cases), false);
}

TEST_F(KeptCanvasLists, AChangeInOneLabelsTreeGathersThatLabelAloneAgain) {
    Label hit = MakeLabel();
    Label beside = MakeLabel();
    // Drawn only to have a list written for each label; the results are not needed.
    Kept(*hit.canvas);
    Kept(*beside.canvas);
    const std::uint64_t renewals = plans.renewals();
    hit.hidden->SetActive(true);  // a damage number over one monster
    ExpectSame(Kept(*hit.canvas), Walked(*hit.canvas), "the label hit");
    // Both labels live in the same engine, so this list must survive a change made elsewhere in
    // it.
    ExpectSame(Kept(*beside.canvas), Walked(*beside.canvas), "the label beside it");
    EXPECT_EQ(plans.renewals(), renewals + 1) << "only the label that changed is gathered again";
}

TEST_F(KeptCanvasLists, ListsOfCanvasesNoLongerDrawnAreLetGo) {
    Label first = MakeLabel();
    Label second = MakeLabel();
    Kept(*first.canvas);
    Kept(*second.canvas);
    EXPECT_EQ(plans.kept(), 2u);
    e.Destroy(*second.canvas);
    // The destroyed canvas leaves the tree only when this frame ends. Its list may outlast it,
    // which is why kept() is not checked yet.
    e.Frame(1.0 / 60.0);
    ExpectSame(Kept(*first.canvas), Walked(*first.canvas), "the label left");
    // A list is let go once the tree has changed again without anyone asking for it.
    first.hidden->SetActive(true);
    // The first list was asked for after the destruction and the second was not, so this second
    // change drops the latter and the count goes from 2 to 1.
    ExpectSame(Kept(*first.canvas), Walked(*first.canvas), "the label left, changed");
    EXPECT_EQ(plans.kept(), 1u);
}

}  // namespace
