// World canvases (the labels over monsters) wholly outside the camera's view are taken back out of
// the frame's interface list once laid out: a big fight has hundreds of them, many off the sides of
// the screen, and every corner of theirs costs the software renderer as much as one of a mesh.
#pragma once

#include <cstddef>

#include "platform/render/ui_draw_list.h"
#include "platform/render/view_volume.h"

namespace engine {

// How far a list was filled before a canvas was appended to it.
struct UiListMark {
    std::size_t vertices = 0;
    std::size_t batches = 0;
    UiBatch last;  // the last batch as it was (appending may extend it or name its picture)
};

UiListMark MarkOf(const UiDrawList& list);

// Takes back what was appended after `mark` when all of it lies beyond one side of `view`; returns
// whether it did.
bool DropUnseen(UiDrawList& list, const UiListMark& mark, const Frustum& view);

}  // namespace engine
