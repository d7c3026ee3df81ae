#pragma once
// Low-poly models from primitives: merged meshes (one draw call each) and the objects that
// draw them.
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

#include <initializer_list>
#include <memory>

namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace content {

struct Part {
    eng::Mesh mesh;
    eng::Vec3 position{0.0f};
    eng::Vec3 euler{0.0f};
    eng::Vec3 scale{1.0f};
    eng::Color color{1.0f};
};

// One mesh from several primitives (one draw call).
std::shared_ptr<const eng::Mesh> merge(std::initializer_list<Part> parts);
// A child object drawing `mesh` (material white, so the vertex colours show).
eng::GameObject* meshObject(eng::Scene& s, const char* name, eng::Transform* parent,
                            std::shared_ptr<const eng::Mesh> mesh, const eng::Vec3& position = eng::Vec3(0.0f));

} // namespace content
