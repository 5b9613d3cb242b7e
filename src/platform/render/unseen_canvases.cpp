// Taking an unseen world canvas back out of the interface list.
#include "platform/render/unseen_canvases.h"

namespace engine {

UiListMark MarkOf(const UiDrawList& list) {
    UiListMark mark;
    mark.vertices = list.vertices.size();
    mark.batches = list.batches.size();
    if (!list.batches.empty()) mark.last = list.batches.back();
    return mark;
}

bool DropUnseen(UiDrawList& list, const UiListMark& mark, const Frustum& view) {
    // Nothing was appended, so there is nothing to take back and no vertex at the mark to test.
    if (list.vertices.size() <= mark.vertices) return false;
    const std::size_t count = list.vertices.size() - mark.vertices;
    if (!view.AllOutside(&list.vertices[mark.vertices].position, count, sizeof(UiVertex))) return false;
    list.vertices.resize(mark.vertices);
    list.batches.resize(mark.batches);
    // The resize drops only newer batches. The one already open at the mark may have gained
    // vertices that are now gone, so its saved copy goes back.
    if (!list.batches.empty()) list.batches.back() = mark.last;
    return true;
}

}  // namespace engine
