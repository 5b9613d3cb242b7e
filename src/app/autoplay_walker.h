// Walks the character to a point as a player who knows the map would: along the corners of the
// shortest path over the navigation mesh, holding the joystick toward the next corner, and on the
// last leg straight at the point itself (so that it walks into a station's or a pad's volume). When
// it makes no headway for a few seconds it takes a step aside, one side then the other, and plans
// the way again; after a few tries it gives up.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace app {

class AutoplayHands;

class AutoplayWalker {
public:
    enum class State { Idle, Walking, Arrived, NoWay, Stuck };

    AutoplayWalker(engine::Engine& engine, AutoplayHands& hands) : engine_(engine), hands_(hands) {}

    // Starts walking to `target`, stopping within `reach` of it.
    void WalkTo(const glm::vec3& target, float reach);
    void Stop();
    // One look and one push of the joystick; `now` is the game's time.
    State Step(const glm::vec3& from, double now);
    State state() const { return state_; }
    std::optional<glm::vec3> target() const { return target_; }

    // Whether there is a way over the mesh from one point to another, and how long it is.
    std::optional<float> WayLength(const glm::vec3& from, const glm::vec3& to) const;

private:
    bool Plan(const glm::vec3& from);
    // Whether the shortest way over the mesh between two points is a straight line.
    bool Straight(const glm::vec3& from, const glm::vec3& to) const;

    engine::Engine& engine_;
    AutoplayHands& hands_;
    State state_ = State::Idle;
    std::optional<glm::vec3> target_;
    float reach_ = 1;
    std::vector<glm::vec3> corners_;
    std::size_t next_ = 0;
    double lastProgressTime_ = 0;
    float bestDistance_ = 0;
    double plannedAt_ = 0;
    int replans_ = 0;
    double asideUntil_ = -1;
    float side_ = 1;
};

}  // namespace app
