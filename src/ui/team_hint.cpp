// The team hint's check and the team button's pulse.
#include "ui/team_hint.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/transform.h"
#include "profile/database.h"
#include "profile/profile_keys.h"

namespace game {

bool TeamHint::IsWanted() {
    const Database* db = Database::Instance;
    if (db == nullptr) return false;
    for (int slot = 0; slot < Database::kTeamSize; ++slot) {
        if (db->ReturnIDAnimalInTeam(slot) != -1) return false;
    }
    for (int kind = 0; kind < Database::kKindCount; ++kind) {
        if (db->ReturnIsCatchedAnimal(kind) == keys::kFlagOn) return true;
    }
    return false;
}

void TeamHint::Update() {
    const bool wanted = IsWanted();
    if (hint && hint->activeSelf() != wanted) hint->SetActive(wanted);
    if (!buttonTeam) return;
    if (!wanted) {
        phase_ = 0;
        buttonTeam->transform().localScale = glm::vec3(1.0f);
        return;
    }
    // Unscaled, so that the pulse goes on while the game is paused behind a panel.
    phase_ = std::fmod(phase_ + engine().time().unscaledDeltaTime() * pulseSpeed, 6.2831853f);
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
