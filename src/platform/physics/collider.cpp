// Colliders joining and leaving the physics world with their objects, and their geometry in world
// space (used by the navigation mesh builder).
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

// ---------------------------------------------------------------- Collider

void Collider::SetEnabled(bool on) {
    // Setting the state it already has does nothing. Enabling a collider on an inactive object
    // only stores the flag, and OnEnable joins the world later.
    if (enabled_ == on) return;
    enabled_ = on;
    if (on && isActiveAndEnabled()) {
        Join();
    } else if (!on) {
        Leave();
    }
}

// A Rigidbody that is disabled or on an inactive object counts as none, so the result can change
// without any component being added or removed.
Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    return body != nullptr && body->isActiveAndEnabled() ? body : nullptr;
}

// Register sets world_, which makes a second Join harmless. Without a PhysicsWorld service the
// collider stays out and world_ stays null.
void Collider::Join() {
    if (world_ != nullptr || !enabled_) return;
    if (auto* world = engine().GetService<PhysicsWorld>()) world->Register(*this);
}

// Unregister clears world_, so the calls from OnDisable, OnDestroy and the destructor can follow
// one another and only the first one acts. A world that is destroyed first also nulls world_, so
// no call reaches it afterwards.
void Collider::Leave() {
    if (world_ != nullptr) world_->Unregister(*this);
}

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger);
    r.Field("center", center);
    r.Field("enabled", enabled_);
}

void Collider::OnEnable() {
    Join();
}
void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroy() {
    Leave();
}
// The derived part is already gone here, so nothing under Leave may call shape() or dimensions()
// on this collider. Unregister drops its pointer and leaves the rebuild to a later sync.
Collider::~Collider() {
    Leave();
}

// ---------------------------------------------------------------- shapes

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size);
}

std::array<glm::vec3, 8> BoxCollider::WorldCorners() const {
    std::array<glm::vec3, 8> corners{};
    const glm::vec3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 with size (2, 4, 6) gives center
        // + (1, -2, 3).
        const glm::vec3 local = center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                   (i & 4) ? half.z : -half.z);
        corners[static_cast<std::size_t>(i)] = transform().TransformPoint(local);
    }
    return corners;
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
}

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
    r.Field("height", height);
    r.Field("direction", direction);
}

void HeightfieldCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("resolutionX", resolutionX);
    r.Field("resolutionZ", resolutionZ);
    r.Field("size", size);
}

// Two samples per axis keep the divisions by resolution - 1 from dividing by zero. The product is
// taken in size_t so that it can't overflow int, and surplus heights are ignored.
bool HeightfieldCollider::valid() const {
    return resolutionX >= 2 && resolutionZ >= 2 &&
           heights.size() >= static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ);
}

// Needs a valid() grid, because clamping can't help when there are no samples. The result leaves
// out center.y.
float HeightfieldCollider::SampleAt(int x, int z) const {
    x = std::clamp(x, 0, resolutionX - 1);
    z = std::clamp(z, 0, resolutionZ - 1);
    return heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolutionX) +
                   static_cast<std::size_t>(x)] *
           size.y;
}

std::optional<float> HeightfieldCollider::HeightAt(const glm::vec3& worldPoint) const {
    if (!valid()) return std::nullopt;
    // Subtracting center puts the grid's first sample at local (0, 0) in x and z.
    const glm::vec3 local = transform().InverseTransformPoint(worldPoint) - center;
    const float cellX = size.x / static_cast<float>(resolutionX - 1);
    const float cellZ = size.z / static_cast<float>(resolutionZ - 1);
    const float gx = local.x / cellX;
    const float gz = local.z / cellZ;
    if (gx < 0 || gz < 0 || gx > static_cast<float>(resolutionX - 1) ||
        gz > static_cast<float>(resolutionZ - 1)) {
        return std::nullopt;
    }
    // A point on the far border belongs to the last cell: with resolutionX = 5, gx = 4 gives x = 3
    // and fx = 1, so x + 1 stays on the grid.
    const int x = std::min(static_cast<int>(gx), resolutionX - 2);
    const int z = std::min(static_cast<int>(gz), resolutionZ - 2);
    const float fx = gx - static_cast<float>(x);
    const float fz = gz - static_cast<float>(z);
    // The height comes from the plane of one triangle, not a blend of four corners. With h00 = 0,
    // h10 = 1, h01 = 2, h11 = 5 and fx = fz = 0.75, the far triangle gives 5 - 0.75 - 1 = 3.25.
    const float h00 = SampleAt(x, z);
    const float h10 = SampleAt(x + 1, z);
    const float h01 = SampleAt(x, z + 1);
    const float h11 = SampleAt(x + 1, z + 1);
    // The cell's diagonal runs from (x + 1, z) to (x, z + 1).
    const float h = fx + fz <= 1.0f ? h00 + (h10 - h00) * fx + (h01 - h00) * fz
                                    : h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
    return transform().TransformPoint(center + glm::vec3(local.x, h, local.z)).y;
}

void HeightfieldCollider::AppendWorldTriangles(std::vector<glm::vec3>& vertices,
                                               std::vector<int>& triangles) const {
    if (!valid()) return;
    // Taken before appending, since the vectors may already hold other colliders' geometry.
    const int base = static_cast<int>(vertices.size());
    const float cellX = size.x / static_cast<float>(resolutionX - 1);
    const float cellZ = size.z / static_cast<float>(resolutionZ - 1);
    const glm::mat4 world = transform().WorldMatrix();
    for (int z = 0; z < resolutionZ; ++z) {
        for (int x = 0; x < resolutionX; ++x) {
            const glm::vec3 local = center + glm::vec3(static_cast<float>(x) * cellX, SampleAt(x, z),
                                                       static_cast<float>(z) * cellZ);
            vertices.emplace_back(world * glm::vec4(local, 1.0f));
        }
    }
    auto at = [&](int x, int z) { return base + z * resolutionX + x; };
    for (int z = 0; z + 1 < resolutionZ; ++z) {
        for (int x = 0; x + 1 < resolutionX; ++x) {
            // Both triangles wind the same way, facing +y for positive sizes and scales. In a 3 ×
            // 3 grid with base 0 the first cell gives 0, 3, 1 and 1, 3, 4.
            triangles.insert(triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            triangles.insert(triangles.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    }
}

void MeshCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("triangles", triangles);
}

void MeshCollider::AppendWorldTriangles(std::vector<glm::vec3>& worldVertices,
                                        std::vector<int>& worldTriangles) const {
    const int base = static_cast<int>(worldVertices.size());
    const glm::mat4 world = transform().WorldMatrix();
    // Unused vertices are appended too, so that index a stays at base + a.
    for (const glm::vec3& v : vertices) worldVertices.emplace_back(world * glm::vec4(center + v, 1.0f));
    const int n = static_cast<int>(vertices.size());
    // An incomplete last triple is ignored: seven indices make two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i];
        const int b = triangles[i + 1];
        const int c = triangles[i + 2];
        // PhysicsWorld skips the same triangles when it builds the mesh shape, so both see the
        // same surface.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        worldTriangles.insert(worldTriangles.end(), {base + a, base + b, base + c});
    }
}

}  // namespace engine
