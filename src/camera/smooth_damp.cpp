/*
 * Advances a point by one step of a damped spring; the caller keeps one velocity per followed
 * point and passes it back each step.
 */
#include "camera/smooth_damp.h"

#include <algorithm>

namespace game {

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    // Returning here leaves the velocity untouched and keeps the division by `deltaTime` below
    // from meeting zero.
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Stands in for exp(-x): a smoothTime of 0.25 and a step of 0.02 give x = 0.16 and a decay of
    // about 0.852.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Landing past the goal means the spring would overshoot: stop on it instead.
    if (glm::dot(target - current, output - target) > 0) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace game
