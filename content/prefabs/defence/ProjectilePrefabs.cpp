// Projectiles: the skeletons' arrow "Sylvark/Architecture/Arrpw" (an arc), the archer tower's
// pooled homing arrow "Arrpw" and the cannon shell "Shell" with its blast area and effects.
// Each flies on a kinematic body with a small trigger sphere; all point along +z.
#include "content/prefabs/wood/WoodModels.h"

#include "game/defence/Trajectory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::defence {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

std::shared_ptr<const Mesh> arrowMesh(eng::Color fletching) {
    return merge({
        {Mesh::cylinder(0.025f, 0.8f, 5), Vec3(0), Vec3(90, 0, 0), Vec3(1), palette::plank},
        {Mesh::cone(0.06f, 0.16f, 5), Vec3(0, 0, 0.46f), Vec3(90, 0, 0), Vec3(1), palette::iron},
        {Mesh::box(Vec3(0.12f, 0.01f, 0.16f)), Vec3(0, 0, -0.34f), Vec3(0), Vec3(1), fletching},
        {Mesh::box(Vec3(0.01f, 0.12f, 0.16f)), Vec3(0, 0, -0.34f), Vec3(0), Vec3(1), fletching},
    });
}

GameObject* flyer(eng::Scene& s, const char* name, float radius) {
    GameObject* g = s.createObject(name);
    g->setLayer(kIgnoreRaysLayer);
    auto* body = g->addComponent<eng::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    g->addComponent<eng::SphereCollider>(radius)->setTrigger(true);
    return g;
}

GameObject* monsterArrow(eng::Scene& s) {
    GameObject* g = flyer(s, "Arrpw", 0.15f);
    g->addComponent<eng::MeshRenderer>(arrowMesh(eng::rgb(0x3C3A36)), eng::colors::white);
    auto* t = g->addComponent<Sylvark::Trajectory>();
    t->type = 1;
    t->speed = 10.0f;
    return g;
}

const bool registered = [] {
    eng::Resources::registerPrefab("Sylvark/Architecture/Arrpw", monsterArrow);
    return true;
}();

} // namespace

} // namespace content::defence
