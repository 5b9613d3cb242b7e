// Which build of the interface shader draws a batch of quads. A software renderer works out every
// branch of a shader at every pixel, so the shader is compiled with only the shapes the batch holds:
// a batch of text never pays for the star or the picture's texture fetch. The pixels are the same as
// with every shape compiled in.
#pragma once

#include <string>

#include "platform/render/ui_draw_list.h"

namespace engine {

// One bit per UiShape (bit `static_cast<int>(shape)`).
using UiShapeSet = unsigned;

constexpr UiShapeSet UiShapeBit(UiShape shape) {
    return 1u << static_cast<unsigned>(shape);
}
constexpr UiShapeSet kEveryUiShape = (1u << 8) - 1u;

// The shapes of the quads in `batch` of `list`.
UiShapeSet UiShapesOf(const UiDrawList& list, const UiBatch& batch);

// The build that draws `shapes`: they and their kin. The round outlines (rounded, circle, ring) come
// together, the gradient and the plain quad are in every build (they cost next to nothing), and the
// star, the picture and the glyph each alone: at most sixteen builds, so a new panel seldom has to
// wait for one to be compiled.
UiShapeSet UiShaderVariant(UiShapeSet shapes);

// The #define lines that compile the shader for the shapes of a variant.
std::string UiShaderDefines(UiShapeSet shapes);

}  // namespace engine
