// Healing the whole team: at a checkpoint, or as the reward of a rewarded ad.
#include "ads/reward_ad_request.h"
#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "profile/profile_keys.h"
#include "world/game_manager.h"
#include "world/player.h"
#include "world/sound_manager.h"

namespace game {

namespace {

// The reward selector of a rewarded ad that heals the team.
constexpr int kRewardFullHP = 2;
// A revived member never lands closer to the player than this along x or z.
constexpr float kMinOffset = 1.5f;

// An offset pushed out of (-1.5, 1.5) to the nearer edge; 0 goes to +1.5.
float AwayFromPlayer(float offset) {
    if (offset >= 0 && offset <= kMinOffset) offset = kMinOffset;
    if (offset >= -kMinOffset && offset <= 0) offset = -kMinOffset;
    return offset;
}

}  // namespace

void GameManager::FullHP() {
    for (const auto& handle : myAnimals) {
        Animal* member = handle.get();
        if (member == nullptr) continue;
        engine::GameObject& body = member->gameObject();
        // 1. A fallen member stands up again beside the player.
        if (member->isDeath) {
            body.SetActive(true);
            member->isDeath = false;
            if (engine::GameObject* readOut = body.Find("Canvas")) readOut->SetActive(true);
            member->status = Animal::Status::Idle;
            const float rx = AwayFromPlayer(engine().random().Range(-3.5f, 3.5f));
            const float rz = AwayFromPlayer(engine().random().Range(-4.0f, 4.0f));
            const glm::vec3 at = player->transform().position();
            body.transform().SetPosition({at.x + rx, body.transform().position().y, at.z + rz});
        }
        // 2. Everyone is healed to full, with the effect.
        CreateHealingEffect(*member);
    }
}

void GameManager::WatchAdToFullHP() {
    engine().prefs().WriteInt(keys::kVideoAdRewarded, kRewardFullHP);
    // The ad manager pays out through FullHP.
    ShowRewardAdNormal();
    SoundManager::ClickRight();
}

}  // namespace game
