// What of the scene can show: the camera's view as six planes, and the sun's footprint of the part of
// the view that gets shadows. Both keep the renderer from drawing, or shadowing with, what cannot be
// seen; both are conservative: they leave out only what surely shows nothing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The six planes of a view-projection, pointing inwards.
struct Frustum {
    std::array<glm::vec4, 6> planes{};

    explicit Frustum(const glm::mat4& viewProjection);
    bool Sees(const glm::vec3& centre, float radius) const;
    // Whether a ball of `radius` moved in a straight line from `from` to `to` may pass through the view.
    bool SeesSweep(const glm::vec3& from, const glm::vec3& to, float radius) const;
    // True when all `count` points lie beyond one plane: nothing drawn between them shows.
    bool AllOutside(const glm::vec3* points, std::size_t count, std::size_t stride) const;
};

// The lowest height in the world of a box of the mesh's own space (`boxMin` to `boxMax`) placed by
// `model`.
float LowestPoint(const glm::mat4& model, const glm::vec3& boxMin, const glm::vec3& boxMax);

// How far along the sun's rays (`toLight` points at the sun) a caster's shadow can fall before it is
// below `floor`, the lowest point of anything seen that takes shadows: the shadow of a ball of
// `radius` at `centre` ends there. Negative when the sun is too low for the shadow to end.
float ShadowReach(const glm::vec3& centre, float radius, const glm::vec3& toLight, float floor);

// The eight corners of the camera's view from `nearPlane` to `distance` in front of it, in the world.
std::array<glm::vec3, 8> ViewSliceCorners(const glm::mat4& cameraWorld, float fovY, float aspect,
                                          float nearPlane, float distance);

// The world to the sun's view: x and y across its rays, z along them (as the shadow map sees it).
glm::mat4 SunView(const glm::quat& lightRotation);

// Where, across the sun's rays, the slice of the view that gets shadows lies: the outline of its
// corners as the sun sees them. A shadow falls along the rays, so a caster whose round bounds lie
// wholly outside this outline throws its shadow past everything seen, whatever is below it.
class SunFootprint {
public:
    SunFootprint(const std::array<glm::vec3, 8>& slice, const glm::mat4& sunView);
    bool Reaches(const glm::vec3& centre, float radius) const;

private:
    glm::mat4 sunView_;
    std::vector<glm::vec3> edges_;  // (nx, ny, d): inside where nx * x + ny * y + d >= 0
};

}  // namespace engine
