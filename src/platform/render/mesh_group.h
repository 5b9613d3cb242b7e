// A model drawn as one mesh: the MeshRenderers at and below this object are merged into a single
// mesh in the object's own space, with each part's colour on its corners, and drawn as one instance
// of that mesh. A model of many small parts would otherwise cost the renderer a whole instance per
// part, and a software renderer pays for each one on the calling thread.
//
// The parts are taken as they are each frame: one that moves, resizes or changes colour relative to
// this object makes a new merged mesh, so it stays right, but a part that moves every frame is better
// kept under an object of its own outside the group. Switching parts on and off is what the group is
// made for (a monster's evolution pieces). Parts that are see-through, never take shadows, are
// mirrored or are terrains are drawn on their own as before.
#pragma once

#include "platform/component.h"

namespace engine {

class MeshGroup final : public ComponentOf<MeshGroup> {
public:
    static constexpr const char* kTypeName = "MeshGroup";
};

}  // namespace engine
