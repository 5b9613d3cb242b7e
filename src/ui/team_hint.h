// The new player's way into the team: while the field team is empty and at least one kind is
// caught, the HUD's team button pulses and a one-line hint beside it says to open it. The hint goes
// (and the button stands still) as soon as the team has a member.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace game {

class TeamHint final : public engine::BehaviourOf<TeamHint> {
public:
    static constexpr const char* kTypeName = "TeamHint";

    engine::ObjectRef buttonTeam;  // the HUD's team button, which pulses
    engine::ObjectRef hint;        // the one-line hint
    float pulseSpeed = 5;          // radians of the pulse per second
    float pulseSize = 0.12f;       // the largest growth of the button, as a fraction of its size

    // Whether the player has a caught kind and no team member: the hint's condition.
    static bool IsWanted();

    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    // The hint's condition as last read, with the store's revision then: the check reads every
    // kind's catch flag, every frame, and the flags only change when the store does.
    bool WantedNow();
    const void* wantedStore_ = nullptr;
    const void* wantedDatabase_ = nullptr;
    std::optional<std::uint64_t> wantedRevision_;
    bool wanted_ = false;
    float phase_ = 0;
};

}  // namespace game
