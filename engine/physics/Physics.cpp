/*
 * Forwards static physics calls to the world of the current scene, looked up anew on each call so
 * that a scene change needs no rewiring. Without a scene, queries report nothing, setters do
 * nothing and getters return defaults. The hit types also resolve their collider to its body,
 * object or transform when asked.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The body is read when asked, not when the ray hit, so a collider that has since changed bodies
// reports the new one.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// Narrows the stretch [lo, hi] of the segment that lies inside the box, one axis at a time; an
// empty stretch is a miss. For a box from 2 to 4 on x and a ray from 0 along +x, length 1 gives lo
// 1.999 and hi 1, a miss, while length 3 gives hi 3, a hit.
bool BoundsHit::crossedBy(const Vec3& origin, const Vec3& direction, float length) const {
    // Slabs, with a hair of slack so a ray grazing a face still counts.
    constexpr float kSlack = 1e-3f;
    float lo = 0.0f, hi = length;
    for (int k = 0; k < 3; ++k) {
        const float a = min[k] - kSlack, b = max[k] + kSlack;
        // A ray parallel to this slab never crosses its planes, and dividing by the direction
        // would blow up, so the origin alone decides.
        if (std::abs(direction[k]) < 1e-12f) {
            if (origin[k] < a || origin[k] > b) return false;
            continue;
        }
        const float inv = 1.0f / direction[k];
        float t0 = (a - origin[k]) * inv, t1 = (b - origin[k]) * inv;
        // A negative direction meets the far plane first; the swap keeps t0 as the entry.
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi + kSlack) return false;
    }
    return true;
}

PhysicsWorld* Physics::world() {
    Scene* s = Scene::current();
    return s ? &PhysicsWorld::of(*s) : nullptr;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    PhysicsWorld* w = world();
    return w && w->raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    raycastAll(origin, direction, out, maxDistance, layerMask, q);
    return out;
}

int Physics::raycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out, float maxDistance,
                        int layerMask, QueryTriggerInteraction q) {
    // Cleared before the world is looked up, so the caller never sees old hits when there is no
    // scene.
    out.clear();
    PhysicsWorld* w = world();
    return w ? w->raycastAll(origin, direction, out, maxDistance, layerMask, q) : 0;
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (PhysicsWorld* w = world()) w->overlapSphere(center, radius, out, layerMask, q);
    return out;
}

int Physics::overlapBounds(const Vec3& min, const Vec3& max, std::vector<BoundsHit>& out, int layerMask,
                           QueryTriggerInteraction q) {
    out.clear();
    PhysicsWorld* w = world();
    return w ? w->overlapBounds(min, max, out, layerMask, q) : 0;
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = world();
    // Callers get ordinary downward gravity even before a scene exists.
    return w ? w->gravity() : Vec3(0, -9.81f, 0);
}
void Physics::setGravity(const Vec3& g) {
    if (PhysicsWorld* w = world()) w->setGravity(g);
}
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = world()) w->ignoreLayerCollision(a, b, ignore);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = world();
    return w && w->layersIgnored(a, b);
}
void Physics::syncTransforms() {
    if (PhysicsWorld* w = world()) w->syncTransforms();
}
bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = world();
    // Without a world the answer is true.
    return !w || w->queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool on) {
    if (PhysicsWorld* w = world()) w->queriesHitTriggers = on;
}

} // namespace eng
