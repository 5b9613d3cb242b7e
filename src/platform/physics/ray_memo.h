// The last rays that ended on a static collider, by their exact origin, direction, length and what they
// may hit. A big fight casts the same rays again and again: every monster chasing an enemy casts for
// the ground under it, and many chase the same few enemies standing in a melee. Such an answer holds
// while no static collider was built, moved or taken away (the world's static revision) and nothing
// else stands across the ray before its end; the physics world checks the second before using one.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/answer_memo.h"
#include "platform/physics/physics_world.h"

namespace engine {

struct RayAnswer {
    RaycastHit hit;
    std::uint64_t staticRevision = 0;
};

// Keyed by origin, unit direction and length bit for bit, and the groups the ray may hit.
class RayMemo : public AnswerMemo<8, RayAnswer, 512> {
public:
    using Answer = RayAnswer;

    static Key KeyOf(const glm::vec3& origin, const glm::vec3& direction, float length, int groups) {
        return {Bits(origin.x),    Bits(origin.y),    Bits(origin.z), Bits(direction.x),
                Bits(direction.y), Bits(direction.z), Bits(length),   static_cast<std::uint32_t>(groups)};
    }

    // The answer kept for `key` at that static revision, or null.
    const Answer* Find(const Key& key, std::uint64_t staticRevision) const {
        const Answer* kept = AnswerMemo::Find(key);
        return kept != nullptr && kept->staticRevision == staticRevision ? kept : nullptr;
    }
};

}  // namespace engine
