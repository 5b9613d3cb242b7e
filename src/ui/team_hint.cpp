// The team hint's check and the team button's pulse.
#include "ui/team_hint.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/transform.h"
#include "profile/database.h"
#include "profile/profile_keys.h"

namespace game {

bool TeamHint::IsWanted() {
    const Database* db = Database::Instance;
    if (db == nullptr) return false;
    // One filled slot settles the answer, so the team is checked before the longer pass over the
    // catch flags; -1 marks an empty slot.
    for (int slot = 0; slot < Database::kTeamSize; ++slot) {
        if (db->ReturnIDAnimalInTeam(slot) != -1) return false;
    }
    for (int kind = 0; kind < Database::kKindCount; ++kind) {
        if (db->ReturnIsCatchedAnimal(kind) == keys::kFlagOn) return true;
    }
    return false;
}

bool TeamHint::WantedNow() {
    const engine::PreferenceStore& prefs = engine().prefs();
    const std::optional<std::uint64_t> revision = prefs.Revision();
    // The remembered answer stands only while the store, its revision and the database instance
    // are all the ones it was read from. A store that gives no revision is read again on each
    // call.
    if (revision && wantedRevision_ == revision && wantedStore_ == &prefs &&
        wantedDatabase_ == Database::Instance) {
        return wanted_;
    }
    wanted_ = IsWanted();
    wantedStore_ = &prefs;
    wantedDatabase_ = Database::Instance;
    wantedRevision_ = revision;
    return wanted_;
}

void TeamHint::Update() {
    const bool wanted = WantedNow();
    if (hint && hint->activeSelf() != wanted) hint->SetActive(wanted);
    if (!buttonTeam) return;
    if (!wanted) {
        // Starting again from phase 0 makes the next pulse grow from the resting size instead of
        // jumping in halfway.
        phase_ = 0;
        buttonTeam->transform().localScale = glm::vec3(1.0f);
        return;
    }
    // Unscaled, so that the pulse goes on while the game is paused behind a panel.
    phase_ = std::fmod(phase_ + engine().time().unscaledDeltaTime() * pulseSpeed, 6.2831853f);
    // The cosine keeps the scale between 1 and 1 + pulseSize: with 0.12, phase 0 gives 1.0, a
    // quarter turn 1.06 and a half turn 1.12.
    const float grow = 1.0f + pulseSize * 0.5f * (1.0f - std::cos(phase_));
    buttonTeam->transform().localScale = glm::vec3(grow, grow, 1.0f);
}

void TeamHint::Reflect(engine::Reflector& r) {
    r.Field("buttonTeam", buttonTeam);
    r.Field("hint", hint);
    r.Field("pulseSpeed", pulseSpeed);
    r.Field("pulseSize", pulseSize);
}

}  // namespace game
