// Whether an interface canvas hides the whole screen: an opaque plain image over all of it, as a fade
// at full black is. Screen canvases are drawn after the 3D world, so under such a cover not one
// pixel of the world can be seen, and the renderer need not shade it.
//
// The answer is "covered" only when the interface surely draws that image: the same walk and the
// same checks as the interface's draw list (active objects, a nested canvas left for its own turn, an
// image drawn whole at full opacity in its plain colour, an upright rectangle over the whole canvas).
// A picture drawn from a render texture no camera has drawn yet is skipped together with the plain
// quads batched after it, even those of a later canvas, so while one is on screen nothing counts as
// a cover.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// Whether the screen canvases on these objects, laid out on a canvas of `canvasSize` units, hide the
// whole screen. `textureDrawn` says whether a camera has drawn the render texture of that name.
bool CoversScreen(const std::vector<const GameObject*>& screenCanvases, glm::vec2 canvasSize,
                  const std::function<bool(const std::string&)>& textureDrawn);

}  // namespace engine
