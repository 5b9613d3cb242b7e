// The player's display and sound preferences. The behaviour sits twice in a playing scene: once for
// the settings panel (isForSettingPanel), whose controls call it (each control's call in the scene
// names this instance) and whose switches, markers and slider it keeps showing the preferences, and
// once on an object that is always there, which applies the stored preferences when the scene
// starts (first the highest quality for half a second, then the stored level). Both start with the
// scene: the panel's one sits beside the hidden panel, not in it, so that the stored volume is
// applied at once rather than when the panel is first opened.
//
// Quality levels 0-4 set the post-processing volume and its effects, multisample anti-aliasing and
// the shadow map resolution; levels 1-4 switch shadows on and level 0 off, and the shadow switch can
// change them on its own until the next level is chosen. The sound switch and the volume slider set
// the listener volume; the resolution list picks one of the windows that fit the display, or its
// full screen (see resolution_choices.h).
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/render_settings.h"
#include "platform/routine.h"

namespace engine {
class Operations;
class Button;
class Dropdown;
class Slider;
}  // namespace engine

namespace game {

class Setting final : public engine::BehaviourOf<Setting> {
public:
    static constexpr const char* kTypeName = "Setting";
    // Binds this class's operations by their names ("Setting.Operation"), for scenes and the runner.
    static void BindOperations(engine::Operations& ops);

    bool isForSettingPanel = false;
    engine::ObjectRef switchOffSound, switchOnSound;
    engine::Ref<engine::Slider> volumeSlider;
    std::vector<engine::Ref<engine::Button>> listButtonQuality;  // 5 buttons; child 0 of each is its marker
    engine::Ref<engine::Dropdown> resolutionDropdown;
    engine::ObjectRef switchOffShadow, switchOnShadow;
    bool isReady1 = true;  // swallows the first change event of the volume slider

    void OnClickQuality(int type);
    void OnClickShadow(int type);
    void OnClickSound(int type);
    void OnValueChangedVolume();
    void OnValueChangeResolution();
    // Applies the stored level without touching the stored shadow choice.
    void LoadQualitySetting();
    // Applies the stored level and writes the shadow choice that goes with it.
    void HandleQualitySetting();

    // The looks the game may show as it opens: the highest one it starts on, then the stored level
    // (or the first run's), for the renderer to prepare while the logo shows.
    static std::vector<engine::RenderSettings> LooksAtStart(engine::Engine& e);

    void Awake() override;
    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine StartUpQuality();
    void ApplyLevel(int level);
    void ApplyHighest();
    void ApplyShadowChoice();
    void ShowQualityMarkers();
    void SetMasterVolume(float volume);
    engine::RoutineHandle startUp_;
};

}  // namespace game
