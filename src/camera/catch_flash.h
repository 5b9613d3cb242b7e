// A short flash of the catching device: each time its object is shown it swells from `fromScale` to
// `toScale` over `duration` seconds while its parts fade out, then hides itself. The device's
// effectCatch (the monster drawn in) and effectFinish (the catch done) are flashes.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace game {

class CatchFlash final : public engine::BehaviourOf<CatchFlash> {
public:
    static constexpr const char* kTypeName = "CatchFlash";

    float duration = 0.6f;
    float fromScale = 0.3f;
    float toScale = 1.8f;
    float clock = 0;

    void OnEnable() override;
    void LateUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Apply(float fraction);
    std::vector<float> startAlpha_;  // each part's own opacity, read when the flash starts
};

}  // namespace game
