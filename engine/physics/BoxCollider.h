/*
 * A box volume given by its full edge lengths: localBounds halves them around the origin, so size
 * (2, 4, 6) spans -1..1, -2..2 and -3..3 before the centre offset.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const Vec3& size = Vec3(1.0f), const Vec3& center = Vec3(0.0f));
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    Bounds localBounds() const override { return {-size_ * 0.5f, size_ * 0.5f}; }

private:
    Vec3 size_;
};

} // namespace eng
