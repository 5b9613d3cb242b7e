// The runner's read-outs of what a tester cannot see in a headless run: the renderer's live
// settings (`render`), the time scale (`timescale`), and the live state of animators and audio
// sources that `inspect` adds beside the fields.
#include <cmath>

#include "app/script_protocol.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render_settings.h"

namespace app {

using engine::Json;

namespace {

// The largest time scale the runner sets; beyond it a physics step per frame no longer keeps up.
constexpr double kMaxTimeScale = 100.0;

// Gives the components as an array in x, y, z order, so a fog color of (1, 0.5, 0) reads [1, 0.5,
// 0].
Json Vec3(const glm::vec3& v) {
    return Json(Json::Array{v.x, v.y, v.z});
}

// The switch has no default, so a compiler's switch warnings can point out an enumerator added
// later. The last return covers a value outside the named ones.
const char* ShadowModeName(engine::ShadowMode mode) {
    switch (mode) {
        case engine::ShadowMode::Off:
            return "off";
        case engine::ShadowMode::Hard:
            return "hard";
        case engine::ShadowMode::Soft:
            return "soft";
    }
    return "off";
}

// Built like ShadowModeName; a value outside the three reads as "low", so the answer holds a
// string in any case.
const char* ShadowResolutionName(engine::ShadowResolution resolution) {
    switch (resolution) {
        case engine::ShadowResolution::Low:
            return "low";
        case engine::ShadowResolution::Medium:
            return "medium";
        case engine::ShadowResolution::High:
            return "high";
    }
    return "low";
}

// Copies each setting as it stands, whatever enabled says: with enabled false and bloom true, the
// answer shows both, and the reader has to combine them.
Json PostEffects(const engine::PostProcessing& p) {
    Json j = Json::MakeObject();
    j.Set("enabled", p.enabled);
    j.Set("ambientOcclusion", p.ambientOcclusion);
    j.Set("vignette", p.vignette);
    j.Set("vignetteIntensity", p.vignetteIntensity);
    j.Set("vignetteSmoothness", p.vignetteSmoothness);
    j.Set("bloom", p.bloom);
    j.Set("bloomIntensity", p.bloomIntensity);
    j.Set("depthOfField", p.depthOfField);
    j.Set("chromaticAberration", p.chromaticAberration);
    j.Set("motionBlur", p.motionBlur);
    return j;
}

// The declared type picks the getter, so the JSON value keeps the parameter's kind. A trigger is
// read through the bool getter, and a type outside the four gives an empty Json.
Json ParameterValue(const engine::Animator& animator, const engine::AnimatorController::Parameter& p) {
    using Type = engine::AnimatorController::ParameterType;
    switch (p.type) {
        case Type::Int:
            return animator.GetInteger(p.name);
        case Type::Float:
            return animator.GetFloat(p.name);
        case Type::Bool:
        case Type::Trigger:
            return animator.GetBool(p.name);
    }
    return {};
}

}  // namespace

// The parameter names and types come from the controller, their current values from the animator.
// An empty state name becomes an empty Json instead of an empty string.
Json ScriptProtocol::AnimatorState(const engine::Animator& animator) {
    Json j = Json::MakeObject();
    const std::string& state = animator.GetCurrentStateName();
    j.Set("state", state.empty() ? Json() : Json(state));
    j.Set("normalizedTime", animator.normalizedTime());
    j.Set("speed", animator.speed);
    Json parameters = Json::MakeObject();
    // An animator may have no controller; the check avoids following a null one, and "parameters"
    // is then still present as an empty object.
    if (animator.controller()) {
        for (const auto& p : animator.controller()->parameters())
            parameters.Set(p.name, ParameterValue(animator, p));
    }
    j.Set("parameters", std::move(parameters));
    return j;
}

// Volume and mute are reported apart, so a source muted at volume 0.8 still shows 0.8. The
// listener's volume is not worked in; the render command reports it.
Json ScriptProtocol::AudioSourceState(const engine::AudioSource& source) {
    Json j = Json::MakeObject();
    j.Set("clip", source.clipName.empty() ? Json() : Json(source.clipName));
    j.Set("playing", source.isPlaying());
    j.Set("volume", source.volume);
    j.Set("mute", source.mute);
    return j;
}

// Both handlers capture this and read engine_ when they run, so each answer shows the state at
// that moment. The protocol object must therefore stay alive and in place as long as its commands
// can be called.
void ScriptProtocol::AddInspectionCommands() {
    AddCommand("render", [this](const Args& a) {
        if (!a.empty()) return Error("usage: render");
        const engine::RenderSettings& r = engine_.renderSettings();
        Json j = Json::MakeObject();
        j.Set("qualityLevel", r.qualityLevel);
        j.Set("antiAliasing", r.antiAliasing);
        j.Set("shadows", ShadowModeName(r.shadows));
        j.Set("shadowResolution", ShadowResolutionName(r.shadowResolution));
        j.Set("shadowDistance", r.shadowDistance);
        // The index is given as the settings hold it, while the size below is asked of the screen.
        j.Set("resolutionIndex", r.currentResolution);
        // The size the game draws at (the window's drawable, headless the phone's screen), and the
        // window as asked for: its size while not full screen, and full screen.
        j.Set("resolution", Json(Json::Array{engine_.screen().width, engine_.screen().height}));
        j.Set("window", Json(Json::Array{r.window.width, r.window.height}));
        j.Set("fullscreen", r.fullscreen);
        Json fog = Json::MakeObject();
        // Color and distances are listed even when fog is off, so the settings can be checked
        // before it is turned on.
        fog.Set("enabled", r.fog);
        fog.Set("color", Vec3(r.fogColor));
        fog.Set("start", r.fogStart);
        fog.Set("end", r.fogEnd);
        j.Set("fog", std::move(fog));
        j.Set("post", PostEffects(r.post));
        // This comes from the audio side, not from the render settings, so one command covers
        // both.
        j.Set("listenerVolume", engine_.audio().ListenerVolume());
        return j;
    });
    // A bare "timescale", "get" and a successful "set" share the answer at the end, which reads
    // the scale back from the engine, so a set reports what was really stored.
    AddCommand("timescale", [this](const Args& a) {
        engine::Time& time = engine_.time();
        // Only "set" with exactly one value enters here. "timescale set" alone falls through to
        // the general usage message, while "timescale set 200" gets the one that names the range.
        if (a.size() == 2 && a[0] == "set") {
            double v = 0;
            if (!ParseNumber(a[1], v) || v < 0 || v > kMaxTimeScale) {
                return Error("usage: timescale set V (0 <= V <= 100)");
            }
            // The range is checked on the double first, because converting a double too large for
            // a float is undefined.
            time.timeScale = static_cast<float>(v);
        } else if (!(a.empty() || (a.size() == 1 && a[0] == "get"))) {
            return Error("usage: timescale [get | set V]");
        }
        Json j = Json::MakeObject();
        j.Set("timeScale", time.timeScale);
        return j;
    });
}

}  // namespace app
