// Two interface draw lists compared corner by corner, for the tests of the interface walk's caches
// and kept lists: the same quads in the same places, drawn the same way.
#pragma once

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/ui_draw_list.h"

namespace testing_support {

enum class AtlasPlaces { Compared, LeftOut };

// Every corner's place, size, colour and shape; its place in the glyph atlas too unless the two
// lists come from different atlases.
inline void ExpectSameVertices(const engine::UiDrawList& a, const engine::UiDrawList& b,
                               const std::string& what, AtlasPlaces atlas) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size()) << what;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        const engine::UiVertex& x = a.vertices[i];
        const engine::UiVertex& y = b.vertices[i];
        ASSERT_EQ(x.position, y.position) << what << ", vertex " << i;
        if (atlas == AtlasPlaces::Compared) {
            ASSERT_EQ(x.uv, y.uv) << what << ", vertex " << i;
        }
        ASSERT_EQ(x.local, y.local) << what << ", vertex " << i;
        ASSERT_EQ(x.halfSize, y.halfSize) << what << ", vertex " << i;
        ASSERT_EQ(x.color, y.color) << what << ", vertex " << i;
        ASSERT_EQ(x.shape, y.shape) << what << ", vertex " << i;
    }
}

}  // namespace testing_support
