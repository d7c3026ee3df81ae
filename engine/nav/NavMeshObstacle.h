#pragma once
// A box or an upright cylinder that, while enabled with carving on, cuts a hole in the
// navigation mesh so agents path around it. It follows its object; the hole is re-cut when
// the object has moved more than carveMoveThreshold.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavMesh;

class NavMeshObstacle : public Component {
public:
    enum class Shape { Box, Cylinder };
    NavMeshObstacle() = default;
    explicit NavMeshObstacle(Shape shape, const Vec3& size = Vec3(1.0f), const Vec3& center = Vec3(0.0f))
        : shape_(shape), size_(size), center_(center) {}
    ~NavMeshObstacle() override;

    Shape shape() const { return shape_; }
    void setShape(Shape s) { shape_ = s; changed_ = true; }
    // Box: full size. Cylinder: x is the diameter, y the height.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) { size_ = glm::abs(s); changed_ = true; }
    float radius() const { return size_.x * 0.5f; }
    void setRadius(float r) { size_.x = size_.z = std::fabs(r) * 2.0f; changed_ = true; }
    float height() const { return size_.y; }
    void setHeight(float h) { size_.y = std::fabs(h); changed_ = true; }
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c) { center_ = c; changed_ = true; }
    bool carving() const { return carving_; }
    void setCarving(bool on) { carving_ = on; }
    float carveMoveThreshold = 0.1f;

    // True while its hole is cut into the mesh.
    bool isCarved() const { return ref_ != 0; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavMesh;
    Shape shape_ = Shape::Box;
    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
    bool carving_ = false;
    bool changed_ = false;

    NavMesh* nav_ = nullptr;
    bool registered_ = false;
    unsigned int ref_ = 0;       // tile-cache obstacle
    Vec3 carvedAt_{0.0f};
    float carvedYaw_ = 0.0f;
};

} // namespace eng
