/*
 * A sphere collider whose radius stays unscaled until createShape applies the scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const Vec3& center = Vec3(0.0f));
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    // Unscaled and without the centre: radius 0.5 spans -0.5 to 0.5.
    Bounds localBounds() const override { return {Vec3(-radius_), Vec3(radius_)}; }

private:
    float radius_;
};

} // namespace eng
