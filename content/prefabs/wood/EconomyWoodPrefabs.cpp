// The logging yard's produced log ("Sylvark/Tree/LoggingFieldTree") and the tree-ads group.
#include "content/prefabs/wood/TreeAdsModels.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/wood/LoggingFieldTree.h"
#include "game/wood/TreeAds.h"
#include "game/wood/TreeSaplingAds.h"
#include "game/wood/TreeVideoAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

// The log is 0.7 long, so a sphere of radius 0.35 around its centre just reaches its ends. As a
// trigger it reports contact without blocking anyone, and its layer keeps it out of the hero's
// target rays.
GameObject* producedLog(eng::Scene& s) {
    GameObject* g = meshObject(s, "LoggingFieldTree", nullptr, logMesh());
    g->setLayer(kIgnoreRaysLayer);
    g->addComponent<eng::SphereCollider>(0.35f)->setTrigger(true);
    g->addComponent<Sylvark::LoggingFieldTree>();
    return g;
}

} // namespace

void registerEconomyWood(eng::ResourceRegistry& resources) { resources.registerPrefab("Sylvark/Tree/LoggingFieldTree", producedLog); }

// The sapling and the tree each hold the other's transform, so both objects must exist before the
// links at the end are set.
void buildTreeAds(eng::Scene& s, GameObject& group) {
    group.addComponent<Sylvark::TreeVideoAds>();
    GameObject* sapling = s.createObject("TreeSaplingAds", &group.transform());
    auto sprout = merge({
        {Mesh::cylinder(0.09f, 0.8f, 6), Vec3(0, 0.4f, 0), Vec3(0), Vec3(1), palette::bark},
        {Mesh::sphere(0.45f, 8, 5), Vec3(0, 0.95f, 0), Vec3(0), Vec3(1, 0.8f, 1), palette::leafLight},
        {Mesh::cone(0.35f, 0.6f, 6), Vec3(0, 1.35f, 0), Vec3(0), Vec3(1), palette::leaf},
        {Mesh::cylinder(0.75f, 0.05f, 16), Vec3(0, 0.03f, 0), Vec3(0), Vec3(1), palette::gold},
    });
    meshObject(s, "Sprout", &sapling->transform(), sprout);
    // 1.6 high and centred at 0.8, the box stands on the ground and covers the sprout, though not
    // the rim of the gold disc, which is 1.5 across.
    sapling->addComponent<eng::BoxCollider>(Vec3(1.2f, 1.6f, 1.2f), Vec3(0, 0.8f, 0));
    auto* offer = sapling->addComponent<Sylvark::TreeSaplingAds>();

    // The advertised tree: the object that sinks with each chop, a trunk tagged "TreeAds".
    GameObject* tree = s.createObject("TreeAds", &group.transform());
    // The trunk rises to 3.4 while the large sphere, flattened to a half-height of 1.53, begins at
    // 2.67, so they overlap and no gap shows.
    auto crown = merge({
        {Mesh::cylinder(0.42f, 3.4f, 8), Vec3(0, 1.7f, 0), Vec3(0), Vec3(1), palette::bark},
        {Mesh::sphere(1.7f, 10, 7), Vec3(0, 4.2f, 0), Vec3(0), Vec3(1, 0.9f, 1), palette::leafLight},
        {Mesh::sphere(1.1f, 8, 6), Vec3(0.9f, 5.0f, 0.3f), Vec3(0), Vec3(1), palette::gold},
        {Mesh::sphere(1.0f, 8, 6), Vec3(-0.8f, 4.9f, -0.4f), Vec3(0), Vec3(1), palette::leaf},
    });
    meshObject(s, "Crown", &tree->transform(), crown);
    // The collider is a child of the tree, so it sinks along with the crown. Tag and layer go on
    // this object because it is the one a ray or weapon meets.
    GameObject* trunk = s.createObject("Trunk", &tree->transform());
    trunk->setTag("TreeAds");
    trunk->setLayer(kTreeLayer);
    trunk->addComponent<eng::CapsuleCollider>(0.5f, 4.0f, eng::CapsuleCollider::Axis::Y, Vec3(0, 2.0f, 0));
    auto* ads = tree->addComponent<Sylvark::TreeAds>();
    ads->TreeSaplingAdsObj = &sapling->transform();
    offer->TreeAds = &tree->transform();
    // Hidden only after the links are set; the sapling's component keeps the transform and can
    // still reach the tree while it is inactive.
    tree->setActive(false);
}

} // namespace content
