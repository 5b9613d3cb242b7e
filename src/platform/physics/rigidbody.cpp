// Rigidbody: joins the physics world with its object; its velocity lives in Bullet while it is there.
#include "platform/physics/rigidbody.h"

#include "platform/engine.h"
#include "platform/physics/physics_world.h"

namespace engine {

// While the body is in a world, SetVelocity leaves velocity_ untouched, so reading the member then
// could return an old value.
glm::vec3 Rigidbody::velocity() const {
    return world_ != nullptr ? world_->VelocityOf(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (world_ != nullptr) {
        world_->SetVelocityOf(*this, v, false);
    } else {
        velocity_ = v;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return world_ != nullptr ? world_->VelocityOf(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (world_ != nullptr) {
        world_->SetVelocityOf(*this, w, true);
    } else {
        angularVelocity_ = w;
    }
}

// The same six settings are copied by the copy constructor; a new one must be added there too, or
// copies get its default.
void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", mass);
    r.Field("isKinematic", isKinematic);
    r.Field("useGravity", useGravity);
    r.Field("freezeRotation", freezeRotation);
    r.Field("drag", drag);
    r.Field("angularDrag", angularDrag);
}

// This class only reads world_; PhysicsWorld, a friend, has to set it, or this guard would not
// stop a second registration.
void Rigidbody::OnEnable() {
    if (world_ != nullptr) return;
    if (auto* world = engine().GetService<PhysicsWorld>()) world->Register(*this);
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) world_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

// Covers a body deleted while still joined; world_ is a raw pointer, so it must be null or point
// to a living world here.
Rigidbody::~Rigidbody() {
    if (world_ != nullptr) world_->Unregister(*this);
}

}  // namespace engine
