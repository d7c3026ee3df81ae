/*
 * Assembles the two watchtowers and the rubble they leave from coloured primitive shapes. The
 * shape functions merge their parts once, into function-local statics, so towers of the same kind
 * share one mesh and archers share one animator controller. buildWatchtower puts the collider, the
 * navigation hole and the gameplay components on the root, then hangs the shooter and the launch
 * point under it as separate children, because the shooter turns while the base stands still.
 * Positions are local, with the ground at y = 0. buildRuin is a separate object that starts
 * inactive; the caller decides where both go and when the ruin shows.
 */
#include "content/prefabs/defence/TowerModels.h"

#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"

#include "game/building/ArchitectureManager.h"
#include "game/defence/BartizanDestroy.h"
#include "game/defence/Tower.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::defence {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;
namespace pl = content::palette;

// Shorthand for a Part at scale 1. The position is the middle of the shape, so a post of height 4
// standing on the ground is placed at y = 2; angles are in degrees.
Part box(Vec3 size, Vec3 at, eng::Color c, Vec3 euler = Vec3(0)) { return {Mesh::box(size), at, euler, Vec3(1), c}; }
Part cyl(float r, float h, Vec3 at, eng::Color c, Vec3 euler = Vec3(0), int seg = 8) {
    return {Mesh::cylinder(r, h, seg), at, euler, Vec3(1), c};
}

std::shared_ptr<const Mesh> archerBase() {
    // Built on the first call and kept for the life of the program, so later archer towers only
    // copy a pointer. The stilts run from 0 to 4 and the platform, 0.25 thick around y = 4, has
    // its top at 4.125; the archer's height in buildWatchtower depends on that number.
    static const auto m = merge({
        cyl(0.16f, 4.0f, Vec3(-0.8f, 2.0f, -0.8f), pl::plankDark), cyl(0.16f, 4.0f, Vec3(0.8f, 2.0f, -0.8f), pl::plankDark),
        cyl(0.16f, 4.0f, Vec3(-0.8f, 2.0f, 0.8f), pl::plankDark), cyl(0.16f, 4.0f, Vec3(0.8f, 2.0f, 0.8f), pl::plankDark),
        box(Vec3(1.9f, 0.1f, 0.1f), Vec3(0, 1.6f, -0.8f), pl::plank, Vec3(0, 0, 35)),
        box(Vec3(1.9f, 0.1f, 0.1f), Vec3(0, 1.6f, 0.8f), pl::plank, Vec3(0, 0, -35)),
        box(Vec3(2.4f, 0.25f, 2.4f), Vec3(0, 4.0f, 0), pl::plank),
        box(Vec3(2.4f, 0.5f, 0.12f), Vec3(0, 4.35f, -1.15f), pl::plank), box(Vec3(2.4f, 0.5f, 0.12f), Vec3(0, 4.35f, 1.15f), pl::plank),
        box(Vec3(0.12f, 0.5f, 2.4f), Vec3(-1.15f, 4.35f, 0), pl::plank), box(Vec3(0.12f, 0.5f, 2.4f), Vec3(1.15f, 4.35f, 0), pl::plank),
        cyl(0.07f, 1.8f, Vec3(-1.1f, 5.0f, -1.1f), pl::plankDark), cyl(0.07f, 1.8f, Vec3(1.1f, 5.0f, -1.1f), pl::plankDark),
        cyl(0.07f, 1.8f, Vec3(-1.1f, 5.0f, 1.1f), pl::plankDark), cyl(0.07f, 1.8f, Vec3(1.1f, 5.0f, 1.1f), pl::plankDark),
        {Mesh::cone(1.9f, 1.2f, 4), Vec3(0, 6.4f, 0), Vec3(0, 45, 0), Vec3(1), pl::roof},
    });
    return m;
}

// The archer: a green-hooded bowman facing +z.
std::shared_ptr<const Mesh> archerFigure() {
    // Modelled with the feet at y = 0 (a body 0.7 tall centred at 0.35), so the figure can be set
    // straight onto the platform by its origin.
    static const auto m = merge({
        cyl(0.22f, 0.7f, Vec3(0, 0.35f, 0), eng::rgb(0x3F6F35)),
        {Mesh::sphere(0.18f, 8, 5), Vec3(0, 0.85f, 0), Vec3(0), Vec3(1), eng::rgb(0xF0C8A0)},
        {Mesh::cone(0.22f, 0.35f, 8), Vec3(0, 1.05f, -0.02f), Vec3(0), Vec3(1), eng::rgb(0x2F5A28)},
        box(Vec3(0.06f, 0.9f, 0.05f), Vec3(0.1f, 0.6f, 0.35f), pl::bark),
        box(Vec3(0.4f, 0.08f, 0.08f), Vec3(0.05f, 0.6f, 0.2f), eng::rgb(0xF0C8A0)),
    });
    return m;
}

std::shared_ptr<const Mesh> cannonBase() {
    // The drum ends at 3.4 and the cap on it spans 3.4 to 3.8. The four battlements start at 3.8,
    // and the gun's mount is placed at that same height.
    static const auto m = merge({
        cyl(1.3f, 3.4f, Vec3(0, 1.7f, 0), pl::stone, Vec3(0), 10),
        cyl(1.5f, 0.4f, Vec3(0, 3.6f, 0), pl::stoneDark, Vec3(0), 10),
        box(Vec3(0.5f, 0.4f, 0.3f), Vec3(0, 4.0f, 1.35f), pl::stoneDark), box(Vec3(0.5f, 0.4f, 0.3f), Vec3(0, 4.0f, -1.35f), pl::stoneDark),
        box(Vec3(0.3f, 0.4f, 0.5f), Vec3(1.35f, 4.0f, 0), pl::stoneDark), box(Vec3(0.3f, 0.4f, 0.5f), Vec3(-1.35f, 4.0f, 0), pl::stoneDark),
        box(Vec3(0.6f, 1.0f, 0.08f), Vec3(0, 1.0f, 1.28f), pl::plankDark),
    });
    return m;
}

// The cannon on its wooden mount; the barrel points along -z and up a little.
std::shared_ptr<const Mesh> cannonGun() {
    // The wheels are cylinders laid on their side by 90 degrees around z. The barrel's -80 around
    // x swings its upright axis to about (0, 0.17, -0.98), which is forward along -z and 10
    // degrees up. The muzzle ring repeats the angle and sits about 0.7 further along that axis, so
    // barrel and ring must be changed together.
    static const auto m = merge({
        box(Vec3(0.9f, 0.35f, 1.0f), Vec3(0, 0.18f, 0), pl::plankDark),
        cyl(0.18f, 0.1f, Vec3(-0.5f, 0.2f, 0.25f), pl::bark, Vec3(0, 0, 90)), cyl(0.18f, 0.1f, Vec3(0.5f, 0.2f, 0.25f), pl::bark, Vec3(0, 0, 90)),
        cyl(0.18f, 0.1f, Vec3(-0.5f, 0.2f, -0.25f), pl::bark, Vec3(0, 0, 90)), cyl(0.18f, 0.1f, Vec3(0.5f, 0.2f, -0.25f), pl::bark, Vec3(0, 0, 90)),
        cyl(0.24f, 1.5f, Vec3(0, 0.55f, -0.35f), pl::iron, Vec3(-80, 0, 0)),
        cyl(0.29f, 0.18f, Vec3(0, 0.68f, -1.05f), pl::iron * 0.8f, Vec3(-80, 0, 0)),
        {Mesh::sphere(0.3f, 8, 5), Vec3(0, 0.5f, 0.35f), Vec3(0), Vec3(1), pl::iron * 0.9f},
    });
    return m;
}

eng::ControllerPtr archerController() {
    // One controller, made on first use and shared by the archers' animators; a change to its
    // states reaches each of them.
    static const eng::ControllerPtr ctl = [] {
        auto idle = std::make_shared<eng::AnimationClip>("idle", 1.6f, true);
        idle->pulse("", eng::PoseProperty::Position, Vec3(0, 0.04f, 0));
        // The figure leans back 0.12 over the first 0.6 s, snaps 0.06 forward within the next 0.1
        // s, and settles by 1.0. The first and last keys are equal, so repeating the clip shows no
        // jump.
        auto draw = std::make_shared<eng::AnimationClip>("draw", 1.0f, true);
        // The tower turns the figure itself, so the draw only leans it back and lets go.
        draw->channel("", eng::PoseProperty::Position,
                      {{0.0f, Vec3(0)}, {0.6f, Vec3(0, 0.03f, -0.12f)}, {0.7f, Vec3(0, 0, 0.06f)}, {1.0f, Vec3(0)}});
        auto c = std::make_shared<eng::AnimatorController>("archer");
        c->addBool("Idle", true).addBool("Attack");
        c->addState("Idle", idle);
        c->addState("Attack", draw);
        c->setDefaultState("Idle");
        // Attack wins when both flags are set, because the way back to Idle also asks for Attack
        // to be false. Without that second condition both transitions would hold at once. With
        // both flags false neither holds, and the current state stays.
        c->addAnyStateTransition("Attack", {eng::AnimatorCondition::isTrue("Attack")});
        c->addAnyStateTransition("Idle", {eng::AnimatorCondition::isTrue("Idle"), eng::AnimatorCondition::isFalse("Attack")});
        return c;
    }();
    return ctl;
}

} // namespace

GameObject* buildWatchtower(eng::Scene& s, eng::Transform* parent, int kind) {
    // Only 1 means cannon; any other kind builds an archer tower. Tower's Type is reduced to 0 or
    // 1 in the same way, while ArchitectureManager receives the kind as it was passed.
    const bool cannon = kind == 1;
    GameObject* g = s.createObject(cannon ? "CannonTower" : "ArcherTower", parent);
    if (!cannon) g->setTag("ArrowTower");
    g->addComponent<eng::MeshRenderer>(cannon ? cannonBase() : archerBase(), eng::colors::white);
    // Width, height and depth of the solid box. Its centre is lifted by half the height, so the
    // archer's box covers y = 0 to 4.5 instead of sinking halfway into the ground.
    const Vec3 footprint = cannon ? Vec3(2.6f, 4.0f, 2.6f) : Vec3(2.0f, 4.5f, 2.0f);
    g->addComponent<eng::BoxCollider>(footprint, Vec3(0, footprint.y * 0.5f, 0));
    // A building like the others: it turns see-through while the hero is behind it.
    g->addComponent<Sylvark::ArchitectureManager>()->Type = kind;
    // Skeletons walk round a standing tower. Carved holes are not widened by the walkers'
    // radius, so the hole is the model and a skeleton's girth; the drum's a little less, so
    // one standing at its edge is still within striking distance (2) of its middle.
    auto* hole = cannon ? g->addComponent<eng::NavMeshObstacle>(eng::NavMeshObstacle::Shape::Cylinder, Vec3(2.9f, footprint.y, 2.9f),
                                                              Vec3(0, footprint.y * 0.5f, 0))
                        : g->addComponent<eng::NavMeshObstacle>(eng::NavMeshObstacle::Shape::Box, Vec3(2.3f, footprint.y, 2.3f),
                                                              Vec3(0, footprint.y * 0.5f, 0));
    hole->setCarving(true);
    auto* tower = g->addComponent<Sylvark::Tower>();
    tower->Type = cannon ? 1 : 0;

    // The shooter stands on the top surface of its base: 3.8 is the top of the cannon's cap (3.6 +
    // 0.2), and 4.12 is just under the platform's top at 4.125. Change these along with the base
    // meshes.
    GameObject* shooter = meshObject(s, "gongshou", &g->transform(), cannon ? cannonGun() : archerFigure(),
                                     Vec3(0, cannon ? 3.8f : 4.12f, 0));
    if (!cannon) shooter->addComponent<eng::Animator>(archerController());
    tower->gongshou = &shooter->transform();
    // A child of the tower rather than of the shooter, and on the tower's vertical axis, so shots
    // start from the same point whichever way the shooter is turned.
    GameObject* launch = s.createObject("LaunchPoint", &g->transform());
    launch->transform().setLocalPosition(cannon ? Vec3(0, 4.6f, 0) : Vec3(0, 4.8f, 0));
    tower->LaunchPoint = &launch->transform();
    return g;
}

GameObject* buildRuin(eng::Scene& s, eng::Transform* parent, int kind) {
    const bool cannon = kind == 1;
    // Both rubble meshes are made on the first call, whichever kind is asked for, and are then
    // shared by later ruins.
    static const auto woodRubble = merge({
        cyl(0.16f, 1.6f, Vec3(-0.6f, 0.2f, 0.2f), pl::plankDark, Vec3(0, 20, 80)), cyl(0.16f, 1.2f, Vec3(0.5f, 0.5f, -0.4f), pl::plankDark, Vec3(30, 0, 60)),
        box(Vec3(1.6f, 0.2f, 1.1f), Vec3(0.1f, 0.1f, 0.3f), pl::plank, Vec3(0, 25, 8)), cyl(0.16f, 1.4f, Vec3(0.7f, 0.7f, 0.7f), pl::plankDark),
    });
    static const auto stoneRubble = merge({
        cyl(1.3f, 0.9f, Vec3(0, 0.45f, 0), pl::stone, Vec3(0), 10), box(Vec3(0.6f, 0.5f, 0.5f), Vec3(1.2f, 0.25f, 0.6f), pl::stoneDark, Vec3(0, 30, 0)),
        box(Vec3(0.5f, 0.4f, 0.6f), Vec3(-1.1f, 0.2f, -0.7f), pl::stoneDark, Vec3(0, -20, 10)),
    });
    GameObject* g = meshObject(s, "BartizanDestroy", parent, cannon ? stoneRubble : woodRubble);
    g->addComponent<Sylvark::BartizanDestroy>();
    g->setActive(false);
    return g;
}

} // namespace content::defence
