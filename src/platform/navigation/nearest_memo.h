// The mesh polygons nearest the points asked about lately, by the exact point and search box. Finding
// the nearest polygon is a pure question of the mesh as it stands, and a big fight asks the same
// points again and again: every monster chasing an enemy asks for the ground under it, and many
// chase the same few enemies standing in a melee. The answers stay true until the mesh is replaced,
// when the memo must be cleared.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/answer_memo.h"

namespace engine {

struct NearestAnswer {
    std::uint64_t ref = 0;  // 0: no polygon within the box
    glm::vec3 point{0.0f};
};

// Keyed by the point and the search box's half sizes, bit for bit.
class NearestMemo : public AnswerMemo<6, NearestAnswer, 1024> {
public:
    using Answer = NearestAnswer;

    static Key KeyOf(const glm::vec3& p, const float* extents) {
        return {Bits(p.x), Bits(p.y), Bits(p.z), Bits(extents[0]), Bits(extents[1]), Bits(extents[2])};
    }
};

}  // namespace engine
