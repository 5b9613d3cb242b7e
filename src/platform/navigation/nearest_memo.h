// The mesh polygons nearest the points asked about lately, by the exact point and search box. Finding
// the nearest polygon is a pure question of the mesh as it stands, and a big fight asks the same
// points again and again: every monster chasing an enemy asks for the ground under it, and many
// chase the same few enemies standing in a melee. The answers stay true until the mesh is replaced,
// when the memo must be cleared.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class NearestMemo {
public:
    // The point and the search box's half sizes, bit for bit.
    using Key = std::array<std::uint32_t, 6>;

    struct Answer {
        std::uint64_t ref = 0;  // 0: no polygon within the box
        glm::vec3 point{0.0f};
    };

    static Key KeyOf(const glm::vec3& p, const float* extents) {
        return {std::bit_cast<std::uint32_t>(p.x),        std::bit_cast<std::uint32_t>(p.y),
                std::bit_cast<std::uint32_t>(p.z),        std::bit_cast<std::uint32_t>(extents[0]),
                std::bit_cast<std::uint32_t>(extents[1]), std::bit_cast<std::uint32_t>(extents[2])};
    }

    // The answer kept for `key`, or null.
    const Answer* Find(const Key& key) const {
        if (slots_.empty()) return nullptr;
        const Slot& s = slots_[Home(key)];
        return s.used && s.key == key ? &s.answer : nullptr;
    }

    // Keeps the answer for `key`, in place of whatever shared its slot: one slot per home keeps
    // the memo's size fixed however long the fight lasts.
    void Keep(const Key& key, const Answer& answer) {
        if (slots_.empty()) slots_.resize(kSlots);
        slots_[Home(key)] = {key, answer, true};
    }

    void Clear() { slots_.clear(); }

private:
    static constexpr std::size_t kSlots = 1024;

    struct Slot {
        Key key{};
        Answer answer;
        bool used = false;
    };

    static std::size_t Home(const Key& key) {
        std::uint64_t h = 14695981039346656037ull;
        for (std::uint32_t w : key) h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & (kSlots - 1);
    }

    std::vector<Slot> slots_;
};

}  // namespace engine
