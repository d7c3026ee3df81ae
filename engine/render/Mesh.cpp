/*
 * Builds primitives face by face and merges meshes into one indexed triangle list. The factories
 * send corners through addFlatQuad or addFlatTriangle, which append unshared vertices with a face
 * normal, then finish with weld(), which joins equal corners and rewrites the indices. The face
 * helpers do not call changed() themselves; the closing weld() does. Each mesh carries an id and a
 * version, so code that caches by them can tell a different mesh from an edited one, and changed()
 * must follow direct edits to the arrays or the cached radius goes stale.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace eng {
namespace {
// Atomic, so meshes constructed on different threads still get distinct ids. Counting starts at 1,
// which leaves 0 unassigned.
std::atomic<std::uint64_t> g_nextMeshId{1};
constexpr float kPi = 3.14159265358979f;
} // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}
// A copy is a separate mesh to anything keyed by id, so it takes a new one. Version and radius
// start from their defaults, and the radius is measured again on demand.
Mesh::Mesh(const Mesh& o) : vertices(o.vertices), indices(o.indices), id_(g_nextMeshId++) {}
// The target keeps its own id because it is still the same object; only its contents differ, which
// the version bump in changed() announces.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        vertices = o.vertices;
        indices = o.indices;
        changed();
    }
    return *this;
}

// Positions and colours must match exactly, with no tolerance, so generators have to compute a
// shared corner from the same inputs. Corners of different colours stay apart even at one
// position. A box goes from 24 vertices to 8 while keeping its 36 indices. Indices must be within
// the vertex array on entry, as they are looked up in remap.
void Mesh::weld() {
    struct Key {
        Vec3 p;
        Color c;
        bool operator==(const Key& o) const { return p == o.p && c == o.c; }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            // Negative zero equals zero in Key's comparison but may hash differently, so both are
            // hashed as plain zero. Without this, corners such as -0 and 0 on an axis could miss
            // each other.
            auto h = [](float f) { return std::hash<float>{}(f == 0.0f ? 0.0f : f); };
            return h(k.p.x) * 73856093u ^ h(k.p.y) * 19349663u ^ h(k.p.z) * 83492791u ^ h(k.c.x + 2 * k.c.y + 4 * k.c.z + 8 * k.c.w);
        }
    };
    std::unordered_map<Key, std::uint32_t, Hash> seen;
    std::vector<Vertex> out;
    std::vector<std::uint32_t> remap(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Key k{vertices[i].position, vertices[i].color};
        auto [it, fresh] = seen.emplace(k, static_cast<std::uint32_t>(out.size()));
        if (fresh) {
            out.push_back(vertices[i]);
        } else {
            // Normals are summed per stored corner, not weighted by area. A cylinder rim corner
            // collects two side quads and two cap triangles, so the cap counts as much as both
            // sides together.
            out[it->second].normal += vertices[i].normal;
        }
        remap[i] = it->second;
    }
    for (Vertex& v : out) v.normal = normalizeSafe(v.normal);
    for (auto& i : indices) i = remap[i];
    vertices = std::move(out);
    changed();
}

// A negative radius marks the cached value as unknown; boundingRadius() measures again on its next
// call.
void Mesh::changed() {
    ++version_;
    radius_ = -1.0f;
}

// Faces are oriented away from `inside` (every primitive is convex around its centre), so the
// listing order of the corners does not matter. The stored order is the one whose
// right-handed cross product points out: clockwise on screen when seen from outside through
// our left-handed projection.
void Mesh::addFlatTriangle(const Vec3& a, Vec3 b, Vec3 c, const Vec3& inside) {
    Vec3 n = normalizeSafe(glm::cross(b - a, c - a));
    if (n == Vec3(0)) return;  // degenerate (a cone apex, a pole)
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n});
    vertices.push_back({b, n});
    vertices.push_back({c, n});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void Mesh::addFlatQuad(const Vec3& a, Vec3 b, const Vec3& c, Vec3 d, const Vec3& inside) {
    // The normal comes from a, b, c unless those have no area. At the upper pole of a sphere b and
    // c coincide, so the first cross product is zero and a, c, d supply the normal instead.
    Vec3 n = normalizeSafe(glm::cross(b - a, c - a));
    if (n == Vec3(0)) n = normalizeSafe(glm::cross(c - a, d - a));
    if (n == Vec3(0)) {
        addFlatTriangle(a, c, d, inside);  // a pole quad collapses to a triangle
        return;
    }
    if (glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0.0f) {
        // Exchanging the two corners opposite each other reverses the walk to a, d, c, b and keeps
        // the outline intact. Exchanging neighbours would make the quad cross itself.
        std::swap(b, d);
        n = -n;
    }
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n});
    vertices.push_back({b, n});
    vertices.push_back({c, n});
    vertices.push_back({d, n});
    // Both triangles share the diagonal from a to c, so the four corners should lie in one plane
    // for the single normal to fit.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Mesh Mesh::box(const Vec3& size) {
    Mesh m;
    Vec3 h = size * 0.5f;
    // Takes signs of -1 or 1 and scales them to the half extents, so a size of 2 on x puts corners
    // at -1 and 1.
    auto v = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
    m.addFlatQuad(v(1, -1, -1), v(1, 1, -1), v(1, 1, 1), v(1, -1, 1), Vec3(0));      // +x
    m.addFlatQuad(v(-1, -1, 1), v(-1, 1, 1), v(-1, 1, -1), v(-1, -1, -1), Vec3(0));  // -x
    m.addFlatQuad(v(-1, 1, -1), v(-1, 1, 1), v(1, 1, 1), v(1, 1, -1), Vec3(0));      // +y
    m.addFlatQuad(v(-1, -1, 1), v(-1, -1, -1), v(1, -1, -1), v(1, -1, 1), Vec3(0));  // -y
    m.addFlatQuad(v(1, -1, 1), v(1, 1, 1), v(-1, 1, 1), v(-1, -1, 1), Vec3(0));      // +z
    m.addFlatQuad(v(-1, -1, -1), v(-1, 1, -1), v(1, 1, -1), v(1, -1, -1), Vec3(0));  // -z
    m.weld();
    return m;
}

namespace {
Vec3 ring(float radius, float angle, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }
} // namespace

Mesh Mesh::cylinder(float radius, float height, int segments) {
    Mesh m;
    segments = std::max(3, segments);
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // The modulo brings the last segment back to angle 0 rather than a full turn. With 10
        // segments, i = 9 gives a1 = 0, identical to the first a0; the sine of a rounded full turn
        // is not exactly 0, and the seam would fail to weld.
        float a1 = 2 * kPi * static_cast<float>((i + 1) % segments) / static_cast<float>(segments);
        Vec3 b0 = ring(radius, a0, y0), b1 = ring(radius, a1, y0), t0 = ring(radius, a0, y1), t1 = ring(radius, a1, y1);
        m.addFlatQuad(b0, t0, t1, b1, Vec3(0));
        // Caps are fans around a centre point. With 10 segments the 100 corners emitted weld to
        // 22: two rings of 10 and two centres.
        m.addFlatTriangle(Vec3(0, y1, 0), t1, t0, Vec3(0));
        m.addFlatTriangle(Vec3(0, y0, 0), b0, b1, Vec3(0));
    }
    m.weld();
    return m;
}

Mesh Mesh::cone(float radius, float height, int segments) {
    Mesh m;
    segments = std::max(3, segments);
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>((i + 1) % segments) / static_cast<float>(segments);
        Vec3 b0 = ring(radius, a0, y0), b1 = ring(radius, a1, y0);
        // The origin lies on the axis halfway between base and apex, inside the cone, so it serves
        // as the inside point for both the slanted side and the base.
        m.addFlatTriangle(b0, Vec3(0, y1, 0), b1, Vec3(0));
        m.addFlatTriangle(Vec3(0, y0, 0), b0, b1, Vec3(0));
    }
    m.weld();
    return m;
}

namespace {
// Exactly 0 at the poles, so the pole's corners weld into one.
float ringRadius(float radius, float lat) { return std::fabs(lat) >= kPi / 2 - 1e-6f ? 0.0f : radius * std::cos(lat); }
// Latitude band rings from `lat0` to `lat1` (radians from the equator), centred at `cy`.
void sphereBand(float radius, float cy, float lat0, float lat1, int segments,
                const std::function<void(const Vec3&, const Vec3&, const Vec3&, const Vec3&)>& quad) {
    // Lower ring first, then upper, in perimeter order. Neighbouring bands must pass the same
    // latitude value for their common ring, or the two rings differ in the last bits and do not
    // weld.
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>((i + 1) % segments) / static_cast<float>(segments);
        Vec3 p00 = ring(ringRadius(radius, lat0), a0, cy + radius * std::sin(lat0));
        Vec3 p01 = ring(ringRadius(radius, lat0), a1, cy + radius * std::sin(lat0));
        Vec3 p10 = ring(ringRadius(radius, lat1), a0, cy + radius * std::sin(lat1));
        Vec3 p11 = ring(ringRadius(radius, lat1), a1, cy + radius * std::sin(lat1));
        quad(p00, p10, p11, p01);
    }
}
} // namespace

Mesh Mesh::sphere(float radius, int segments, int rings) {
    Mesh m;
    segments = std::max(3, segments);
    // A single band would run from pole to pole, where both rings have radius 0, leaving no
    // surface; two bands give at least an equator.
    rings = std::max(2, rings);
    auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) { m.addFlatQuad(a, b, c, d, Vec3(0)); };
    for (int r = 0; r < rings; ++r) {
        // Six rings make bands of 30 degrees, the first from -90 to -60. One band's lat1 is the
        // next one's lat0, computed by the same expression.
        float lat0 = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        float lat1 = -kPi / 2 + kPi * static_cast<float>(r + 1) / static_cast<float>(rings);
        sphereBand(radius, 0.0f, lat0, lat1, segments, quad);
    }
    m.weld();
    return m;
}

Mesh Mesh::capsule(float radius, float height, int segments, int capRings) {
    Mesh m;
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. When the height is
    // no more than the diameter this is 0, the side wall is skipped and the caps form a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    auto quad = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) { m.addFlatQuad(a, b, c, d, Vec3(0)); };
    for (int r = 0; r < capRings; ++r) {
        float lat0 = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(capRings);
        float lat1 = -kPi / 2 + (kPi / 2) * static_cast<float>(r + 1) / static_cast<float>(capRings);
        sphereBand(radius, -half, lat0, lat1, segments, quad);
        // The upper cap mirrors the lower one by negating and swapping the latitudes: with two cap
        // rings, -90 to -45 becomes 45 to 90. The origin is still inside the whole capsule, so it
        // can orient both off-centre caps.
        sphereBand(radius, half, -lat1, -lat0, segments, quad);
    }
    for (int i = 0; i < segments && half > 0.0f; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * kPi * static_cast<float>((i + 1) % segments) / static_cast<float>(segments);
        m.addFlatQuad(ring(radius, a0, -half), ring(radius, a0, half), ring(radius, a1, half), ring(radius, a1, -half),
                      Vec3(0));
    }
    m.weld();
    return m;
}

Mesh Mesh::plane(float size) {
    Mesh m;
    float h = size * 0.5f;
    // A flat sheet has no inside, so a point below it is passed to make the face point up.
    m.addFlatQuad(Vec3(-h, 0, -h), Vec3(-h, 0, h), Vec3(h, 0, h), Vec3(h, 0, -h), Vec3(0, -1, 0));
    m.weld();
    return m;
}

Mesh Mesh::quad(float size) {
    Mesh m;
    float h = size * 0.5f;
    // The inside point sits at +z, which turns the face towards -z.
    m.addFlatQuad(Vec3(-h, -h, 0), Vec3(-h, h, 0), Vec3(h, h, 0), Vec3(h, -h, 0), Vec3(0, 0, 1));
    m.weld();
    return m;
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
    // Built on the first call and shared afterwards, so callers asking for one type get the same
    // mesh and id. Entries must stay in the order of PrimitiveType, whose value is the index.
    static const std::array<std::shared_ptr<const Mesh>, 7> cache = {
        std::make_shared<const Mesh>(box()),      std::make_shared<const Mesh>(sphere()),
        std::make_shared<const Mesh>(cylinder()), std::make_shared<const Mesh>(cone()),
        std::make_shared<const Mesh>(capsule()),  std::make_shared<const Mesh>(plane()),
        std::make_shared<const Mesh>(quad()),
    };
    return cache[static_cast<size_t>(type)];
}

void Mesh::append(const Mesh& other, const Mat4& transform, const Color& tint) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // turns (1, 1, 0) into (0.5, 1, 0) before normalizing. Reducing to 3x3 drops the translation,
    // which must not affect directions.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const Vertex& v : other.vertices) {
        Vertex out;
        out.position = Vec3(transform * Vec4(v.position, 1.0f));
        out.normal = normalizeSafe(normalMatrix * v.normal);
        out.color = v.color * tint;
        vertices.push_back(out);
    }
    // Appended indices are shifted past the existing vertices: with 8 already present, index 3
    // becomes 11. Touching parts are not joined unless weld() is called afterwards.
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
    changed();
}

// Compares squared lengths and takes one root at the end, then keeps the result until changed().
// An empty mesh gives 0.
float Mesh::boundingRadius() const {
    if (radius_ < 0.0f) {
        float r2 = 0.0f;
        for (const Vertex& v : vertices) r2 = std::max(r2, glm::dot(v.position, v.position));
        radius_ = std::sqrt(r2);
    }
    return radius_;
}

// Scans the vertices on each call, unlike the radius. An empty mesh reports the origin for both
// bounds.
Vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return Vec3(0);
    Vec3 lo = vertices[0].position;
    for (const Vertex& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

Vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return Vec3(0);
    Vec3 hi = vertices[0].position;
    for (const Vertex& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

} // namespace eng
