// A model drawn as one mesh: the MeshRenderers at and below this object are merged into a single
// mesh in the object's own space, with each part's colour on its corners, and drawn as one instance
// of that mesh. A model of many small parts would otherwise cost the renderer a whole instance per
// part, and a software renderer pays for each one on the calling thread.
//
// The parts are merged as they are when the tree is gathered (see DrawLists): switching parts on
// and off, adding and removing them is seen at once (a monster's evolution pieces). A part is held
// to stay where it is under the group, in its size and colour: looking every part over every frame
// would cost what the merging saves. Whoever moves, resizes or recolours a part under a group calls
// Engine::TreeChanged() to have it merged again; a part that moves every frame belongs outside the
// group. Parts that are see-through, never take shadows, are mirrored or are terrains are drawn on
// their own as before.
#pragma once

#include "platform/component.h"

namespace engine {

class MeshGroup final : public ComponentOf<MeshGroup> {
public:
    static constexpr const char* kTypeName = "MeshGroup";
};

}  // namespace engine
