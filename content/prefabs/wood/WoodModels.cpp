#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/wood/Tree.h"
#include "game/wood/TreeRefresh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using eng::Mesh;
using eng::Vec3;

std::shared_ptr<const Mesh> logMesh() {
    static const auto mesh = merge({
        {Mesh::cylinder(0.14f, 0.7f, 8), Vec3(0), Vec3(0, 0, 90), Vec3(1), palette::logSide},
        {Mesh::cylinder(0.1f, 0.72f, 8), Vec3(0), Vec3(0, 0, 90), Vec3(1), palette::logEnd},
    });
    return mesh;
}

namespace {

std::shared_ptr<const Mesh> pineMesh() {
    static const auto mesh = merge({
        {Mesh::cylinder(0.22f, 1.6f, 7), Vec3(0, 0.8f, 0), Vec3(0), Vec3(1), palette::bark},
        {Mesh::cone(1.3f, 1.6f, 8), Vec3(0, 1.9f, 0), Vec3(0), Vec3(1), palette::pine},
        {Mesh::cone(1.05f, 1.4f, 8), Vec3(0, 2.75f, 0), Vec3(0, 20, 0), Vec3(1), palette::pine * 1.08f},
        {Mesh::cone(0.75f, 1.2f, 8), Vec3(0, 3.5f, 0), Vec3(0, 40, 0), Vec3(1), palette::pine * 1.16f},
    });
    return mesh;
}

std::shared_ptr<const Mesh> broadleafMesh() {
    static const auto mesh = merge({
        {Mesh::cylinder(0.26f, 1.8f, 7), Vec3(0, 0.9f, 0), Vec3(0), Vec3(1), palette::bark},
        {Mesh::sphere(1.0f, 8, 5), Vec3(0, 2.4f, 0), Vec3(0), Vec3(1.1f, 0.9f, 1.1f), palette::leaf},
        {Mesh::sphere(0.7f, 8, 5), Vec3(0.55f, 2.85f, 0.2f), Vec3(0), Vec3(1), palette::leafLight},
        {Mesh::sphere(0.65f, 8, 5), Vec3(-0.5f, 2.7f, -0.3f), Vec3(0), Vec3(1), palette::leaf * 0.92f},
    });
    return mesh;
}

} // namespace

namespace {
constexpr float kFelledTrunkBelowGround = 0.1f;
} // namespace

eng::GameObject* buildTree(eng::Scene& s, eng::Transform* parent, int type, const Vec3& position, float yaw, float size) {
    eng::GameObject* root = s.createObject(type == 1 ? "Pine" : "Broadleaf", parent);
    root->transform().setLocalPosition(position);
    root->transform().setLocalEulerAngles(Vec3(0, yaw, 0));

    eng::GameObject* treeObj = s.createObject("Tree", &root->transform());
    treeObj->transform().setLocalScale(Vec3(size));
    auto* rend = treeObj->addComponent<eng::MeshRenderer>(type == 1 ? pineMesh() : broadleafMesh(), eng::colors::white);
    auto* tree = treeObj->addComponent<Sylvark::Tree>();
    tree->Type = type;
    tree->treeRend = rend;

    eng::GameObject* trunk = s.createObject("Trunk", &treeObj->transform());
    trunk->setTag("Tree");
    trunk->setLayer(kTreeLayer);
    // Tall enough that the hero's eye still finds it after the chops that lower it short of
    // falling, yet wholly underground once felled: a top left above the ground is a stump the
    // hero runs into below his eye, where his target rays never find it. Wide enough that the
    // fading ray finds a tree hiding the hero.
    const float trunkHeight = (-Sylvark::Tree::FelledPosition(type).y - kFelledTrunkBelowGround) / size;
    trunk->addComponent<eng::BoxCollider>(Vec3(1.2f, trunkHeight, 1.2f), Vec3(0, trunkHeight * 0.5f, 0));
    // The crown: what the weapon needs to find to chop at all.
    eng::GameObject* crown = s.createObject("Crown", &treeObj->transform());
    crown->transform().setLocalPosition(Vec3(0, 2.5f, 0));
    tree->Branch.push_back(crown);

    // The zone stays out of the hero's target rays.
    root->setLayer(kIgnoreRaysLayer);
    auto* zone = root->addComponent<eng::SphereCollider>(3.2f);
    zone->setTrigger(true);
    auto* refresh = root->addComponent<Sylvark::TreeRefresh>();
    refresh->TreeObj = treeObj;
    return root;
}

} // namespace content
