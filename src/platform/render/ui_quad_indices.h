// The element buffer the interface lists are drawn with. Every quad of a list is four corners in a
// row (UiDrawList::kQuadCorners) drawn as two triangles, so the indices are the same pattern for
// every list: one buffer, grown as the lists grow, serves them all and is never written per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The six indices of each of `quads` quads from the first: 0 1 2 and 0 2 3 of its corners.
std::vector<std::uint32_t> QuadIndices(std::size_t quads);

// Needs the renderer's context current in every call, the destructor included.
class UiQuadIndices {
public:
    UiQuadIndices() = default;
    ~UiQuadIndices();
    UiQuadIndices(const UiQuadIndices&) = delete;
    UiQuadIndices& operator=(const UiQuadIndices&) = delete;

    // Binds the buffer as the bound vertex array's elements, first growing it to hold `quads`.
    void Bind(std::size_t quads);
    // The byte offset of a quad's first index, for a draw that starts at that quad.
    static std::size_t OffsetOf(std::size_t quad) { return quad * 6 * sizeof(std::uint32_t); }

private:
    unsigned buffer_ = 0;  // a GL buffer name
    std::size_t quads_ = 0;
};

}  // namespace engine
