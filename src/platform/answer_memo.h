// Answers to a pure question, kept by the question's exact words: each key has one home slot, and a
// new answer takes the place of whatever shared it, so the memo's size stays fixed however long a
// fight lasts. Whoever keeps answers in one clears it (or checks them) when what they depend on
// changes.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <std::size_t Words, typename Answer, std::size_t Slots>
class AnswerMemo {
    static_assert((Slots & (Slots - 1)) == 0, "the slot count is a power of two");

public:
    using Key = std::array<std::uint32_t, Words>;

    // A float's word, bit for bit: 0.0 and -0.0 are different questions.
    static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

    // The answer kept for `key`, or null.
    const Answer* Find(const Key& key) const {
        if (slots_.empty()) return nullptr;
        const Slot& s = slots_[Home(key)];
        return s.used && s.key == key ? &s.answer : nullptr;
    }

    // Keeps the answer for `key`, in place of whatever shared its slot.
    void Keep(const Key& key, const Answer& answer) {
        if (slots_.empty()) slots_.resize(Slots);
        slots_[Home(key)] = {key, answer, true};
    }

    void Clear() { slots_.clear(); }

private:
    struct Slot {
        Key key{};
        Answer answer{};
        bool used = false;
    };

    static std::size_t Home(const Key& key) {
        std::uint64_t h = 14695981039346656037ull;
        for (std::uint32_t w : key) h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & (Slots - 1);
    }

    std::vector<Slot> slots_;
};

}  // namespace engine
