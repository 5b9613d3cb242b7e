// The monsters active in one engine's scenes, in creation order: the candidates of every enemy
// choice. Each engine keeps its own, like the battle record, so that two games in one process (the
// tests, the benchmarks) never see each other's monsters. A monster joins when it is shown and
// leaves when it is hidden or destroyed, so a choice costs as much as there are monsters and not as
// much as there are objects.
#pragma once

#include <vector>

namespace engine {
class Engine;
}

namespace game {

class Animal;

class AnimalRegistry {
public:
    // The registry of this game, kept by its engine (made on first use).
    static AnimalRegistry& Of(engine::Engine& e);

    // Lists `animal` at its place in creation order (object serials grow with creation); a monster
    // already listed stays where it is.
    void Add(Animal& animal);
    void Remove(const Animal& animal);

    const std::vector<Animal*>& animals() const { return animals_; }

private:
    std::vector<Animal*> animals_;
};

}  // namespace game
