/*
 * Turns a radius, a full height and an axis into a Bullet capsule and a local box, and reports
 * changes to the base so that the shape is rebuilt.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/BulletConvert.h"

namespace eng {

CapsuleCollider::CapsuleCollider(float radius, float height, Axis axis, const Vec3& center)
    : radius_(std::fabs(radius)), height_(std::fabs(height)), axis_(axis) {
    setCenter(center);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::fabs(radius);
    shapeChanged();
}
void CapsuleCollider::setHeight(float height) {
    height_ = std::fabs(height);
    shapeChanged();
}
void CapsuleCollider::setDirection(Axis axis) {
    axis_ = axis;
    shapeChanged();
}

Bounds CapsuleCollider::localBounds() const {
    Vec3 half(radius_);
    half[static_cast<int>(axis_)] = std::max(radius_, height_ * 0.5f);
    return {-half, half};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const Vec3& scale) const {
    int a = static_cast<int>(axis_);
    float along = scale[a];
    // A capsule stays round, so the larger of the two cross scales sets the radius; the modulo
    // picks the axes other than a.
    float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    float r = std::max(radius_ * across, 1e-4f);
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 give 1. A height
    // below the diameter gives 0, a sphere.
    float cyl = std::max(0.0f, height_ * along - 2.0f * r);
    switch (axis_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(r, cyl);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, cyl);
    default: return std::make_unique<btCapsuleShape>(r, cyl);
    }
}

} // namespace eng
