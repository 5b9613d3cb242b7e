#include "platform/render/ui_shader_variants.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiShapeSet UiShapesOf(const UiDrawList& list, const UiBatch& batch) {
    UiShapeSet shapes = 0;
    const std::size_t end = std::min(batch.firstVertex + batch.vertexCount, list.vertices.size());
    // Every corner of a quad carries its shape: the first of each quad is enough.
    for (std::size_t v = batch.firstVertex; v < end; v += UiDrawList::kQuadCorners) {
        const long kind = std::lround(list.vertices[v].shape);
        // An unknown shape draws as a plain quad, as the shader does with it.
        if (kind >= 0 && kind < 8) shapes |= 1u << static_cast<unsigned>(kind);
    }
    return shapes;
}

UiShapeSet UiShaderVariant(UiShapeSet shapes) {
    constexpr UiShapeSet kRound =
        UiShapeBit(UiShape::Rounded) | UiShapeBit(UiShape::Circle) | UiShapeBit(UiShape::Ring);
    UiShapeSet variant = UiShapeBit(UiShape::Plain) | UiShapeBit(UiShape::Gradient);
    if ((shapes & kRound) != 0) variant |= kRound;
    for (UiShape alone : {UiShape::Star, UiShape::Picture, UiShape::Glyph})
        variant |= shapes & UiShapeBit(alone);
    return variant;
}

std::string UiShaderDefines(UiShapeSet shapes) {
    static constexpr const char* kNames[8] = {"",           "SHAPE_ROUNDED",  "SHAPE_CIRCLE",  "SHAPE_RING",
                                              "SHAPE_STAR", "SHAPE_GRADIENT", "SHAPE_PICTURE", "SHAPE_GLYPH"};
    std::string defines;
    for (unsigned i = 1; i < 8; ++i) {
        if ((shapes & (1u << i)) != 0) defines += std::string("#define ") + kNames[i] + "\n";
    }
    // The rounded, circle, ring and star outlines are distances: their edges are smoothed over a pixel.
    if ((shapes & (UiShapeBit(UiShape::Rounded) | UiShapeBit(UiShape::Circle) | UiShapeBit(UiShape::Ring) |
                   UiShapeBit(UiShape::Star))) != 0) {
        defines += "#define SHAPE_OUTLINE\n";
    }
    return defines;
}

}  // namespace engine
