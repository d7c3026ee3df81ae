#pragma once
// A body that moves its object: dynamic (gravity, forces, collisions push it) or kinematic
// (moved only by the game). Its shape is the first solid box, sphere or capsule collider on the
// same object; the other colliders of the object and of its children move with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class btRigidBody;
class btCollisionShape;

namespace eng {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

namespace RigidbodyConstraints {
inline constexpr unsigned None = 0;
inline constexpr unsigned FreezePositionX = 1u << 1;
inline constexpr unsigned FreezePositionY = 1u << 2;
inline constexpr unsigned FreezePositionZ = 1u << 3;
inline constexpr unsigned FreezeRotationX = 1u << 4;
inline constexpr unsigned FreezeRotationY = 1u << 5;
inline constexpr unsigned FreezeRotationZ = 1u << 6;
inline constexpr unsigned FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr unsigned FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr unsigned FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return gravity_; }
    void setUseGravity(bool on);
    float drag() const { return drag_; }
    void setDrag(float linearDamping);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float angularDamping);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned flags);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& w);
    Vec3 position() const;
    Quat rotation() const;

    // Moves the body towards `target` at once, stopping at solid colliders in the way and
    // sliding along them; it never passes through one however far it is moved. Returns the
    // position reached.
    Vec3 movePosition(const Vec3& target);
    void moveRotation(const Quat& rotation);
    // Force and Acceleration act over the next physics step; Impulse and VelocityChange at once.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    // The collider that gives the body its shape, if any.
    Collider* shapeCollider() const { return primary_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    void applyParams();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool gravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = 0;
    Vec3 pendingForce_{0.0f};      // applied at the next step
    Vec3 storedVelocity_{0.0f};    // kept while not in a world
    Vec3 storedAngular_{0.0f};

    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    Collider* primary_ = nullptr;
    unsigned long long writtenVersion_ = ~0ull;  // transform version after our own write-back
    unsigned long long id_ = 0;
    int worldIndex_ = -1;
    std::vector<Collider*> colliders_;  // colliders attached to it, any order
};

} // namespace eng
