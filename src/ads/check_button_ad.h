// On every control that pays with a rewarded ad: about five times a second the control is made
// usable exactly while an ad is ready (`RequestRewardAds`), and an optional status image turns green
// or red with it. A control that has conditions of its own (the evolve button's level, the
// double-reward button's countdown) gives them as `condition`; it is then usable only while both hold.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class CheckButtonAd final : public engine::BehaviourOf<CheckButtonAd> {
public:
    static constexpr const char* kTypeName = "CheckButtonAd";

    engine::Ref<engine::Button> button;         // the control on the same object
    engine::Ref<engine::Image> statusRewardAd;  // optional readiness light
    glm::vec4 redColor{0.9f, 0.25f, 0.2f, 1};
    glm::vec4 greenColor{0.3f, 0.85f, 0.35f, 1};
    float time = 0;
    // The control's own rule besides the ad, set by its owner in code; empty: none.
    std::function<bool()> condition;

    void Awake() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
