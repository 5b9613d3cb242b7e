// The last rays that ended on a static collider, by their exact origin, direction, length and what they
// may hit. A big fight casts the same rays again and again: every monster chasing an enemy casts for
// the ground under it, and many chase the same few enemies standing in a melee. Such an answer holds
// while no static collider was built, moved or taken away (the world's static revision) and nothing
// else stands across the ray before its end; the physics world checks the second before using one.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/physics_world.h"

namespace engine {

class RayMemo {
public:
    // Origin, unit direction and length bit for bit, and the groups the ray may hit.
    using Key = std::array<std::uint32_t, 8>;

    struct Answer {
        RaycastHit hit;
        std::uint64_t staticRevision = 0;
    };

    static Key KeyOf(const glm::vec3& origin, const glm::vec3& direction, float length, int groups) {
        return {Bits(origin.x),    Bits(origin.y),    Bits(origin.z), Bits(direction.x),
                Bits(direction.y), Bits(direction.z), Bits(length),   static_cast<std::uint32_t>(groups)};
    }

    // The answer kept for `key` at that static revision, or null.
    const Answer* Find(const Key& key, std::uint64_t staticRevision) const {
        if (slots_.empty()) return nullptr;
        const Slot& s = slots_[Home(key)];
        return s.used && s.key == key && s.answer.staticRevision == staticRevision ? &s.answer : nullptr;
    }

    // Keeps the answer for `key`, in place of whatever shared its slot.
    void Keep(const Key& key, const Answer& answer) {
        if (slots_.empty()) slots_.resize(kSlots);
        slots_[Home(key)] = {key, answer, true};
    }

private:
    static constexpr std::size_t kSlots = 512;

    struct Slot {
        Key key{};
        Answer answer;
        bool used = false;
    };

    static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

    static std::size_t Home(const Key& key) {
        std::uint64_t h = 14695981039346656037ull;
        for (std::uint32_t w : key) h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & (kSlots - 1);
    }

    std::vector<Slot> slots_;
};

}  // namespace engine
