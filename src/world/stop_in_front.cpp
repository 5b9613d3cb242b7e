// The close-up in front of a trainer or a boat.
#include "world/stop_in_front.h"

#include <cmath>

#include "battle/animal.h"
#include "camera/camera_follow.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

void StopInFront(GameManager& gm, Player& player, const engine::GameObject& facing) {
    // Upright: only the yaw changes, whatever the heights of the two.
    engine::Transform& body = player.transform();
    const glm::vec3 from = body.position();
    const glm::vec3 to = facing.transform().position();
    if (std::abs(to.x - from.x) + std::abs(to.z - from.z) > 1e-4f) body.LookAt({to.x, from.y, to.z});

    for (const engine::Ref<Animal>& member : gm.myAnimals) {
        if (member) member->gameObject().SetActive(false);
    }
    if (gm.cameraFollow) {
        gm.cameraFollow->isCatch = true;
        gm.cameraFollow->onceTimeIsCatch = true;
    }
}

}  // namespace game
