/*
 * Holds a body's settings and passes them to a Bullet rigid body while the component is registered
 * with the scene's PhysicsWorld. Enabling registers it and disabling removes it. Setters store the
 * value first, so it can be set before registration; mass and kinematic changes then go through
 * the world, the other settings through applyParams. Velocities set without a live dynamic body
 * are kept in the stored fields instead.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Room for the few colliders a body carries, taken as it is made: a volume switched on in play
// (a bomber's blast) then joins without allocating.
Rigidbody::Rigidbody() { colliders_.reserve(4); }

Rigidbody::~Rigidbody() {
    if (world_) world_->forgetBody(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::of(scene()).addBody(*this); }

void Rigidbody::onDisable() {
    if (world_ && registered_) world_->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
    // The floor turns zero or negative mass into 1e-6, which keeps the division by mass_ in
    // addForce finite.
    mass_ = std::max(mass, 1e-6f);
    if (registered_) world_->bodyChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (registered_) world_->bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    gravity_ = on;
    if (registered_) applyParams();
}

void Rigidbody::setDrag(float d) {
    drag_ = std::max(0.0f, d);
    if (registered_) applyParams();
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (registered_) applyParams();
}

void Rigidbody::setConstraints(unsigned flags) {
    constraints_ = flags;
    if (registered_) applyParams();
}

// Pushes gravity, damping and axis locks together, so one changed setting resends them all. Drag d
// becomes d / (1 + d): 1 gives 0.5, 3 gives 0.75.
void Rigidbody::applyParams() {
    if (!body_) return;
    using namespace RigidbodyConstraints;
    body_->setGravity(gravity_ && !kinematic_ ? bt::v(world_->gravity()) : btVector3(0, 0, 0));
    // Bullet's damping is a fraction per second; keep it below 1 like a drag coefficient would.
    body_->setDamping(std::min(drag_ / (1.0f + drag_), 0.999f), std::min(angularDrag_ / (1.0f + angularDrag_), 0.999f));
    body_->setLinearFactor(btVector3((constraints_ & FreezePositionX) ? 0 : 1, (constraints_ & FreezePositionY) ? 0 : 1,
                                     (constraints_ & FreezePositionZ) ? 0 : 1));
    body_->setAngularFactor(btVector3((constraints_ & FreezeRotationX) ? 0 : 1, (constraints_ & FreezeRotationY) ? 0 : 1,
                                      (constraints_ & FreezeRotationZ) ? 0 : 1));
    // The factors scale impulses applied later, not spin the body already has, so that spin is
    // multiplied here to stop it on frozen axes.
    if (constraints_ & FreezeRotation) {
        btVector3 w = body_->getAngularVelocity() * body_->getAngularFactor();
        body_->setAngularVelocity(w);
    }
}

Vec3 Rigidbody::velocity() const {
    if (registered_ && body_) return bt::v(body_->getLinearVelocity());
    return storedVelocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    // The factor drops frozen axes: (3, 4, 0) with FreezePositionY set becomes (3, 0, 0).
    if (registered_ && body_ && !kinematic_) body_->setLinearVelocity(bt::v(v) * body_->getLinearFactor());
    else storedVelocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (registered_ && body_) return bt::v(body_->getAngularVelocity());
    return storedAngular_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (registered_ && body_ && !kinematic_) body_->setAngularVelocity(bt::v(w) * body_->getAngularFactor());
    else storedAngular_ = w;
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

// Returns the position to rely on: the target itself when unregistered, otherwise whatever the
// world's sweep gives.
Vec3 Rigidbody::movePosition(const Vec3& target) {
    if (!registered_) {
        transform().setPosition(target);
        return target;
    }
    return world_->sweepMove(*this, target);
}

void Rigidbody::moveRotation(const Quat& rotation) {
    transform().setRotation(rotation);
    // The transform turned without a sweep, so colliders must be synchronised again before the
    // next query.
    if (registered_) world_->invalidateSync();
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
    case ForceMode::Force: pendingForce_ += f; break;
    // Scaled by mass to share the force sum: 3 on a mass of 2 adds 6.
    case ForceMode::Acceleration: pendingForce_ += f * mass_; break;
    case ForceMode::Impulse:
        if (registered_ && body_) body_->applyCentralImpulse(bt::v(f));
        else storedVelocity_ += f / mass_;
        break;
    case ForceMode::VelocityChange:
        // Bullet applies the linear factor inside applyCentralImpulse but not in
        // setLinearVelocity, so it is multiplied in here.
        if (registered_ && body_) body_->setLinearVelocity(body_->getLinearVelocity() + bt::v(f) * body_->getLinearFactor());
        else storedVelocity_ += f;
        break;
    }
}

} // namespace eng
