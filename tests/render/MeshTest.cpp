#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    Vec3 min, max;
};

// Every face must be wound outward, or the renderer's back-face culling (and its flat shading,
// which takes the face's orientation from the winding) would show the inside of the model.
TEST(Mesh, PrimitivesAreClosedOutwardFacingSolidsOfTheExpectedSize) {
    const PrimitiveCase cases[] = {
        {"box", PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", PrimitiveType::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cone", PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", PrimitiveType::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::primitive(c.type);
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        Vec3 lo = m->boundsMin(), hi = m->boundsMax();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], c.min[k], 0.03f) << k;
            EXPECT_NEAR(hi[k], c.max[k], 0.03f) << k;
        }
        double area = 0.0;
        Vec3 areaVector(0.0f);  // sums to zero for a closed surface
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vertex& a = m->vertices[m->indices[i]];
            const Vertex& b = m->vertices[m->indices[i + 1]];
            const Vertex& d = m->vertices[m->indices[i + 2]];
            Vec3 cr = glm::cross(b.position - a.position, d.position - a.position);
            Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
            if (glm::length(cr) < 1e-7f) continue;
            EXPECT_GT(glm::dot(cr, centroid), 0.0f) << "face wound inward at " << i;
            EXPECT_GT(glm::dot(a.normal, centroid), 0.0f) << "corner normal points inward at " << i;
            area += glm::length(cr) * 0.5;
            areaVector += cr * 0.5f;
        }
        EXPECT_GT(area, 0.5);
        EXPECT_NEAR(glm::length(areaVector), 0.0f, 1e-3f) << "surface has a hole";
    }
}

TEST(Mesh, AppendPlacesAndTintsTheMergedPart) {
    Mesh tree = Mesh::cylinder(0.2f, 2.0f);
    size_t trunkVerts = tree.vertices.size();
    auto before = tree.version();
    Mat4 crown = glm::translate(Mat4(1.0f), Vec3(0, 2, 0)) * glm::scale(Mat4(1.0f), Vec3(2, 2, 2));
    tree.append(Mesh::cone(), crown, Color(0.2f, 0.6f, 0.2f, 1.0f));
    EXPECT_GT(tree.version(), before);
    ASSERT_GT(tree.vertices.size(), trunkVerts);
    EXPECT_NEAR(tree.boundsMax().y, 3.0f, 1e-4f);  // cone apex at 0.5 * 2 + 2
    EXPECT_NEAR(tree.boundsMax().z, 1.0f, 1e-4f);  // the crown's base ring, scaled twice
    EXPECT_EQ(tree.vertices.back().color, Color(0.2f, 0.6f, 0.2f, 1.0f));
    EXPECT_EQ(tree.vertices.front().color, Color(1.0f));
    for (size_t i = trunkVerts; i < tree.vertices.size(); ++i)
        EXPECT_NEAR(glm::length(tree.vertices[i].normal), 1.0f, 1e-4f);
    EXPECT_NE(Mesh(tree).id(), tree.id());  // a copy is a different GPU mesh
}

TEST(Mesh, SharedCornersAreStoredOnce) {
    // A box has 8 corners and 12 triangles; a 10-sided sphere with 6 bands has 10 * 5 + 2 corners.
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Box)->vertices.size(), 8u);
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Box)->indices.size(), 36u);
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Sphere)->vertices.size(), 52u);
    // Differently coloured parts of a merged mesh keep their own corners.
    Mesh two = Mesh::box();
    two.append(Mesh::box(), Mat4(1.0f), Color(1, 0, 0, 1));
    two.weld();
    EXPECT_EQ(two.vertices.size(), 16u);
}

} // namespace
} // namespace eng
