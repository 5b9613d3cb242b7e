// Whether the interface hides the whole screen: only an opaque plain image over all of it counts,
// and whenever the answer is yes, the interface's own draw list holds that quad.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/screen_cover.h"
#include "platform/render/sprites.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

namespace {

using engine::GameObject;

// Both the cover question and the draw list are measured against this size, with the canvas
// running from 0,0 to 1080,1920.
constexpr glm::vec2 kCanvas{1080.0f, 1920.0f};

GameObject& Canvas(engine::Engine& e, const char* name, GameObject* parent = nullptr) {
    GameObject& c = e.CreateObject(name, parent);
    c.AddComponent<engine::Canvas>();
    auto& rt = c.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no size of its own make the rectangle fill its parent,
    // whatever size that has.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return c;
}

// A full-screen black image, as a fade at full black is.
engine::Image& Cover(engine::Engine& e, GameObject& parent, const char* name = "Cover") {
    GameObject& o = e.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    auto& image = o.AddComponent<engine::Image>();
    // Alpha must be exactly full here, as 0.99 already counts as see-through. No sprite is set,
    // which keeps the image a plain rectangle.
    image.color = {0, 0, 0, 1};
    return image;
}

// A quad of the list drawn in its plain colour at full opacity over the whole canvas.
bool ListHasCover(const engine::UiDrawList& list) {
    constexpr std::size_t kCorners = engine::UiDrawList::kQuadCorners;
    // Vertices are taken in groups of one quad each, and an incomplete group at the end is left
    // out.
    for (std::size_t q = 0; q + kCorners <= list.vertices.size(); q += kCorners) {
        // Starting far outside on the wrong side lets the first corner set both bounds.
        glm::vec2 low(1e9f), high(-1e9f);
        bool opaquePlain = true;
        for (std::size_t i = q; i < q + kCorners; ++i) {
            const engine::UiVertex& v = list.vertices[i];
            low = glm::min(low, glm::vec2(v.position));
            high = glm::max(high, glm::vec2(v.position));
            // One corner that is see-through or has a shape rules out the whole quad.
            opaquePlain = opaquePlain && v.color.a >= 1.0f && v.shape == 0.0f;
        }
        // This measures the box around the corners, which is the quad itself as long as it is not
        // turned. The turned case never gets here, because the list is looked at only after a yes.
        if (opaquePlain && low.x <= 0 && low.y <= 0 && high.x >= kCanvas.x && high.y >= kCanvas.y)
            return true;
    }
    return false;
}

TEST(ScreenCover, OnlyAnOpaquePlainImageOverTheWholeScreenHidesIt) {
    struct Case {
        const char* what;
        // Runs on a canvas that already holds a full black cover, so a case states only how it
        // differs from that.
        std::function<void(engine::Engine&, GameObject& canvas, engine::Image& cover)> change;
        bool covers;
    };
    const Case cases[] = {
        {"a black image over the whole screen", [](engine::Engine&, GameObject&, engine::Image&) {}, true},
        {"a white one",
         [](engine::Engine&, GameObject&, engine::Image& cover) {
             cover.color = {1, 1, 1, 1};
         },
         true},
        {"one grown past the screen",
         [](engine::Engine&, GameObject&, engine::Image& cover) {
             cover.gameObject().transform().localScale = {1.5f, 1.5f, 1.0f};
         },
         true},
        {"one a shade see-through",
         [](engine::Engine&, GameObject&, engine::Image& cover) { cover.color.a = 0.99f; }, false},
        {"one filled nine tenths",
         [](engine::Engine&, GameObject&, engine::Image& cover) { cover.fillAmount = 0.9f; }, false},
        {"one with rounded corners",
         [](engine::Engine&, GameObject&, engine::Image& cover) { cover.sprite = "rounded"; }, false},
        {"one a unit short of the edge",
         [](engine::Engine&, GameObject&, engine::Image& cover) {
             // With the anchors stretched, the size is added to the parent's, so -1 leaves a width
             // of 1079 out of 1080.
             cover.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {-1, 0};
         },
         false},
        {"one turned a little",
         [](engine::Engine&, GameObject&, engine::Image& cover) {
             cover.gameObject().transform().SetEulerAngles({0, 0, 3});
         },
         false},
        {"one switched off",
         [](engine::Engine&, GameObject&, engine::Image& cover) { cover.gameObject().SetActive(false); },
         false},
        {"one on a canvas switched off",
         [](engine::Engine&, GameObject& canvas, engine::Image&) { canvas.SetActive(false); }, false},
        {"one on a nested canvas, drawn on its own turn",
         [](engine::Engine& e, GameObject& canvas, engine::Image& cover) {
             // The usual cover is switched off so that the nested one alone could hide the screen.
             // The nested canvas is not in the list handed to CoversScreen, and the answer must be
             // no although its image is full size.
             cover.gameObject().SetActive(false);
             Cover(e, Canvas(e, "Nested", &canvas), "NestedCover");
         },
         false},
        {"one after a render texture no camera has drawn",
         [](engine::Engine& e, GameObject& canvas, engine::Image&) {
             GameObject& preview = e.CreateObject("Preview", &canvas);
             preview.AddComponent<engine::RectTransform>();
             preview.AddComponent<engine::RawImage>().texture = "Undrawn";
         },
         false},
        {"one after a render texture a camera has drawn",
         [](engine::Engine& e, GameObject& canvas, engine::Image&) {
             GameObject& preview = e.CreateObject("Preview", &canvas);
             preview.AddComponent<engine::RectTransform>();
             preview.AddComponent<engine::RawImage>().texture = "Drawn";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps one change from reaching the next.
        engine::Engine e;
        GameObject& canvas = Canvas(e, "Canvas");
        engine::Image& cover = Cover(e, canvas);
        c.change(e, canvas, cover);
        // Stands in for the renderer's knowledge of which textures have been drawn. The two
        // preview cases differ only in the name they give here.
        const auto drawn = [](const std::string& name) { return name == "Drawn"; };
        const bool covers = engine::CoversScreen({&canvas}, kCanvas, drawn);
        EXPECT_EQ(covers, c.covers);
        // The check goes one way. A yes must be backed by a quad in the list, while a no may be
        // given for a screen that is in fact covered, as with the nested canvas.
        if (covers) {
            engine::UiDrawList list;
            engine::AppendCanvas(canvas, kCanvas, nullptr, nullptr, &engine::Sprites::Of(e), list);
            EXPECT_TRUE(ListHasCover(list)) << "the interface draws no such quad";
        }
    }
}

TEST(ScreenCover, AnyCanvasOfTheScreenMayHideItButAnUndrawnTextureOnAnyUncoversIt) {
    engine::Engine e;
    GameObject& below = Canvas(e, "Below");
    GameObject& above = Canvas(e, "Above");
    Cover(e, above);
    // Says that no texture has been drawn, which makes no difference until the preview is added
    // below.
    const auto none = [](const std::string&) { return false; };
    EXPECT_TRUE(engine::CoversScreen({&below, &above}, kCanvas, none));
    // The cover belongs to Above, so leaving that canvas out of the list takes the cover away with
    // it.
    EXPECT_FALSE(engine::CoversScreen({&below}, kCanvas, none));

    // Quads batched after a picture of an undrawn render texture are skipped with it, even those
    // of the next canvas.
    GameObject& preview = e.CreateObject("Preview", &below);
    preview.AddComponent<engine::RectTransform>();
    preview.AddComponent<engine::RawImage>().texture = "Undrawn";
    // The list is the same as in the first check, and the cover on Above is untouched. The undrawn
    // picture on Below is enough to turn the yes into a no.
    EXPECT_FALSE(engine::CoversScreen({&below, &above}, kCanvas, none));
}

}  // namespace
