/*
 * Builds the Bullet sphere from a radius kept non-negative.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletConvert.h"

namespace eng {

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(std::fabs(radius)) { setCenter(center); }

void SphereCollider::setRadius(float radius) {
    radius_ = std::fabs(radius);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const Vec3& scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    float s = std::max(scale.x, std::max(scale.y, scale.z));
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}

} // namespace eng
