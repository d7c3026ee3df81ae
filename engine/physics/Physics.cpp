#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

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

Vec3 Physics::gravity() {
    PhysicsWorld* w = world();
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
    return !w || w->queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool on) {
    if (PhysicsWorld* w = world()) w->queriesHitTriggers = on;
}

} // namespace eng
