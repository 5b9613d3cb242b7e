// Entering a spawn point's catch volume starts the catch encounter.
#include "camera/trigger_catch.h"

#include <cmath>

#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "camera/camera_follow.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

void TriggerCatch::Start() {
    if (engine::GameObject* parent = gameObject().parent())
        pointSpawnAnimal = parent->GetComponent<PointSpawnAnimal>();
}

void TriggerCatch::OnTriggerEnter(engine::GameObject& other) {
    Player* player = other.GetComponent<Player>();
    GameManager* gm = GameManager::Instance;
    if (!pointSpawnAnimal) Start();  // shown and entered within one physics step
    if (player == nullptr || gm == nullptr || !pointSpawnAnimal) return;
    // The offer's monster is the first entry of the point's list; once it is gone (the offer ran
    // out in this very step) there is nothing left to catch.
    if (pointSpawnAnimal->listAnimal.empty() || !pointSpawnAnimal->listAnimal.front()) return;
    Animal* animal = pointSpawnAnimal->listAnimal.front()->GetComponent<Animal>();
    if (animal == nullptr) return;

    // 1. The player stops in front of the monster.
    player->isCatch = true;
    player->animalCatch = animal;

    // 2. It turns, upright, toward the point's first post, where the monster was placed.
    if (engine::GameObject* post = pointSpawnAnimal->gameObject().GetChild(0)) {
        engine::Transform& t = player->transform();
        const glm::vec3 from = t.position();
        const glm::vec3 to = post->transform().position();
        if (std::abs(to.x - from.x) + std::abs(to.z - from.z) > 1e-4f) t.LookAt({to.x, from.y, to.z});
    }

    // 3. The team goes out of sight.
    for (const engine::Ref<Animal>& member : gm->myAnimals) {
        if (member) member->gameObject().SetActive(false);
    }

    // 4. The camera closes up.
    if (gm->cameraFollow) {
        gm->cameraFollow->isCatch = true;
        gm->cameraFollow->onceTimeIsCatch = true;
    }

    // 5. The catch works on this point, and 6. the volume cannot fire again until the point shows it.
    gm->pointSpawnAnimalHandle = pointSpawnAnimal;
    gameObject().SetActive(false);
}

void TriggerCatch::Reflect(engine::Reflector& r) {
    r.Field("pointSpawnAnimal", pointSpawnAnimal);
}

}  // namespace game
