// The hospital's health pickup ("Sylvark/Prop/HospitalHp") and the rise of the home area's
// enclosing walls.
#include "content/prefabs/building/EconomyPanels.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/building/HospitalHp.h"
#include "game/building/LevelEnclosingWall.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

GameObject* healthPickup(eng::Scene& s) {
    GameObject* g = s.createObject("HospitalHp");
    g->setLayer(kIgnoreRaysLayer);
    // Two flattened spheres form the lobes and a cone turned upside down the point. Squashed to
    // 0.6, the spheres are 0.18 deep, while the cross bars reach z = -0.215, so the cross stands
    // out from the lobes on the -z side.
    auto heart = merge({
        {Mesh::sphere(0.3f, 10, 6), Vec3(-0.17f, 0.1f, 0), Vec3(0), Vec3(1, 1, 0.6f), palette::heal},
        {Mesh::sphere(0.3f, 10, 6), Vec3(0.17f, 0.1f, 0), Vec3(0), Vec3(1, 1, 0.6f), palette::heal},
        {Mesh::cone(0.42f, 0.5f, 10), Vec3(0, -0.2f, 0), Vec3(180, 0, 0), Vec3(1, 1, 0.6f), palette::heal},
        {Mesh::box(Vec3(0.22f, 0.07f, 0.05f)), Vec3(0, 0.08f, -0.19f), Vec3(0), Vec3(1), palette::cream},
        {Mesh::box(Vec3(0.07f, 0.22f, 0.05f)), Vec3(0, 0.08f, -0.19f), Vec3(0), Vec3(1), palette::cream},
    });
    // Unlit, so the heart keeps its full colour in shadow too.
    g->addComponent<eng::MeshRenderer>(heart, eng::colors::white)->material().unlit = true;
    // A trigger does not block the hero, and at 0.7 it is wider than the heart, so a near pass
    // counts as touching it.
    g->addComponent<eng::SphereCollider>(0.7f)->setTrigger(true);
    g->addComponent<Sylvark::HospitalHp>();
    return g;
}

eng::ControllerPtr wallRise() {
    static const eng::ControllerPtr ctl = [] {
        auto clip = std::make_shared<eng::AnimationClip>("rise", 2.0f, false);
        // Rises 2.4 in two seconds and, as the clip does not loop, ends at position zero. The
        // walls must therefore have their resting place at the local origin, or the clip would
        // move them away from it.
        clip->channel("", eng::PoseProperty::Position, {{0.0f, Vec3(0, -2.4f, 0)}, {2.0f, Vec3(0)}});
        auto c = std::make_shared<eng::AnimatorController>("EnclosingWall");
        c->addState("Rise", clip);
        return c;
    }();
    return ctl;
}

} // namespace

void registerEconomyPrefabs(eng::ResourceRegistry& resources) { resources.registerPrefab("Sylvark/Prop/HospitalHp", healthPickup); }

// Call once for each walls object: both components are added without a check for earlier ones.
void addEnclosingWallRise(GameObject& walls) {
    walls.addComponent<eng::Animator>(wallRise());
    walls.addComponent<Sylvark::LevelEnclosingWall>();
}

} // namespace content
