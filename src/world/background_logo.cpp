#include "world/background_logo.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/render/look_preparation.h"
#include "platform/ui/image.h"
#include "ui/setting.h"

namespace game {

namespace {

// Every character the game's texts use: the printable ASCII of names, figures and panels, and the
// map's arrows.
std::string GameTextCharacters() {
    std::string text;
    for (char c = ' '; c <= '~'; ++c) text += c;
    return text + "\u25B2\u25BC\u25C0\u25B6";
}

}  // namespace

void BackgroundLogo::Start() {
    engine::LookPreparation& preparation = engine::LookPreparation::Of(engine());
    preparation.PrepareGlyphs(GameTextCharacters());
    // The looks come from the player's stored choices; without a profile there is nothing to read.
    if (!engine().hasPrefs()) return;
    for (const engine::RenderSettings& look : Setting::LooksAtStart(engine())) preparation.Prepare(look);
}

void BackgroundLogo::Update() {
    time += engine().time().deltaTime();
    if (time <= 0.25f) {
        const float g = std::clamp(1.0f - 4.0f * time, 0.0f, 1.0f);
        background->color = {g, g, g, 1.0f};
        logo->color = {1.0f, 1.0f, 1.0f, 0.0f};
    } else {
        const float g = std::clamp((time - 0.25f) / 1.5f, 0.0f, 1.0f);
        background->color = {g, g, g, 1.0f};
        logo->color = {1.0f, 1.0f, 1.0f, g};
        color = g;
    }
    if (time > 6.0f && onceTime) {
        engine().LoadSceneAsync("Gameplay", engine::LoadSceneMode::Single);
        onceTime = false;
    }
}

void BackgroundLogo::Reflect(engine::Reflector& r) {
    r.Field("background", background);
    r.Field("logo", logo);
    r.Field("time", time);
    r.Field("color", color);
    r.Field("onceTime", onceTime);
}

}  // namespace game
