// The triangles interface quads are drawn with: four corners a quad, two triangles over them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_quad_indices.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

using engine::GameObject;

// Checks the index list for interface quads against real corner positions. Twice gives double the
// signed area of a triangle, with the sign telling which way it turns: (0,0), (2,0), (2,1) gives 2
// * 1 - 0 * 2 = 2. The first test lays out a small canvas, takes its vertices from AppendCanvas
// and compares the triangles from QuadIndices with each quad's own area. The second checks where
// drawing has to start for a given quad.
float Twice(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(UiQuadIndices, EachQuadsTwoTrianglesCoverItsOwnFourCornersWithoutOverlapping) {
    engine::Engine e;
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // A plain rectangle, a turned one inside it and a partly filled bar: every kind of corner set.
    GameObject& panel = e.CreateObject("Panel", &canvas);
    panel.AddComponent<engine::RectTransform>().sizeDelta = {400, 200};
    panel.AddComponent<engine::Image>();
    GameObject& turned = e.CreateObject("Turned", &panel);
    turned.AddComponent<engine::RectTransform>().sizeDelta = {120, 60};
    turned.transform().SetLocalEulerAngles({0, 0, 30});
    turned.AddComponent<engine::Image>().sprite = "rounded";
    GameObject& bar = e.CreateObject("Bar", &canvas);
    bar.AddComponent<engine::RectTransform>().sizeDelta = {300, 20};
    bar.AddComponent<engine::Image>().fillAmount = 0.4f;

    engine::UiDrawList list;
    engine::AppendCanvas(canvas, {1080, 1920}, nullptr, nullptr, nullptr, list);
    constexpr std::size_t kCorners = engine::UiDrawList::kQuadCorners;
    // Each of the three images adds one quad and the canvas itself adds none.
    ASSERT_EQ(list.vertices.size(), 3 * kCorners);
    const std::vector<std::uint32_t> indices = engine::QuadIndices(3);
    ASSERT_EQ(indices.size(), 3u * 6u);
    for (std::size_t q = 0; q < 3; ++q) {
        // Looks up the position behind the k-th of the quad's six indices and checks that the
        // index stays within that quad. For q = 1 it reads indices 6 to 11, which must name
        // vertices 4 to 7.
        const auto corner = [&](std::size_t k) {
            const std::uint32_t i = indices[q * 6 + k];
            EXPECT_GE(i, q * kCorners) << "quad " << q;
            EXPECT_LT(i, (q + 1) * kCorners) << "quad " << q;
            return glm::vec2(list.vertices.at(i).position);
        };
        glm::vec2 c[4];
        for (std::size_t k = 0; k < 4; ++k) c[k] = glm::vec2(list.vertices[q * kCorners + k].position);
        // The quad is cut along the diagonal from corner 0 to corner 2, giving double its area
        // straight from the corners, without the indices under test.
        const float quadArea = Twice(c[0], c[1], c[2]) + Twice(c[0], c[2], c[3]);
        // The tolerances below scale with the area, so a quad of almost no size would leave them
        // near zero.
        ASSERT_GT(std::abs(quadArea), 1.0f) << "quad " << q;
        const float first = Twice(corner(0), corner(1), corner(2));
        const float second = Twice(corner(3), corner(4), corner(5));
        // Both turn the same way and together are the quad's area: they cover it once.
        EXPECT_GT(first * second, 0.0f) << "quad " << q;
        EXPECT_NEAR(first + second, quadArea, std::abs(quadArea) * 1e-5f) << "quad " << q;
        // A diagonal halves a parallelogram, and all three quads are of that kind.
        EXPECT_NEAR(std::abs(first), std::abs(quadArea) * 0.5f, std::abs(quadArea) * 1e-5f) << "quad " << q;
    }
}

TEST(UiQuadIndices, ADrawFromAQuadStartsAtThatQuadsFirstIndex) {
    const std::vector<std::uint32_t> indices = engine::QuadIndices(5);
    // The first, second and last of five quads. OffsetOf counts bytes: for quad 4 that is 4 * 6 *
    // 4 = 96, so index 24, which must hold vertex 16.
    for (std::size_t q : {0u, 1u, 4u}) {
        const std::size_t at = engine::UiQuadIndices::OffsetOf(q) / sizeof(std::uint32_t);
        ASSERT_LT(at, indices.size());
        EXPECT_EQ(indices[at], q * engine::UiDrawList::kQuadCorners);
    }
}

}  // namespace
