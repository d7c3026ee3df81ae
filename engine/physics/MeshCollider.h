#pragma once
// A static triangle mesh (ground, terrain). On a moving body it still follows its object, but
// it is never the shape of a dynamic body.
#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices);
    ~MeshCollider() override;
    // Local-space vertices and triangle indices (three per triangle).
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;

    // A flat rectangle in the local x-z plane centred on the origin, facing +y.
    static MeshCollider* addGroundPlane(GameObject& object, float sizeX, float sizeZ);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const override;
    Bounds localBounds() const override { return {localMin_, localMax_}; }
    bool convex() const override { return false; }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    Vec3 localMin_{0.0f}, localMax_{0.0f};
    struct MeshData;
    mutable std::shared_ptr<MeshData> data_;  // Bullet's view of the arrays, shared by shapes
};

} // namespace eng
