// Projectiles: the skeletons' arrow "Sylvark/Architecture/Arrpw" (an arc), the archer tower's
// pooled homing arrow "Arrpw" and the cannon shell "Shell" with its blast area and effects.
// Each flies on a kinematic body with a small trigger sphere; all point along +z.
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"
#include "content/Content.h"

#include "game/defence/ArcherArrow.h"
#include "game/defence/ShellAttack.h"
#include "game/defence/Tower.h"
#include "game/defence/Trajectory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content::defence {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

// An arrow along +z, `size` times the 0.9 m of a plain one.
std::shared_ptr<const Mesh> arrowMesh(eng::Color fletching, float size) {
    const Vec3 k(size);
    return merge({
        {Mesh::cylinder(0.03f, 0.8f, 5), Vec3(0), Vec3(90, 0, 0), k, palette::plank},
        {Mesh::cone(0.07f, 0.18f, 5), Vec3(0, 0, 0.47f) * size, Vec3(90, 0, 0), k, palette::iron},
        {Mesh::box(Vec3(0.16f, 0.01f, 0.2f)), Vec3(0, 0, -0.32f) * size, Vec3(0), k, fletching},
        {Mesh::box(Vec3(0.01f, 0.16f, 0.2f)), Vec3(0, 0, -0.32f) * size, Vec3(0), k, fletching},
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
    static const auto mesh = arrowMesh(eng::rgb(0x3C3A36), 1.0f);
    g->addComponent<eng::MeshRenderer>(mesh, eng::colors::white);
    auto* t = g->addComponent<Sylvark::Trajectory>();
    t->type = 1;
    t->speed = 10.0f;
    return g;
}

GameObject* towerArrow(eng::Scene& s) {
    GameObject* g = flyer(s, "Arrpw", 0.2f);
    static const auto mesh = arrowMesh(eng::rgb(0x4FA3E0), 1.5f);
    g->addComponent<eng::MeshRenderer>(mesh, eng::colors::white);
    g->addComponent<Sylvark::ArcherArrow>();
    return g;
}

GameObject* effect(eng::Scene& s, const char* name, eng::Transform* parent, eng::Color from, eng::Color to, int count, float speed) {
    GameObject* g = s.createObject(name, parent);
    auto* ps = g->addComponent<eng::ParticleSystem>();
    ps->playOnAwake = true;
    ps->burstCount = count;
    ps->startColor = from;
    ps->endColor = to;
    ps->startSpeed = speed;
    ps->startSize = 0.3f;
    ps->startLifetime = 0.6f;
    ps->spreadAngle = 85.0f;
    g->setActive(false);
    return g;
}

// The cannon ball; on the ground it hides and opens a blast area of radius 1.6 with a flash of
// fire and a cloud of dust.
GameObject* shell(eng::Scene& s) {
    GameObject* g = flyer(s, "Shell", 0.25f);
    static const auto ball = merge({{Mesh::sphere(0.3f, 10, 6), Vec3(0), Vec3(0), Vec3(1), eng::rgb(0x2A2626)},
                                    {Mesh::sphere(0.1f, 6, 4), Vec3(0.12f, 0.14f, -0.1f), Vec3(0), Vec3(1), eng::rgb(0x77706A)}});
    auto* rend = g->addComponent<eng::MeshRenderer>(ball, eng::colors::white);
    auto* t = g->addComponent<Sylvark::Trajectory>();
    t->type = 2;
    t->speed = 9.0f;
    t->ShellRend = rend;
    GameObject* blast = s.createObject("ShellAttack", &g->transform());
    blast->addComponent<eng::SphereCollider>(1.6f)->setTrigger(true);
    blast->addComponent<Sylvark::ShellAttack>();
    blast->setActive(false);
    t->ShellAttack = blast;
    t->ShellEffect = effect(s, "ShellEffect", &g->transform(), eng::rgb(0xFFD04A), eng::rgb(0xC23B2C, 0.0f), 24, 4.0f);
    t->ShellEffect_1 = effect(s, "ShellEffect_1", &g->transform(), eng::rgb(0xB4905C, 0.8f), eng::rgb(0x8C7B66, 0.0f), 18, 1.6f);
    return g;
}

} // namespace

void registerProjectiles(eng::ResourceRegistry& resources) {
    resources.registerPrefab("Sylvark/Architecture/Arrpw", monsterArrow);
    resources.registerPrefab(Sylvark::ArcherArrow::kPoolKey, towerArrow);
    resources.registerPrefab(Sylvark::Tower::kShellPath, shell);
}

} // namespace content::defence

void content::registerDefence(eng::ResourceRegistry& resources) { defence::registerProjectiles(resources); }
