/*
 * Carries the window's size and full-screen flag between the preference store and the live render
 * settings. Start reads the store, settles on a size that fits the display and puts it in the
 * render settings. From then on LateUpdate compares those settings with the copy kept at the last
 * save and calls Store when they differ. Start and LateUpdate act only for the object held in
 * Instance, which Awake claims.
 */
#include "ui/window_preference.h"

#include <string>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/profile_keys.h"
#include "ui/resolution_choices.h"

namespace game {

WindowPreference* WindowPreference::Instance = nullptr;

void WindowPreference::Awake() {
    // A later copy leaves before DontDestroyOnLoad, so only the first object is carried across
    // scene loads.
    if (Instance != nullptr && Instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void WindowPreference::OnDestroy() {
    // A removed duplicate must not clear the pointer to the object that stays.
    if (Instance == this) Instance = nullptr;
}

// At the first frame, when the window knows the display it is on.
void WindowPreference::Start() {
    if (Instance != this) return;
    engine::PreferenceStore& store = engine().prefs();
    engine::RenderSettings& settings = engine().renderSettings();
    const engine::Resolution stored{store.ReadInt(keys::kWindowWidth), store.ReadInt(keys::kWindowHeight)};
    // Only 0 x 0 counts as nothing stored. A stored 0 x 800 that is rejected still reaches the
    // log.
    const bool nothingStored = stored.width == 0 && stored.height == 0;
    const engine::Resolution fallback = DefaultWindow(settings.display);
    if (WindowFits(stored, settings.display)) {
        settings.window = stored;
    } else {
        if (!nothingStored) {
            engine().log().Warning("the stored window size " + std::to_string(stored.width) + " x " +
                                   std::to_string(stored.height) + " does not fit the display " +
                                   std::to_string(settings.display.width) + " x " +
                                   std::to_string(settings.display.height) + ": the window opens at " +
                                   std::to_string(fallback.width) + " x " + std::to_string(fallback.height));
        }
        settings.window = fallback;
    }
    settings.fullscreen = store.ReadText(keys::kWindowFullScreen) == keys::kFlagOn;
    // Replaces a rejected size in the store and fills the compared copy, so the first LateUpdate
    // finds no difference unless something changed since.
    Store();
}

// After the frame's input: F11, a dragged border or a choice in the settings have changed the wish.
void WindowPreference::LateUpdate() {
    if (Instance != this) return;
    const engine::RenderSettings& settings = engine().renderSettings();
    if (settings.window.width != storedWindow_.width || settings.window.height != storedWindow_.height ||
        settings.fullscreen != storedFullscreen_) {
        Store();
    }
}

void WindowPreference::Store() {
    engine::PreferenceStore& store = engine().prefs();
    const engine::RenderSettings& settings = engine().renderSettings();
    // Each value is written only if it differs: toggling full screen alone leaves both sizes
    // unwritten.
    if (store.ReadInt(keys::kWindowWidth) != settings.window.width)
        store.WriteInt(keys::kWindowWidth, settings.window.width);
    if (store.ReadInt(keys::kWindowHeight) != settings.window.height)
        store.WriteInt(keys::kWindowHeight, settings.window.height);
    const std::string_view flag = settings.fullscreen ? keys::kFlagOn : keys::kFlagOff;
    if (store.ReadText(keys::kWindowFullScreen) != flag) store.WriteText(keys::kWindowFullScreen, flag);
    storedWindow_ = settings.window;
    storedFullscreen_ = settings.fullscreen;
}

}  // namespace game
