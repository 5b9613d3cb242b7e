// Keeps the game's window as the player left it: its size while not full screen and whether it is
// full screen (F11, or the settings panel's resolution list) are written through to the store
// whenever they change, and applied when the game starts. A stored size that cannot be a window
// on this display (zero, negative, larger than the display) is replaced by the default one (on a
// display too small for that, the largest 9:16 window that fits), and the log says so.
//
// One instance lives for the whole run: the first keeps itself across scene loads and any later
// copy removes itself.
#pragma once

#include "platform/component.h"
#include "platform/render_settings.h"

namespace game {

class WindowPreference final : public engine::BehaviourOf<WindowPreference> {
public:
    static constexpr const char* kTypeName = "WindowPreference";
    static WindowPreference* Instance;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Store();
    engine::Resolution storedWindow_{};
    bool storedFullscreen_ = false;
};

}  // namespace game
