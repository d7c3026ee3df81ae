/*
 * Turns a box size and a scale into a Bullet box shape; setSize() reports a new size through
 * shapeChanged().
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"

namespace eng {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(glm::abs(size)) { setCenter(center); }

void BoxCollider::setSize(const Vec3& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

void BoxCollider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Collider::appendWorldTriangles(vertices, indices);
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const Vec3& scale) const {
    // Bullet takes half extents, and the lower bound keeps a flat axis from reaching zero.
    Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(bt::v(half));
    // Bullet keeps the margin inside the box; keep it small next to thin boxes.
    float minHalf = std::min(half.x, std::min(half.y, half.z));
    // Half extents of 0.5 give min(0.04, 0.25) = 0.04, while a thinnest half of 0.02 gives 0.01.
    shape->setMargin(std::min(0.04f, minHalf * 0.5f));
    return shape;
}

} // namespace eng
