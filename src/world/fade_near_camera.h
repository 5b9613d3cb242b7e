// Tree crowns that would hide the player fade out: each frame, the crowns of this scenery block that
// stand on the camera's line to the player, or within a little of it, are eased to a see-through
// colour, and eased back once the line is clear again.
//
// A block registers its own crowns, so hidden blocks cost nothing (inactive objects get no hooks);
// each crown is first tested against a sphere around the line, which rules out all but the few near
// the camera with one distance.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/render/mesh_renderer.h"

namespace game {

class FadeNearCamera final : public engine::BehaviourOf<FadeNearCamera> {
public:
    static constexpr const char* kTypeName = "FadeNearCamera";

    std::vector<engine::Ref<engine::MeshRenderer>> listCrown;
    // The camera and the one it looks at; when left empty, the game's camera and player.
    engine::ObjectRef eye;
    engine::ObjectRef target;
    float fadeAlpha = 0.35f;  // how much of a crown is left in the way
    float margin = 0.6f;      // clearance kept around the line, beyond the crown's own size
    float aimHeight = 1.0f;   // the line ends at the target's middle, not its feet

    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override {
        r.Field("listCrown", listCrown);
        r.Field("eye", eye);
        r.Field("target", target);
        r.Field("fadeAlpha", fadeAlpha);
        r.Field("margin", margin);
        r.Field("aimHeight", aimHeight);
    }

private:
    // Where each crown is and how big, taken once: scenery stands still.
    struct Bounds {
        glm::vec3 centre;
        float radius;
    };
    std::vector<Bounds> bounds_;
    float largest_ = 0;

    void TakeBounds();
    bool FindEnds();
};

}  // namespace game
