// The interface's shared element buffer.
#include "platform/render/ui_quad_indices.h"

#include <algorithm>

#include <epoxy/gl.h>  // Required for: the element buffer

namespace engine {

std::vector<std::uint32_t> QuadIndices(std::size_t quads) {
    std::vector<std::uint32_t> out;
    out.reserve(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto first = static_cast<std::uint32_t>(q * 4);
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) out.push_back(first + corner);
    }
    return out;
}

UiQuadIndices::~UiQuadIndices() {
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

void UiQuadIndices::Bind(std::size_t quads) {
    if (buffer_ == 0) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    if (quads <= quads_) return;
    // Grown by halves again, so a fight that keeps adding labels refills it seldom.
    quads_ = std::max<std::size_t>({quads, quads_ + quads_ / 2, 1024});
    const std::vector<std::uint32_t> indices = QuadIndices(quads_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

}  // namespace engine
