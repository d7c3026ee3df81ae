#pragma once
// Procedural low-poly meshes, flat shaded. Primitives are shared and built once; game models are
// combinations, either by parenting objects with their own renderers or by merging primitives
// into one mesh (one draw instead of many, per-vertex colour kept).
//
// Sizes follow the usual editor primitives: box 1 x 1 x 1, sphere diameter 1, cylinder and
// capsule diameter 1 and height 2, cone base diameter 1 and height 1, plane 10 x 10 facing up
// (y = 0); all centred on the origin.
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

enum class PrimitiveType { Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad };

// Faces are shaded flat from the triangle itself, so corners shared by several faces are
// stored once; `normal` is the average of the faces that meet there (for tools and physics).
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color{1.0f};
};

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, wound clockwise seen from outside

    static std::shared_ptr<const Mesh> primitive(PrimitiveType type);

    static Mesh box(const Vec3& size = Vec3(1.0f));
    static Mesh sphere(float radius = 0.5f, int segments = 10, int rings = 6);
    static Mesh cylinder(float radius = 0.5f, float height = 2.0f, int segments = 10);
    static Mesh cone(float radius = 0.5f, float height = 1.0f, int segments = 10);
    static Mesh capsule(float radius = 0.5f, float height = 2.0f, int segments = 10, int capRings = 2);
    static Mesh plane(float size = 10.0f);
    static Mesh quad(float size = 1.0f);  // facing -z (towards a camera looking along +z)

    // Appends `other` placed by `transform` and tinted by `tint` (multiplied with its vertex colours).
    void append(const Mesh& other, const Mat4& transform = Mat4(1.0f), const Color& tint = Color(1.0f));

    // Bounding sphere around the origin of the mesh (radius of the farthest vertex).
    float boundingRadius() const;
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // Merges vertices with the same position and colour (fewer vertices to transform).
    void weld();

    // Identity for the GPU cache; `changed()` after editing the arrays of a mesh already drawn.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    void changed();

private:
    void addFlatTriangle(const Vec3& a, Vec3 b, Vec3 c, const Vec3& inside);
    void addFlatQuad(const Vec3& a, Vec3 b, const Vec3& c, Vec3 d, const Vec3& inside);
    std::uint64_t id_;
    std::uint64_t version_ = 0;
    mutable float radius_ = -1.0f;
};

} // namespace eng
