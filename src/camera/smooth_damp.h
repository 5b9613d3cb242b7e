// Critically damped smoothing toward a moving goal: the standard spring smoother from Game
// Programming Gems 4 (a closed-form critically damped spring approximated by a rational function of
// the step). It never overshoots the goal.
#pragma once

#include <glm/glm.hpp>

namespace game {

// Moves `current` toward `target` over about `smoothTime` seconds, keeping the running `velocity`
// between calls; `deltaTime` is the step's elapsed time.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace game
