#include "ui/setting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "profile/checked_values.h"
#include "profile/profile_keys.h"
#include "ui/resolution_choices.h"
#include "world/sound_manager.h"

namespace game {

namespace {

// What each quality level sets.
struct QualityLevel {
    bool volume;  // the post-processing volume
    int samples;  // multisample anti-aliasing
    engine::ShadowResolution shadowResolution;
    bool shadow;  // the shadow choice written when the level is chosen
    bool ambientOcclusion;
    bool vignette;
    float vignetteSmoothness;
    bool bloom;
};

using Res = engine::ShadowResolution;
constexpr QualityLevel kLevels[5] = {
    {false, 0, Res::Low, false, false, false, 0.5f, false},
    {false, 0, Res::Low, true, false, false, 0.5f, false},
    {true, 2, Res::Low, true, false, true, 1.0f, false},
    {true, 2, Res::Medium, true, true, true, 0.5f, false},
    {true, 4, Res::Medium, true, true, true, 0.5f, true},
};

// The 3D picture's scale on a first run.
constexpr float kFirstRunRenderScale = 0.65f;

bool IsLevel(int q) {
    return q >= 0 && q <= 4;
}

void ShowSwitch(const engine::ObjectRef& on, const engine::ObjectRef& off, bool isOn) {
    if (on) on->SetActive(isOn);
    if (off) off->SetActive(!isOn);
}

void SetSamples(engine::RenderSettings& settings, int samples) {
    // Changing the sample count rebuilds the renderer's targets: only when it differs.
    if (settings.antiAliasing != samples) settings.antiAliasing = samples;
}

void ApplyLevelTo(engine::RenderSettings& settings, int level, float scale) {
    const QualityLevel& row = kLevels[level];
    settings.qualityLevel = level;
    settings.post.enabled = row.volume;
    SetSamples(settings, row.samples);
    settings.shadowResolution = row.shadowResolution;
    // The effects are switched in the volume's profile even while the volume is off.
    settings.post.ambientOcclusion = row.ambientOcclusion;
    settings.post.vignette = row.vignette;
    settings.post.vignetteSmoothness = row.vignetteSmoothness;
    settings.post.bloom = row.bloom;
    settings.post.depthOfField = false;
    settings.post.chromaticAberration = false;
    settings.post.motionBlur = false;
    // The stored render scale sizes the 3D picture; none stored (or nonsense) draws it full size.
    settings.renderScale = std::isfinite(scale) && scale > 0.0f ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

void ApplyHighestTo(engine::RenderSettings& settings) {
    settings.post.enabled = true;
    SetSamples(settings, 4);
    settings.shadows = engine::ShadowMode::Soft;
    settings.shadowResolution = engine::ShadowResolution::Medium;
    settings.post.ambientOcclusion = true;
    settings.post.vignette = true;
    settings.post.bloom = true;
    settings.post.depthOfField = false;
    settings.post.chromaticAberration = false;
    settings.post.motionBlur = false;
}

// A volume as the debug log shows it: up to seven significant digits ("0.5", "0.3333333").
std::string VolumeText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(v));
    std::string text(buffer);
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The stored volume, a damaged one (NaN, infinite, outside 0..1) mended to full or the nearest end.
float StoredVolume(engine::Engine& e) {
    return ReadFloatInRange(e.prefs(), e.log(), keys::kSoundSlider, 0.0f, 1.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- start-up

void Setting::Awake() {
    if (!isForSettingPanel) return;
    // The panel's controls reach this instance through the calls the scene binds to them, each
    // naming this object as its target (the other Setting has no controls).
    if (resolutionDropdown) {
        // The platform's resolutions are the windows that fit the display and its full screen; the
        // list offers exactly those, so every index it gives exists.
        engine::RenderSettings& settings = engine().renderSettings();
        const std::vector<ResolutionChoice> choices = ResolutionChoices(settings.display);
        settings.resolutions.clear();
        for (const ResolutionChoice& choice : choices)
            settings.resolutions.push_back({choice.width, choice.height});
        if (resolutionDropdown->options.empty()) {
            for (const ResolutionChoice& choice : choices)
                resolutionDropdown->options.push_back(ResolutionLabel(choice));
        }
        // The list shows the window as it is (F11 or a dragged border may have changed it since the
        // last choice), and the stored choice when no entry is the window.
        int shown = engine().prefs().ReadInt(keys::kResolution);
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const ResolutionChoice& c = choices[i];
            const bool isWindow = !settings.fullscreen && !c.fullscreen && c.width == settings.window.width &&
                                  c.height == settings.window.height;
            if (isWindow || (settings.fullscreen && c.fullscreen)) shown = static_cast<int>(i);
        }
        resolutionDropdown->SetValueWithoutNotify(shown);
        settings.currentResolution = resolutionDropdown->value();
    }
}

void Setting::Start() {
    engine::PreferenceStore& store = engine().prefs();
    // 1. The first run's quality: level 1, with shadows.
    if (store.ReadText(keys::kFirstQuality).empty()) {
        store.WriteInt(keys::kQuality, 1);
        HandleQualitySetting();
        store.WriteFloat(keys::kScaleRender, kFirstRunRenderScale);
        store.WriteText(keys::kFirstQuality, keys::kFlagOn);
    }
    // 2. The first run's sound: on.
    if (store.ReadText(keys::kFirstSound).empty()) {
        store.WriteText(keys::kSound, keys::kFlagOn);
        store.WriteText(keys::kFirstSound, keys::kFlagOn);
    }
    // 3. The switches show the stored choices.
    if (switchOffSound && switchOnSound)
        ShowSwitch(switchOnSound, switchOffSound, store.ReadText(keys::kSound) == keys::kFlagOn);
    if (switchOffShadow && switchOnShadow) {
        ShowSwitch(switchOnShadow, switchOffShadow, store.ReadText(keys::kShadow) == keys::kFlagOn);
    }
    // 4. The chosen level's marker.
    if (!listButtonQuality.empty()) ShowQualityMarkers();
    // 5. The first run's volume: full.
    if (store.ReadText(keys::kFirstSoundSlider).empty()) {
        store.WriteFloat(keys::kSoundSlider, 1.0f);
        store.WriteText(keys::kFirstSoundSlider, keys::kFlagOn);
    }
    // 6. Sound off is silence.
    if (store.ReadText(keys::kSound).empty()) SetMasterVolume(0.0f);
    // 7. The slider shows the stored volume (its change event is the one isReady1 swallows).
    if (volumeSlider) {
        const float stored = StoredVolume(engine());
        volumeSlider->SetValue(stored);
        SetMasterVolume(store.ReadText(keys::kSound) == keys::kFlagOn ? std::clamp(stored, 0.0f, 1.0f)
                                                                      : 0.0f);
    }
    // 8. The scene starts at the highest quality, then settles on the stored level.
    if (!isForSettingPanel) startUp_ = StartRoutine(StartUpQuality());
}

engine::Routine Setting::StartUpQuality() {
    ApplyHighest();
    co_await engine::Seconds{0.5f};
    LoadQualitySetting();
}

// ---------------------------------------------------------------- quality

void Setting::ApplyLevel(int level) {
    ApplyLevelTo(engine().renderSettings(), level, engine().prefs().ReadFloat(keys::kScaleRender));
}

void Setting::ApplyHighest() {
    ApplyHighestTo(engine().renderSettings());
}

std::vector<engine::RenderSettings> Setting::LooksAtStart(engine::Engine& e) {
    const engine::PreferenceStore& store = e.prefs();
    // Before the first run's choices are written, they are level 1 with shadows at 0.65 scale.
    const bool firstRun = store.ReadText(keys::kFirstQuality).empty();
    const int quality = firstRun ? 1 : store.ReadInt(keys::kQuality);
    const bool shadow = firstRun || store.ReadText(keys::kShadow) == keys::kFlagOn;
    const float scale = firstRun ? kFirstRunRenderScale : store.ReadFloat(keys::kScaleRender);
    std::vector<engine::RenderSettings> looks(2, e.renderSettings());
    ApplyHighestTo(looks[0]);
    // The stored level is applied over the highest; a level outside the table leaves it.
    looks[1] = looks[0];
    if (IsLevel(quality)) ApplyLevelTo(looks[1], quality <= 1 ? 0 : quality, scale);
    looks[1].shadows = shadow ? engine::ShadowMode::Soft : engine::ShadowMode::Off;
    return looks;
}

void Setting::ApplyShadowChoice() {
    const bool on = engine().prefs().ReadText(keys::kShadow) == keys::kFlagOn;
    engine().renderSettings().shadows = on ? engine::ShadowMode::Soft : engine::ShadowMode::Off;
    if (isForSettingPanel) ShowSwitch(switchOnShadow, switchOffShadow, on);
}

void Setting::HandleQualitySetting() {
    engine::PreferenceStore& store = engine().prefs();
    const int quality = store.ReadInt(keys::kQuality);
    if (IsLevel(quality)) {
        ApplyLevel(quality);
        store.WriteText(keys::kShadow, kLevels[quality].shadow ? keys::kFlagOn : keys::kFlagOff);
    }
    // Whatever the stored level, the vignette's smoothness and the shadow choice apply.
    engine().renderSettings().post.vignetteSmoothness = quality == 2 ? 1.0f : 0.5f;
    ApplyShadowChoice();
}

void Setting::LoadQualitySetting() {
    const int quality = engine().prefs().ReadInt(keys::kQuality);
    // Levels 0 and 1 differ only in the shadow choice they write, and nothing is written here.
    if (IsLevel(quality)) ApplyLevel(quality <= 1 ? 0 : quality);
    engine().renderSettings().post.vignetteSmoothness = quality == 2 ? 1.0f : 0.5f;
    ApplyShadowChoice();
}

void Setting::ShowQualityMarkers() {
    const int quality = engine().prefs().ReadInt(keys::kQuality);
    for (int i = 0; i < 5 && i < static_cast<int>(listButtonQuality.size()); ++i) {
        const auto& button = listButtonQuality[static_cast<std::size_t>(i)];
        if (button && button->gameObject().childCount() > 0)
            button->gameObject().GetChild(0)->SetActive(quality == i);
    }
}

// ---------------------------------------------------------------- the panel's controls

void Setting::OnClickQuality(int type) {
    engine().prefs().WriteInt(keys::kQuality, type);
    ShowQualityMarkers();
    SoundManager::ClickRight();
    HandleQualitySetting();
}

void Setting::OnClickShadow(int type) {
    const bool on = type != 0;
    engine().prefs().WriteText(keys::kShadow, on ? keys::kFlagOn : keys::kFlagOff);
    engine().renderSettings().shadows = on ? engine::ShadowMode::Soft : engine::ShadowMode::Off;
    ShowSwitch(switchOnShadow, switchOffShadow, on);
    SoundManager::ClickRight();
}

void Setting::OnClickSound(int type) {
    engine::PreferenceStore& store = engine().prefs();
    const bool on = type != 0;
    store.WriteText(keys::kSound, on ? keys::kFlagOn : keys::kFlagOff);
    ShowSwitch(switchOnSound, switchOffSound, on);
    if (on) {
        SetMasterVolume(volumeSlider ? volumeSlider->value() : StoredVolume(engine()));
    } else {
        SetMasterVolume(0.0f);
    }
    SoundManager::ClickRight();
}

void Setting::OnValueChangedVolume() {
    if (!isForSettingPanel || !volumeSlider) return;
    engine::PreferenceStore& store = engine().prefs();
    if (isReady1) {
        // The event of the start-up's own assignment: the stored volume stays.
        volumeSlider->SetValue(StoredVolume(engine()));
        isReady1 = false;
        return;
    }
    store.WriteFloat(keys::kSoundSlider, volumeSlider->value());
    const float stored = StoredVolume(engine());
    engine().log().Debug(VolumeText(stored));
    SetMasterVolume(store.ReadText(keys::kSound) == keys::kFlagOn ? stored : 0.0f);
}

void Setting::OnValueChangeResolution() {
    if (!resolutionDropdown) return;
    engine::PreferenceStore& store = engine().prefs();
    store.WriteInt(keys::kResolution, resolutionDropdown->value());
    const int chosen = store.ReadInt(keys::kResolution);
    resolutionDropdown->SetValue(chosen);
    engine::RenderSettings& settings = engine().renderSettings();
    // A window entry resizes the window (leaving full screen), the last one fills the screen; the
    // window follows at the next frame, and headless the wish is only stored.
    const std::vector<ResolutionChoice> choices = ResolutionChoices(settings.display);
    if (chosen >= 0 && chosen < static_cast<int>(choices.size())) {
        const ResolutionChoice& choice = choices[static_cast<std::size_t>(chosen)];
        settings.currentResolution = chosen;
        if (choice.fullscreen) {
            settings.fullscreen = true;
        } else {
            settings.window = {choice.width, choice.height};
            settings.fullscreen = false;
        }
    }
    SoundManager::ClickRight();
}

void Setting::SetMasterVolume(float volume) {
    engine().audio().SetListenerVolume(volume);
}

void Setting::Reflect(engine::Reflector& r) {
    r.Field("isForSettingPanel", isForSettingPanel);
    r.Field("switchOffSound", switchOffSound);
    r.Field("switchOnSound", switchOnSound);
    r.Field("volumeSlider", volumeSlider);
    r.Field("listButtonQuality", listButtonQuality);
    r.Field("resolutionDropdown", resolutionDropdown);
    r.Field("switchOffShadow", switchOffShadow);
    r.Field("switchOnShadow", switchOnShadow);
    r.Field("isReady1", isReady1);
}

// The settings panel's controls name the panel's own Setting as their target in the scene; the
// runner's `call` reaches the first live Setting.
void Setting::BindOperations(engine::Operations& ops) {
    ops.Bind("Setting.OnClickQuality", &Setting::OnClickQuality).Range(0, 0, 4);
    ops.Bind("Setting.OnClickShadow", &Setting::OnClickShadow).Range(0, 0, 1);
    ops.Bind("Setting.OnClickSound", &Setting::OnClickSound).Range(0, 0, 1);
    ops.Bind("Setting.OnValueChangedVolume", &Setting::OnValueChangedVolume);
    ops.Bind("Setting.OnValueChangeResolution", &Setting::OnValueChangeResolution);
    ops.Bind("Setting.LoadQualitySetting", &Setting::LoadQualitySetting);
}

}  // namespace game
