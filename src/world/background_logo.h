// The logo screen: white fading to black, then the logo brightening in, then the open world. While
// it shows, the renderer prepares the looks the world opens with and the glyphs of its texts.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class Image;
}

namespace game {

class BackgroundLogo final : public engine::BehaviourOf<BackgroundLogo> {
public:
    static constexpr const char* kTypeName = "BackgroundLogo";

    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> logo;
    float time = 0;
    float color = 0;
    bool onceTime = true;

    void Start() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
