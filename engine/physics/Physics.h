#pragma once
// Physics queries and the data contact callbacks receive.
#include "engine/core/Math.h"

#include <limits>
#include <span>
#include <vector>

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class Scene;
class PhysicsWorld;

// Whether a query hits trigger volumes; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

inline constexpr int kAllLayers = -1;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
};

// A collider near a place, with the world box its volume fills now.
struct BoundsHit {
    Collider* collider = nullptr;
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    // Whether the segment from `origin` along the unit `direction` for `length` touches the box.
    bool crossedBy(const Vec3& origin, const Vec3& direction, float length) const;
};

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // from the other collider towards this one
    float separation = 0.0f;
};

// What onCollisionEnter/Stay/Exit receive. Pointers are valid during the callback.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Collider* thisCollider = nullptr;  // ours
    Rigidbody* rigidbody = nullptr;    // the other's body, if any
    GameObject* gameObject = nullptr;  // the other's object
    Transform* transform = nullptr;
    Vec3 relativeVelocity{0.0f};       // the other's velocity minus ours
    std::span<const ContactPoint> contacts;  // empty on exit
};

// Static front to the physics world of Scene::current() (none: nothing is hit).
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider on the ray once, nearest first.
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity, int layerMask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Same, into a caller's buffer (no allocation once it has grown); returns the count.
    static int raycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                          float maxDistance = kInfinity, int layerMask = kAllLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Enabled colliders whose volume overlaps the sphere, in creation order.
    static std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Enabled colliders a ray or a contact inside the box [min, max] could meet, each with the
    // world box of its volume, in creation order. Broadphase only: cheap, and it may include
    // colliders just outside. Any collider a ray within the box hits is among them, and the
    // hit lies in its box, so a fan of rays can skip the rays that cross none of the boxes.
    static int overlapBounds(const Vec3& min, const Vec3& max, std::vector<BoundsHit>& out, int layerMask = kAllLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);
    // Contacts between two layers are ignored (both ways) while set.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    // Brings every collider up to its object's transform now (queries do this once per frame).
    static void syncTransforms();
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);

    static PhysicsWorld* world();  // of Scene::current(), created on demand
};

} // namespace eng
