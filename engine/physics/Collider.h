#pragma once
// Base of the colliders: a volume on its object's layer that follows the object's transform,
// solid or a trigger. Enabled colliders take part in contacts and ray casts; a collider on an
// object with a Rigidbody (itself or an ancestor) is attached to that body.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace eng {

class PhysicsWorld;
class Rigidbody;

// How the navigation mesh build treats a collider's geometry.
enum class NavRole { None, Walkable, Blocking };

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    // Offset of the volume in the object's local space (scaled with the object).
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    NavRole navRole() const { return navRole_; }
    void setNavRole(NavRole role) { navRole_ = role; }

    // The body this collider moves with: a Rigidbody on its object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const { return attached_; }
    // World-space bounds of the volume as last synchronised with the transform.
    Bounds bounds() const;
    // Creation order in the physics world: the key of the deterministic contact order.
    unsigned long long id() const { return id_; }
    bool inWorld() const { return registered_; }

    // World-space triangles of the volume (boxes exactly, round shapes by their box), used by
    // the navigation mesh build.
    virtual void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    Collider() = default;
    // A Bullet shape for the given absolute world scale of the object.
    virtual std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const = 0;
    // Box of the volume in its own space (before the centre offset and the object's scale is
    // applied by the caller), for triangles and bounds.
    virtual Bounds localBounds() const = 0;
    virtual bool convex() const { return true; }
    // Call when a size changes: the shape is rebuilt.
    void shapeChanged();
    // World placement of the volume (object transform with the centre offset).
    Mat4 volumeToWorld() const;
    // Leaves the physics world at once; derived destructors whose data the shape uses call it.
    void leaveWorld();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool trigger_ = false;
    Vec3 center_{0.0f};
    NavRole navRole_ = NavRole::None;

    // Physics-world state.
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    unsigned long long id_ = 0;
    Rigidbody* attached_ = nullptr;
    bool primary_ = false;  // represented by its body's btRigidBody
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object unless primary
    Vec3 shapeScale_{1.0f};
    bool shapeStale_ = true;  // its size changed since shape_ was built
    unsigned long long syncedVersion_ = ~0ull;
    int syncedLayer_ = 0;
    const Transform* syncedParent_ = nullptr;
    int worldIndex_ = -1;
};

} // namespace eng
