// The game controller's part in the wild monsters: the kind templates, the creation of a wild
// monster for a spawn point, and the grow-in and shrink-out of monsters.
#include <algorithm>

#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "world/game_manager.h"

namespace game {

engine::GameObject* GameManager::ReturnAnimalGOByID(int idAnimal) const {
    // With duplicates the last template of a kind wins.
    engine::GameObject* found = nullptr;
    for (const engine::ObjectRef& candidate : listAnimal) {
        if (!candidate) continue;
        const Animal* animal = candidate->GetComponent<Animal>();
        if (animal != nullptr && animal->idAnimal == idAnimal) found = candidate.get();
    }
    return found;
}

Animal* GameManager::PlaceWildAnimal(int idAnimal, glm::vec3 position, PointSpawnAnimal& pointSpawnAnimal) {
    engine::GameObject* original = ReturnAnimalGOByID(idAnimal);
    if (original == nullptr) return nullptr;
    // Wild monsters face the same way whatever their post's own turn, and start 2 units behind it.
    engine::GameObject& instance =
        engine().Instantiate(*original, position, engine::EulerToQuat({0.0f, 180.0f, 0.0f}));
    instance.transform().Translate(-instance.transform().forward() * 2.0f);
    Animal* animal = instance.GetComponent<Animal>();
    animal->idTeam = 1;
    pointSpawnAnimal.listAnimal.emplace_back(&instance);
    animal->pointSpawnAnimal = &pointSpawnAnimal;
    return animal;
}

void GameManager::CreateAnimalEnemy(int idAnimal, glm::vec3 position, PointSpawnAnimal& pointSpawnAnimal) {
    Animal* animal = PlaceWildAnimal(idAnimal, position, pointSpawnAnimal);
    if (animal == nullptr) return;
    animal->level = engine().random().Range(pointSpawnAnimal.minLevel, pointSpawnAnimal.maxLevel + 1);
    StartRoutine(AnimationSpawn(&animal->gameObject()));
}

engine::Routine GameManager::AnimationSpawn(engine::ObjectRef handle) {
    if (!handle) co_return;
    const glm::vec3 goal = handle->transform().localScale;
    handle->transform().localScale = goal / 5.0f;
    constexpr float kDuration = 1.25f;
    float clock = 0;
    // Each step starts from the present scale, so the growth slows down toward the end.
    while (clock <= kDuration && handle) {
        glm::vec3& scale = handle->transform().localScale;
        scale = scale + (goal - scale) * std::min(clock / kDuration, 1.0f);
        clock += engine().time().fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
}

engine::Routine GameManager::AnimationDestroy(engine::ObjectRef handle) {
    constexpr float kDuration = 1.25f;
    float clock = 0;
    while (clock <= kDuration && handle) {
        glm::vec3& scale = handle->transform().localScale;
        scale = scale - scale * std::min(clock / kDuration, 1.0f);
        clock += engine().time().fixedDeltaTime();
        co_await engine::NextFixedStep{};
    }
    if (handle) engine().Destroy(*handle);
}

}  // namespace game
