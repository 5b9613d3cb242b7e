// What the autoplay player sees of the running game, read afresh from the scene each time it looks:
// which scenes are up, which panels are open, the texts of labels, whether a button can be touched,
// where the character and the monsters on screen stand. It holds no pointer from one look to the
// next, so a scene change never leaves it with a stale object.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

struct SeenMonster {
    std::string path;
    int kind = 0;
    bool ours = false;
    bool offered = false;  // waiting to be caught
    bool down = false;
    int hp = 0;
    int maxHP = 0;
    int level = 0;
    glm::vec3 position{0.0f};
};

class AutoplaySight {
public:
    explicit AutoplaySight(engine::Engine& engine) : engine_(engine) {}

    bool InScene(const std::string& name) const;
    // The island on screen (0 to 5), from the loaded area scene; nothing between scenes.
    std::optional<int> Island() const;

    engine::GameObject* Object(const std::string& path) const;
    bool Shown(const std::string& path) const;
    // A button that is shown and takes a touch.
    bool Usable(const std::string& path) const;
    std::string Text(const std::string& path) const;
    // The leading number of a label ("1234 CP", "3/10"); nothing when it starts with none.
    std::optional<long long> Number(const std::string& path) const;
    // "a/b" labels: the two numbers.
    std::optional<std::pair<int, int>> Fraction(const std::string& path) const;
    std::vector<std::string> ChildNames(const std::string& path) const;
    std::optional<glm::vec3> Position(const std::string& path) const;

    std::optional<glm::vec3> PlayerPosition() const;
    bool PlayerInBattle() const;
    bool PlayerHeld() const;  // stopped in front of a trainer, a boat or a monster to catch
    std::vector<SeenMonster> Monsters() const;

private:
    engine::Engine& engine_;
};

}  // namespace app
