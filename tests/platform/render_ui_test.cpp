// Interface layout and the quads the renderer draws for it, without a window.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/sprites.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// The fixture builds small object trees in one engine and looks at them at two stages:
// ComputeLayout for where a rectangle lands, and AppendCanvas for the vertices and batches made
// from it. Canvas coordinates start at the lower left with y pointing up, on a canvas of 1080 x
// 1920 units. No font atlas is passed, so these tests do not need the fonts.
class Interface : public ::testing::Test {
protected:
    // Adds no RectTransform, so a test that wants the canvas to have a rectangle of its own adds
    // one itself.
    GameObject& MakeCanvas(engine::Canvas::RenderMode mode = engine::Canvas::RenderMode::ScreenSpace) {
        GameObject& c = e.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>().renderMode = mode;
        return c;
    }
    // Anchors are fractions of the parent's rectangle, and size is added to the span between them:
    // with equal anchors it is the whole size, with stretched ones a margin.
    GameObject& Element(GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
        GameObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        rt.pivot = pivot;
        return o;
    }
    // Returns the image so that a caller can go on to set fields such as fillAmount.
    engine::Image& Picture(GameObject& o, glm::vec4 color, const char* sprite = "") {
        auto& img = o.AddComponent<engine::Image>();
        img.color = color;
        img.sprite = sprite;
        return img;
    }
    // Maps two opposite corners to canvas units as (x0, y0, x1, y1). That describes the whole
    // rectangle only while nothing is turned, so the rotation check below uses CanvasPoint and
    // Contains instead.
    static glm::vec4 Rect(const engine::UiLayout& l) {
        const glm::vec2 a = l.CanvasPoint(l.localMin);
        const glm::vec2 b = l.CanvasPoint(l.localMax);
        return {a, b};
    }
    // World is null for a screen canvas, and the object's matrix for one placed in the world.
    engine::UiDrawList Draw(GameObject& canvas, const glm::mat4* world = nullptr) {
        engine::UiDrawList list;
        engine::AppendCanvas(canvas, kCanvas, world, nullptr, &engine::Sprites::Of(e), list);
        return list;
    }

    static constexpr glm::vec2 kCanvas{1080.0f, 1920.0f};
    static constexpr std::size_t kCorners = engine::UiDrawList::kQuadCorners;
    engine::Engine e;
};

TEST_F(Interface, AnchorsPivotsAndOffsetsPlaceRectanglesInTheirParent) {
    GameObject& canvas = MakeCanvas();
    struct Case {
        glm::vec2 anchorMin, anchorMax, position, size, pivot;
        glm::vec4 expected;  // x0, y0, x1, y1 in canvas units
    };
    // In the second case the pivot is the top left corner, placed at (0 + 20, 1920 - 30) = (20,
    // 1890). A size of 300 x 120 then reaches right to 320 and down to 1770. In the third,
    // stretched anchors less 40 give 1040 x 1880 about the centre, so a margin of 20 remains on
    // every side.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, {440, 910, 640, 1010}},
        {{0, 1}, {0, 1}, {20, -30}, {300, 120}, {0, 1}, {20, 1770, 320, 1890}},
        {{0, 0}, {1, 1}, {0, 0}, {-40, -40}, {0.5f, 0.5f}, {20, 20, 1060, 1900}},
        {{0, 0}, {1, 0}, {0, 50}, {0, 100}, {0.5f, 0.0f}, {0, 50, 1080, 150}},
        {{1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 100}, {1.0f, 0.5f}, {970, 910, 1070, 1010}},
    };
    for (const Case& c : cases) {
        // Earlier elements stay on the canvas as siblings, so the expected numbers also show that
        // siblings do not shift one another.
        GameObject& o = Element(canvas, "E", c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        const glm::vec4 r = Rect(engine::ComputeLayout(o, kCanvas));
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.z, c.expected.z, 1e-3f);
        EXPECT_NEAR(r.w, c.expected.w, 1e-3f);
    }
}

TEST_F(Interface, AScreenCanvasCoversTheWholeScreenWhateverItsOwnRectangleSays) {
    // A canvas object that carries a RectTransform of its own (the 100 x 100 default) and sits
    // under a moved, scaled object of the world still lays its children out on the whole screen.
    GameObject& holder = e.CreateObject("Holder");
    holder.transform().localPosition = {300, 200, 0};
    // If the holder's move or scale leaked into the layout, the result would be shifted or three
    // times as large.
    holder.transform().localScale = glm::vec3(3.0f);
    GameObject& canvas = e.CreateObject("Canvas", &holder);
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<RectTransform>();
    // Stretched with no margin, this child takes exactly the area the canvas offers it, which
    // makes the canvas's own area visible.
    GameObject& full = Element(canvas, "Full", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    const glm::vec4 r = Rect(engine::ComputeLayout(full, kCanvas));
    EXPECT_EQ(r, glm::vec4(0, 0, 1080, 1920));
}

TEST_F(Interface, ScaleAndRotationOfAPanelCarryToWhatIsInside) {
    GameObject& canvas = MakeCanvas();
    GameObject& popup = Element(canvas, "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    popup.transform().localScale = glm::vec3(0.5f);
    // Anchor and pivot are both the top right corner, so the button sits flush inside that corner
    // of the popup.
    GameObject& button = Element(popup, "Button", {1, 1}, {1, 1}, {0, 0}, {100, 100}, {1, 1});
    const glm::vec4 r = Rect(engine::ComputeLayout(button, kCanvas));
    // The popup shows 300 x 200 about the centre; the button in its top right corner at half size.
    EXPECT_NEAR(r.z, 540 + 150, 1e-3f);
    EXPECT_NEAR(r.w, 960 + 100, 1e-3f);
    // The button's 100 units shrink to 50 with the popup's scale, measured leftwards from the
    // shared right edge at 690.
    EXPECT_NEAR(r.x, 540 + 150 - 50, 1e-3f);
    // The scale goes back to 1 first, so the turn is checked at full size: half of 600 x 400 is
    // (300, 200).
    popup.transform().localScale = glm::vec3(1.0f);
    popup.transform().SetLocalEulerAngles({0, 0, 90});
    const engine::UiLayout turned = engine::ComputeLayout(button, kCanvas);
    // A quarter turn takes the top right corner (+300, +200) to the top left (-200, +300).
    const glm::vec2 corner = turned.CanvasPoint(turned.localMax);
    EXPECT_NEAR(corner.x, 540 - 200, 1e-2f);
    EXPECT_NEAR(corner.y, 960 + 300, 1e-2f);
    // Turning the offset (-150, 250) back by a quarter gives (250, 150), inside the button's span
    // of 200 to 300 by 100 to 200. The next point, (250, 150), turns back to (150, -250), well
    // outside it.
    EXPECT_TRUE(turned.Contains({540 - 150, 960 + 250}));
    EXPECT_FALSE(turned.Contains({540 + 250, 960 + 150})) << "where it was before the turn";
}

TEST_F(Interface, AWorldCanvasIsItsOwnRectangleAboutItsPivotPlacedByItsObject) {
    GameObject& label = MakeCanvas(engine::Canvas::RenderMode::WorldSpace);
    auto& rt = label.AddComponent<RectTransform>();
    // With the pivot in the middle, 200 x 50 runs from -100 to 100 and from -25 to 25. The screen
    // size passed to ComputeLayout plays no part in a world canvas.
    rt.sizeDelta = {200, 50};
    label.transform().localPosition = {10, 2, 5};
    label.transform().localScale = glm::vec3(0.01f);
    GameObject& back = Element(label, "Back", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Picture(back, {1, 1, 1, 1});
    const glm::vec4 r = Rect(engine::ComputeLayout(back, kCanvas));
    EXPECT_EQ(r, glm::vec4(-100, -25, 100, 25));
    // Canvas units times the object's scale are metres: 200 units at 0.01 are 2 m wide.
    const glm::mat4 world = label.transform().WorldMatrix();
    const engine::UiDrawList list = Draw(label, &world);
    ASSERT_EQ(list.vertices.size(), kCorners);
    // Each bound starts beyond the opposite extreme, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : list.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The object stands at (10, 2, 5), and half of 2 m by 0.5 m on either side gives x from 9 to
    // 11 and y from 1.75 to 2.25.
    EXPECT_NEAR(lo.x, 9.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 11.0f, 1e-4f);
    EXPECT_NEAR(lo.y, 1.75f, 1e-4f);
    EXPECT_NEAR(hi.y, 2.25f, 1e-4f);
    EXPECT_NEAR(lo.z, 5.0f, 1e-4f);
}

// Parents are drawn before their children and siblings in the order they were added, so later
// quads cover earlier ones. The visible quads are A, A1 and B, told apart by colour.
TEST_F(Interface, QuadsFollowTreeOrderAndSkipHiddenBranchesAndNestedCanvases) {
    GameObject& canvas = MakeCanvas();
    GameObject& a = Element(canvas, "A", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Picture(a, {1, 0, 0, 1});
    GameObject& a1 = Element(a, "A1", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Picture(a1, {0, 1, 0, 1});
    GameObject& hidden = Element(a, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Picture(hidden, {1, 1, 0, 1});
    // This child is active itself, so its absence from the list shows that hiding an object hides
    // everything under it.
    Picture(Element(hidden, "UnderHidden", {0, 0}, {1, 1}, {0, 0}, {0, 0}), {1, 1, 0, 1});
    hidden.SetActive(false);
    GameObject& nested = Element(canvas, "Nested", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The sorting order does not bring this canvas into its parent's list; a nested canvas is left
    // out whatever its value.
    nested.AddComponent<engine::Canvas>().sortingOrder = 5;
    Picture(nested, {1, 0, 1, 1});
    // Added after the hidden and nested branches, B shows that the walk goes on past what it
    // skips.
    GameObject& b = Element(canvas, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Picture(b, {0, 0, 1, 1});
    // Transparent images (click blockers) draw nothing.
    Picture(Element(canvas, "Blocker", {0, 0}, {1, 1}, {0, 0}, {0, 0}), {0, 0, 0, 0});

    const engine::UiDrawList list = Draw(canvas);
    ASSERT_EQ(list.vertices.size(), 3u * kCorners);
    // Each quad takes kCorners vertices in a row, so multiples of kCorners reach the first corner
    // of each quad.
    EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(list.vertices[kCorners].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(list.vertices[2 * kCorners].color, glm::vec4(0, 0, 1, 1));
    // The nested canvas draws on its own turn.
    EXPECT_EQ(Draw(nested).vertices.size(), kCorners);
}

TEST_F(Interface, ABarFillsItsWidthFromTheLeftAndKeepsItsShapeOfTheWhole) {
    GameObject& canvas = MakeCanvas();
    GameObject& bar = Element(canvas, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    // The bar is 400 wide about x = 540, from 340 to 740. A quarter of it is 100 units, so the
    // drawn part ends at 440, while halfSize stays (200, 20) for the full bar.
    Picture(bar, {1, 1, 1, 1}, "rounded").fillAmount = 0.25f;
    const engine::UiDrawList list = Draw(canvas);
    ASSERT_EQ(list.vertices.size(), kCorners);
    float x0 = 1e9f, x1 = -1e9f;
    for (const auto& v : list.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        EXPECT_EQ(v.halfSize, glm::vec2(200, 20)) << "the rounded ends belong to the whole bar";
        EXPECT_EQ(v.shape, static_cast<float>(engine::UiShape::Rounded));
    }
    EXPECT_NEAR(x0, 340.0f, 1e-3f);
    EXPECT_NEAR(x1, 440.0f, 1e-3f);
    // An empty bar makes no quad at all, rather than one of zero width.
    bar.GetComponent<engine::Image>()->fillAmount = 0.0f;
    EXPECT_TRUE(Draw(canvas).vertices.empty());
}

TEST_F(Interface, AButtonThatCannotBePressedIsDrawnDarker) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = Element(canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    Picture(o, {0.8f, 0.6f, 0.4f, 1.0f}, "rounded");
    auto& button = o.AddComponent<engine::Button>();
    // The colour is copied out of the temporary list, and at(0) throws if nothing was drawn
    // instead of reading past the end.
    const glm::vec4 normal = Draw(canvas).vertices.at(0).color;
    button.interactable = false;
    const glm::vec4 disabled = Draw(canvas).vertices.at(0).color;
    // The image's own colour is not touched between the draws; the darker shade comes from the
    // button on the same object. Alpha must stay as it was, so the button does not turn
    // see-through.
    EXPECT_LT(disabled.r, normal.r);
    EXPECT_LT(disabled.g, normal.g);
    EXPECT_FLOAT_EQ(disabled.a, normal.a);
}

TEST_F(Interface, PicturesAreBuiltInShapesOrRegisteredPixelsAndOnlyPixelsSplitTheDraw) {
    auto& sprites = engine::Sprites::Of(e);
    EXPECT_EQ(&sprites, &engine::Sprites::Of(e)) << "one registry per engine";
    // A picture needs four bytes per pixel, so 2 x 2 takes 16 and 3 are refused. The "circle" call
    // below has the right number of bytes for 1 x 1, leaving its name as the reason for refusal.
    EXPECT_FALSE(sprites.RegisterSprite("icon", 2, 2, std::vector<std::uint8_t>(3))) << "too few bytes";
    EXPECT_FALSE(sprites.RegisterSprite("circle", 1, 1, std::vector<std::uint8_t>(4)))
        << "built-in names are taken";
    ASSERT_TRUE(sprites.RegisterSprite("icon", 1, 1, {255, 0, 0, 255}));
    ASSERT_TRUE(sprites.RegisterSprite("badge", 1, 1, {0, 255, 0, 255}));
    // Keeps the version number rather than the pointer from Find, since the entry is about to be
    // replaced under the same name.
    const std::uint64_t first = sprites.Find("icon")->version;
    ASSERT_TRUE(sprites.RegisterSprite("icon", 1, 1, {255, 255, 0, 255}));
    EXPECT_NE(sprites.Find("icon")->version, first) << "the renderer must see the new pixels";

    GameObject& canvas = MakeCanvas();
    // Runs parallel to the shapes below, entry by entry, so the two arrays must change together.
    // The last name is not registered and falls back to a plain rectangle.
    const char* names[] = {"", "rounded", "icon", "circle", "icon", "badge", "star", "no such picture"};
    const engine::UiShape shapes[] = {
        engine::UiShape::Plain,   engine::UiShape::Rounded, engine::UiShape::Picture, engine::UiShape::Circle,
        engine::UiShape::Picture, engine::UiShape::Picture, engine::UiShape::Star,    engine::UiShape::Plain};
    for (const char* n : names) Picture(Element(canvas, n, {0, 0}, {1, 1}, {0, 0}, {0, 0}), {1, 1, 1, 1}, n);
    const engine::UiDrawList list = Draw(canvas);
    ASSERT_EQ(list.vertices.size(), 8u * kCorners);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(list.vertices[i * kCorners].shape, static_cast<float>(shapes[i])) << names[i];
    // "icon" twice with shapes between them is one draw; "badge" needs another.
    ASSERT_EQ(list.batches.size(), 2u);
    // Built-in shapes need no pixels, so they join whichever batch is being filled, even ahead of
    // its first picture. Quads 0 to 4, through the second "icon", form the first batch; "badge"
    // opens the second at quad 5, and the star and the unknown name stay in it.
    EXPECT_EQ(list.batches[0].picture, "icon");
    EXPECT_EQ(list.batches[0].vertexCount, 5u * kCorners);
    EXPECT_EQ(list.batches[1].picture, "badge");
    EXPECT_EQ(list.batches[1].firstVertex, 5u * kCorners);
}

TEST_F(Interface, ARawImageShowsItsRenderTextureUpsideUpInItsOwnDrawAndNothingWithoutAName) {
    // Registered under the very name the render texture uses below, so that a batch chosen by name
    // alone would wrongly merge the two.
    ASSERT_TRUE(engine::Sprites::Of(e).RegisterSprite("pet_preview", 1, 1, {255, 0, 0, 255}));
    GameObject& canvas = MakeCanvas();
    // A sprite of the same name, then the texture, then a raw image naming nothing.
    Picture(Element(canvas, "Sprite", {0, 0}, {1, 1}, {0, 0}, {0, 0}), {1, 1, 1, 1}, "pet_preview");
    GameObject& shown = Element(canvas, "Preview", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto& raw = shown.AddComponent<engine::RawImage>();
    raw.texture = "pet_preview";
    raw.color = {1, 1, 1, 0.5f};
    // This raw image covers the whole canvas and is never given a texture name, so it would add a
    // third quad if it were drawn.
    Element(canvas, "Unnamed", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<engine::RawImage>();

    const engine::UiDrawList list = Draw(canvas);
    ASSERT_EQ(list.vertices.size(), 2u * kCorners) << "a raw image without a texture draws nothing";
    // A batch is told apart by its renderTexture flag as well as its picture name.
    ASSERT_EQ(list.batches.size(), 2u) << "the sprite and the texture of one name are two pictures";
    EXPECT_FALSE(list.batches[0].renderTexture);
    EXPECT_TRUE(list.batches[1].renderTexture);
    EXPECT_EQ(list.batches[1].picture, "pet_preview");
    EXPECT_EQ(list.batches[1].firstVertex, kCorners);
    // The texture's bottom row (v = 0) is drawn at the rectangle's bottom, as the camera saw it.
    for (std::size_t i = kCorners; i < 2 * kCorners; ++i) {
        const engine::UiVertex& v = list.vertices[i];
        EXPECT_EQ(v.shape, static_cast<float>(engine::UiShape::Picture));
        EXPECT_EQ(v.color, glm::vec4(1, 1, 1, 0.5f));
        // Local coordinates are measured from the middle of the rectangle, so their sign tells
        // which edge a corner is on: negative y is the bottom, with v = 0, and positive y the top,
        // with v = 1.
        EXPECT_EQ(v.uv.y, v.local.y < 0 ? 0.0f : 1.0f) << "corner " << i;
        EXPECT_EQ(v.uv.x, v.local.x < 0 ? 0.0f : 1.0f) << "corner " << i;
        EXPECT_EQ(v.halfSize, glm::vec2(200, 150));
    }
}

}  // namespace
