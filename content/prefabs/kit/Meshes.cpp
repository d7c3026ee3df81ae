/*
 * Bakes coloured primitives into one shared mesh and hangs such a mesh on a new child object.
 * Because the colours are baked in, one mesh can serve several objects.
 */
#include "content/prefabs/kit/Meshes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using eng::Mesh;
using eng::Vec3;

std::shared_ptr<const Mesh> merge(std::initializer_list<Part> parts) {
    auto mesh = std::make_shared<Mesh>();
    for (const Part& p : parts) {
        // Applied right to left: scale, rotate, then move, so a part's position is neither scaled
        // nor turned.
        eng::Mat4 m = glm::translate(eng::Mat4(1.0f), p.position) * glm::mat4_cast(eng::quatFromEuler(p.euler)) *
                      glm::scale(eng::Mat4(1.0f), p.scale);
        mesh->append(p.mesh, m, p.color);
    }
    return mesh;
}

eng::GameObject* meshObject(eng::Scene& s, const char* name, eng::Transform* parent, std::shared_ptr<const Mesh> mesh,
                            const Vec3& position) {
    eng::GameObject* g = s.createObject(name, parent);
    g->transform().setLocalPosition(position);
    g->addComponent<eng::MeshRenderer>(std::move(mesh), eng::colors::white);
    return g;
}

} // namespace content
