// The monsters active in one engine (see animal_registry.h).
#include "battle/animal_registry.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "battle/animal.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace game {

// The first call for an engine creates the registry and stores it there as a service; later calls
// find that same one.
AnimalRegistry& AnimalRegistry::Of(engine::Engine& e) {
    if (AnimalRegistry* registry = e.GetService<AnimalRegistry>()) return *registry;
    return e.SetService(std::make_shared<AnimalRegistry>());
}

void AnimalRegistry::Add(Animal& animal) {
    if (std::find(animals_.begin(), animals_.end(), &animal) != animals_.end()) return;
    const std::uint64_t serial = animal.gameObject().serial();
    // This finds the first monster with a larger serial, so with 3, 7 and 9 listed, serial 8 goes
    // in before 9.
    const auto at =
        std::upper_bound(animals_.begin(), animals_.end(), serial,
                         [](std::uint64_t s, const Animal* a) { return s < a->gameObject().serial(); });
    animals_.insert(at, &animal);
}

void AnimalRegistry::Remove(const Animal& animal) {
    // A monster that is not listed leaves the list unchanged.
    animals_.erase(std::remove(animals_.begin(), animals_.end(), &animal), animals_.end());
}

}  // namespace game
