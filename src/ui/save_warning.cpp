/*
 * Polls the preference store on each update and mirrors its save status in a banner and its text.
 */
#include "ui/save_warning.h"

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/text.h"

namespace game {

void SaveWarning::Update() {
    if (!engine().hasPrefs()) return;
    engine::PreferenceStore& store = engine().prefs();
    // Asked before the status is read, so the banner follows the state after this attempt.
    store.RetryUnsaved();
    const engine::PreferenceStore::SaveStatus status = store.Saving();
    if (label && status.failing) {
        label->text = status.diskFull ? "Progress cannot be saved: the disk is full"
                                      : "Progress cannot be saved: the profile cannot be written";
    }
    // Switched only on a change, after the text is set.
    if (banner && banner->activeSelf() != status.failing) banner->SetActive(status.failing);
}

void SaveWarning::Reflect(engine::Reflector& r) {
    r.Field("banner", banner);
    r.Field("label", label);
}

}  // namespace game
