/*
 * Holds a triangle mesh and lends it to Bullet. setMesh checks and stores the arrays, and the
 * first createShape call after it copies them and builds the search tree. Further shapes share
 * that tree and add only their own scale. The shared data lives as long as the collider or a shape
 * still refers to it.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace eng {

// Each member points into the ones above it, so the order matters: destruction runs backwards and
// drops the tree before the arrays it reads.
struct MeshCollider::MeshData {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices) {
    setMesh(std::move(vertices), std::move(indices));
}

// The world must let go of the shape here, while the mesh members still exist; the base destructor
// runs after they are gone.
MeshCollider::~MeshCollider() { leaveWorld(); }

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    // Drops an incomplete last triangle: 8 indices leave 6 usable.
    size_t usable = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < usable; ++i)
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            Log::error("MeshCollider: triangle index {} out of range ({} vertices); mesh ignored", indices[i],
                       vertices.size());
            // One bad index empties the whole mesh; createShape then returns an empty shape and
            // the bounds shrink to the origin.
            vertices.clear();
            usable = 0;
            break;
        }
    indices.resize(usable);
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    localMin_ = Vec3(0.0f);
    localMax_ = Vec3(0.0f);
    if (!vertices_.empty()) {
        localMin_ = localMax_ = vertices_[0];
        for (const Vec3& v : vertices_) {
            localMin_ = glm::min(localMin_, v);
            localMax_ = glm::max(localMax_, v);
        }
    }
    // Shapes already built keep the old data alive through their own reference.
    data_.reset();
    shapeChanged();
}

void MeshCollider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    Mat4 m = volumeToWorld();
    int base = static_cast<int>(vertices.size());
    for (const Vec3& v : vertices_) vertices.push_back(Vec3(m * Vec4(v, 1.0f)));
    for (int i : indices_) indices.push_back(base + i);
}

namespace {
// Keeps the mesh data alive for as long as the scaled shape that points into it.
class OwningScaledMesh : public btScaledBvhTriangleMeshShape {
public:
    OwningScaledMesh(std::shared_ptr<void> keep, btBvhTriangleMeshShape* child, const btVector3& scale)
        : btScaledBvhTriangleMeshShape(child, scale), keep_(std::move(keep)) {}

private:
    std::shared_ptr<void> keep_;
};
} // namespace

// Must be given the absolute scale. The tree is built unscaled, so a change of scale costs only a
// new wrapper.
std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vec3& scale) const {
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    if (!data_) {
        auto d = std::make_shared<MeshData>();
        // Bullet keeps raw pointers, so it gets copies that a later setMesh cannot move or free.
        d->vertices = vertices_;
        d->indices = indices_;
        // The vertices are read in place as btScalar values with a stride of sizeof(Vec3), which
        // needs btScalar to be the float type Vec3 uses.
        d->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(d->indices.size() / 3), d->indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(d->vertices.size()), reinterpret_cast<btScalar*>(d->vertices.data()),
            static_cast<int>(sizeof(Vec3)));
        d->bvh = std::make_unique<btBvhTriangleMeshShape>(d->array.get(), true);
        data_ = std::move(d);
    }
    return std::make_unique<OwningScaledMesh>(data_, data_->bvh.get(), bt::v(scale));
}

MeshCollider* MeshCollider::addGroundPlane(GameObject& object, float sizeX, float sizeZ) {
    float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    std::vector<Vec3> v = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    // This winding makes both normals point to +y; the reverse order would face the ground down.
    std::vector<int> i = {0, 3, 2, 0, 2, 1};
    return object.addComponent<MeshCollider>(std::move(v), std::move(i));
}

} // namespace eng
