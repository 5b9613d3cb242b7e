// Points the player to a catch offer: while a spawn point offers a monster for catching and the
// offer is off the screen, or so near its edge that the HUD may cover it, a marker stands at the
// edge of the play area (inside the HUD's bars) with an arrow turned toward the offer. It is hidden
// when there is no offer, when the offer is in plain sight, and while the player fights or catches
// (the fight's panels need the room, and a catch happens at the offer).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace game {

class CatchOfferMarker final : public engine::BehaviourOf<CatchOfferMarker> {
public:
    static constexpr const char* kTypeName = "CatchOfferMarker";

    engine::ObjectRef marker;  // shown while it points; anchored at the canvas's bottom left
    engine::ObjectRef arrow;   // drawn pointing right; turned toward the offer
    // The play area the marker stands in, inside the HUD, in canvas units from each edge (the side
    // buttons stand right), and how near the left or right edge an offer counts as out of sight.
    float insetLeft = 90;
    float insetRight = 260;
    float sightMargin = 90;
    float insetTop = 340;
    float insetBottom = 430;
    float timeRefresh = 0;  // seconds since the spawn points were last looked up
    bool isShowing = false;

    void Start() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

    struct Placement {
        bool visible = false;
        glm::vec2 position{0.0f};  // canvas units from the bottom left
        float angle = 0;           // degrees, counter-clockwise from pointing right
    };
    // Where the marker goes for an offer at `point` (canvas x, y and its distance in front of the
    // camera), the play area lying `insets` (left, right, top, bottom) inside the screen: nowhere
    // while the point is in sight (between the HUD's top and bottom bars and at least `sightMargin`
    // from the sides), else on the play area's border, on the line from its centre toward the point
    // (mirrored when the point is behind the camera).
    static Placement Place(glm::vec3 point, glm::vec2 canvasSize, glm::vec4 insets, float sightMargin);

private:
    void Show(bool on);
    std::vector<engine::ObjectRef> points_;
};

}  // namespace game
