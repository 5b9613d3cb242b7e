// The camera's planes and the sun's footprint of the shadowed view.
#include "platform/render/view_volume.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// glm stores columns, so each r gathers one row of the matrix. A clip-space point is inside when
// -w <= x <= w, and likewise for y and z, which makes each row sum or difference a plane whose
// normal points inward.
Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Unit normals turn dot(n, point) + w into a distance that can be compared with a radius. The
    // floor avoids dividing by zero.
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-9f);
}

// Rejects a sphere only when it lies wholly beyond one plane, so one near a corner of the view may
// be kept though unseen.
bool Frustum::Sees(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

// Distance to a plane changes linearly along the sweep, so two ends beyond the same plane put
// everything between them beyond it too. Ends beyond different planes are kept, since the middle
// may cross the view.
bool Frustum::SeesSweep(const glm::vec3& from, const glm::vec3& to, float radius) const {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, from) + p.w < -radius && glm::dot(n, to) + p.w < -radius) return false;
    }
    return true;
}

// One single plane must have all the points beyond it. `stride` is in bytes, so positions can be
// read from inside larger vertices.
bool Frustum::AllOutside(const glm::vec3* points, std::size_t count, std::size_t stride) const {
    if (count == 0) return true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(points);
    for (const glm::vec4& p : planes) {
        bool beyond = true;
        for (std::size_t i = 0; i < count && beyond; ++i) {
            const auto* point = reinterpret_cast<const glm::vec3*>(bytes + i * stride);
            beyond = glm::dot(glm::vec3(p), *point) + p.w < 0.0f;
        }
        if (beyond) return true;
    }
    return false;
}

// Finds the lowest world height of the transformed box without visiting its eight corners: each
// axis lowers the centre by its half size times the size of its y part. A box from -1 to 1 turned
// 45 degrees about z gives -0.707 - 0.707 = -1.414.
float LowestPoint(const glm::mat4& model, const glm::vec3& boxMin, const glm::vec3& boxMax) {
    const glm::vec3 centre = (boxMin + boxMax) * 0.5f;
    const glm::vec3 half = (boxMax - boxMin) * 0.5f;
    float y = model[3][1];
    for (int axis = 0; axis < 3; ++axis) {
        y += model[axis][1] * centre[axis] - std::abs(model[axis][1]) * half[axis];
    }
    return y;
}

float ShadowReach(const glm::vec3& centre, float radius, const glm::vec3& toLight, float floor) {
    // Below about six degrees the shadows run too far for a bound to help.
    if (toLight.y < 0.1f) return -1.0f;
    // The length along the ray from the sphere's top down to the floor, given a unit `toLight`: a
    // top 5 above the floor with toLight.y 0.5 reaches 10. Zero means the top is not above the
    // floor, while -1 means no bound.
    return std::max(0.0f, centre.y + radius - floor) / toLight.y;
}

std::array<glm::vec3, 8> ViewSliceCorners(const glm::mat4& cameraWorld, float fovY, float aspect,
                                          float nearPlane, float distance) {
    // `d` is depth along the camera's local +z, not the distance to a corner. With a 90 degree
    // fovY and aspect 2, depth 10 gives x of ±20 and y of ±10.
    const float tanY = std::tan(fovY * 0.5f);
    const float tanX = tanY * aspect;
    std::array<glm::vec3, 8> corners{};
    std::size_t i = 0;
    for (float d : {nearPlane, distance}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f})
                corners[i++] = glm::vec3(cameraWorld * glm::vec4(sx * tanX * d, sy * tanY * d, d, 1.0f));
        }
    }
    return corners;
}

// The conjugate undoes a rotation only for a unit quaternion, hence the normalize. The z flip
// leaves x and y, the plane across the rays, unchanged.
glm::mat4 SunView(const glm::quat& lightRotation) {
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
           glm::mat4_cast(glm::conjugate(glm::normalize(lightRotation)));
}

SunFootprint::SunFootprint(const std::array<glm::vec3, 8>& slice, const glm::mat4& sunView)
    : sunView_(sunView) {
    // The outline is the convex hull of the corners across the rays (monotone chain).
    std::vector<glm::vec2> points;
    points.reserve(slice.size());
    for (const glm::vec3& c : slice) points.emplace_back(sunView * glm::vec4(c, 1.0f));
    // The chain needs points ordered by x, with ties broken by y.
    std::sort(points.begin(), points.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const glm::vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The way back starts at the second-last point. `lower` keeps the finished lower chain from
    // being popped.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The walk ends on the point it began with, so that repeat is dropped.
    hull.resize(k > 0 ? k - 1 : 0);
    // Counter-clockwise: the inside is on the left of every edge.
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const glm::vec2 a = hull[i];
        const glm::vec2 b = hull[(i + 1) % hull.size()];
        const glm::vec2 along = b - a;
        const float length = glm::length(along);
        if (length < 1e-6f) continue;
        const glm::vec2 n(-along.y / length, along.x / length);
        // Stores the edge as a signed distance, positive inside: the edge from (0,0) to (2,0)
        // gives normal (0,1), so (1,3) measures 3.
        edges_.emplace_back(n.x, n.y, -glm::dot(n, a));
    }
}

// `sunView_` keeps lengths when built by SunView, so the sphere becomes a circle of the same
// radius. Its place along the rays is ignored.
bool SunFootprint::Reaches(const glm::vec3& centre, float radius) const {
    // A slice seen edge-on by the sun has no outline to test against: keep everything.
    if (edges_.size() < 3) return true;
    const glm::vec2 p(sunView_ * glm::vec4(centre, 1.0f));
    for (const glm::vec3& e : edges_) {
        if (e.x * p.x + e.y * p.y + e.z < -radius) return false;
    }
    return true;
}

}  // namespace engine
