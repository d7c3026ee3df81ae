#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A capsule along a local axis; height is the full length including both caps.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis axis = Axis::Y,
                             const Vec3& center = Vec3(0.0f));
    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis direction() const { return axis_; }
    void setRadius(float radius);
    void setHeight(float height);
    void setDirection(Axis axis);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    Bounds localBounds() const override;

private:
    float radius_;
    float height_;
    Axis axis_;
};

} // namespace eng
