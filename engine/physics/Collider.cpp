/*
 * Ties a volume to its component's life: enabling registers it with the scene's physics world,
 * disabling takes it out, and destruction first flushes its exit callbacks, then drops the last
 * links. Setters store the value and tell the world only while registered, since addCollider reads
 * the current values anyway.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace eng {

Collider::~Collider() {
    if (world_) world_->forgetCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (registered_) world_->colliderChanged(*this);
}

void Collider::setCenter(const Vec3& c) {
    if (center_ == c) return;
    center_ = c;
    if (registered_) world_->colliderChanged(*this);
}

void Collider::shapeChanged() {
    // The flag must be set even outside the world: buildShape would otherwise reuse the old shape
    // on the next enable, because the scale alone looks unchanged.
    shapeStale_ = true;
    if (registered_) world_->colliderChanged(*this);
}

void Collider::leaveWorld() {
    if (world_) world_->forgetCollider(*this);
}

void Collider::onEnable() { PhysicsWorld::of(scene()).addCollider(*this); }

void Collider::onDisable() {
    if (world_ && registered_) world_->removeCollider(*this);
}

void Collider::onDestroy() {
    if (world_) world_->flushExitsOf(*this);
}

// The offset is applied before the object's matrix, so it turns and scales with the object: centre
// (0, 1, 0) at scale 2 lies 2 units up.
Mat4 Collider::volumeToWorld() const {
    return transform().localToWorld() * glm::translate(Mat4(1.0f), center_);
}

// Transforms the eight corners and takes their extremes, so a rotated box grows: a unit cube
// turned 45 degrees about y is about 1.41 wide in x and z.
Bounds Collider::bounds() const {
    Bounds local = localBounds();
    Mat4 m = volumeToWorld();
    Bounds out{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
        Vec3 c((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
               (i & 4) ? local.max.z : local.min.z);
        Vec3 w = Vec3(m * Vec4(c, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Bounds local = localBounds();
    Mat4 m = volumeToWorld();
    // The caller's list may already hold other colliders' vertices, so the indices are shifted by
    // its current length.
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        Vec3 c((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
               (i & 4) ? local.max.z : local.min.z);
        vertices.push_back(Vec3(m * Vec4(c, 1.0f)));
    }
    // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; faces wound counter-clockwise seen from outside.
    static const int kTris[36] = {0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5,   // -x, +x
                                  0, 1, 5, 0, 5, 4,  2, 6, 7, 2, 7, 3,   // -y, +y
                                  0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6};  // -z, +z
    for (int k : kTris) indices.push_back(base + k);
}

} // namespace eng
