// Construction sites, one per building type: a scaffold that shakes while logs arrive, dust
// while logs flow, and the finished building hidden inside until the last log.
#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/building/EconomyPanels.h"
#include "content/Content.h"
#include "content/prefabs/defence/TowerModels.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/building/SitePayZone.h"
#include "game/player/Health.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;
using namespace content;

// All sites share this one controller, built on the first call and kept from then on, so a change
// to the clip shows on every site. The clip finds its targets by path from the animated root, so
// its names must stay in step with "Scaffold" and "Logs" as scaffold() sets them.
eng::ControllerPtr siteController() {
    static const eng::ControllerPtr ctl = [] {
        auto clip = std::make_shared<eng::AnimationClip>("build", 0.5f, true);
        clip->pulse("Scaffold", eng::PoseProperty::Position, Vec3(0, 0.08f, 0));
        clip->pulse("Scaffold/Logs", eng::PoseProperty::Scale, Vec3(1.05f, 1.12f, 1.05f), Vec3(1.0f));
        auto c = std::make_shared<eng::AnimatorController>("Site");
        c->addState("Build", clip);
        return c;
    }();
    return ctl;
}

// Fits posts, rails and a ground slab to a footprint. The height is 60% of the building's but at
// least 1.6: the default 2.5 x 2 x 2.5 gives max(1.6, 1.2) = 1.6, while a building 5 high gets 3.
// The rails are 0.3 longer than the footprint, so their ends stick out past the posts.
GameObject* scaffold(eng::Scene& s, eng::Transform* parent, const Vec3& size) {
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, h = std::max(1.6f, size.y * 0.6f);
    auto frame = merge({
        {Mesh::cylinder(0.09f, h, 6), Vec3(-hx, h * 0.5f, -hz), Vec3(0), Vec3(1), palette::plankDark},
        {Mesh::cylinder(0.09f, h, 6), Vec3(hx, h * 0.5f, -hz), Vec3(0), Vec3(1), palette::plankDark},
        {Mesh::cylinder(0.09f, h, 6), Vec3(-hx, h * 0.5f, hz), Vec3(0), Vec3(1), palette::plankDark},
        {Mesh::cylinder(0.09f, h, 6), Vec3(hx, h * 0.5f, hz), Vec3(0), Vec3(1), palette::plankDark},
        {Mesh::box(Vec3(size.x + 0.3f, 0.12f, 0.25f)), Vec3(0, h * 0.7f, -hz), Vec3(0), Vec3(1), palette::plank},
        {Mesh::box(Vec3(size.x + 0.3f, 0.12f, 0.25f)), Vec3(0, h * 0.7f, hz), Vec3(0), Vec3(1), palette::plank},
        {Mesh::box(Vec3(0.25f, 0.12f, size.z + 0.3f)), Vec3(-hx, h * 0.45f, 0), Vec3(0), Vec3(1), palette::plank},
        {Mesh::box(Vec3(0.25f, 0.12f, size.z + 0.3f)), Vec3(hx, h * 0.45f, 0), Vec3(0), Vec3(1), palette::plank},
        {Mesh::box(Vec3(size.x, 0.15f, size.z)), Vec3(0, 0.08f, 0), Vec3(0), Vec3(1), palette::dirt},
    });
    GameObject* g = meshObject(s, "Scaffold", parent, frame);
    // The logs are an object of their own under the scaffold, so the clip can swell them while
    // they also ride its bobbing.
    auto logs = merge({
        {Mesh::cylinder(0.18f, 1.4f, 8), Vec3(0, 0.3f, -0.2f), Vec3(0, 0, 90), Vec3(1), palette::logSide},
        {Mesh::cylinder(0.18f, 1.4f, 8), Vec3(0, 0.3f, 0.2f), Vec3(0, 0, 90), Vec3(1), palette::logSide * 0.9f},
        {Mesh::cylinder(0.18f, 1.4f, 8), Vec3(0, 0.62f, 0), Vec3(0, 0, 90), Vec3(1), palette::logSide * 1.08f},
    });
    meshObject(s, "Logs", &g->transform(), logs);
    return g;
}

// The returned builder keeps just the type number, by value, and makes a fresh site on each run.
// Inside it the building comes first, because its collider gives the footprint from which the
// walls, the feeding core and the scaffold take their size.
eng::PrefabBuilder site(int type) {
    return [type](eng::Scene& s) {
        GameObject* root = s.createObject("Site");
        root->setLayer(kIgnoreRaysLayer);
        auto* build = root->addComponent<Sylvark::BuildController>();
        build->Type = type;
        // Both counters start at the full price of this type.
        build->Num = build->IsNumber = buildCost(type);

        GameObject* display = buildBuilding(s, &root->transform(), type);
        // The building is complete but inactive, so revealing it takes no more than switching it
        // on.
        display->setActive(false);
        build->Displayobj = display;
        // Fallback size for a building with no box collider on its top object.
        Vec3 footprint(2.5f, 2.0f, 2.5f);
        if (auto* box = display->getComponent<eng::BoxCollider>()) footprint = box->size();
        if (type == 0 || type == 1) {
            auto* hp = display->addComponent<Sylvark::Health>();
            hp->Hp = hp->MaxHp;  // whole while hidden: a site repairs a tower below full, never one it is building
            hp->Builder = build;
            // Health numbers the towers differently from the sites: site 0 becomes 3 and site 1
            // becomes 4. finishedTower() repeats this mapping, so change both together.
            hp->type = static_cast<float>(type == 0 ? 3 : 4);
            // The ruin hangs under the site root beside the building, not inside it, so hiding the
            // building does not hide the ruin as well.
            hp->BartizanDestroy = content::defence::buildRuin(s, &root->transform(), type);
        }
        root->addComponent<eng::BoxCollider>(footprint, Vec3(0, footprint.y * 0.5f, 0));
        // The hero feeds the site by walking up to its walls; spent logs fly from his back into
        // its heart, where the trigger takes them.
        root->addComponent<eng::BoxCollider>(Vec3(kSiteCore, footprint.y, kSiteCore), Vec3(0, footprint.y * 0.5f, 0))
            ->setTrigger(true);

        build->BartizanModel.push_back(scaffold(s, &root->transform(), footprint));
        if (type > 1) {
            // Standing anywhere on the pad pays, wherever the walls rise.
            GameObject* zone = s.createObject("PayZone", &root->transform());
            zone->setLayer(kIgnoreRaysLayer);
            zone->addComponent<eng::BoxCollider>(Vec3(kPadSize, 2.0f, kPadSize), Vec3(0, 1.0f, 0))->setTrigger(true);
            zone->addComponent<Sylvark::SitePayZone>()->Site = build;
        }

        GameObject* dust = s.createObject("BuildEffect", &root->transform());
        dust->transform().setLocalPosition(Vec3(0, 0.4f, 0));
        auto* ps = dust->addComponent<eng::ParticleSystem>();
        ps->looping = true;
        ps->playOnAwake = true;
        // No burst, just a steady 14 particles a second, so the dust lasts as long as the object
        // stays on.
        ps->burstCount = 0;
        ps->rateOverTime = 14.0f;
        ps->startSpeed = 1.6f;
        ps->spreadAngle = 60.0f;
        ps->gravityModifier = 0.2f;
        ps->startSize = 0.3f;
        ps->startColor = eng::Color(palette::logEnd.x, palette::logEnd.y, palette::logEnd.z, 0.9f);
        ps->endColor = eng::Color(palette::dirt.x, palette::dirt.y, palette::dirt.z, 0.0f);
        // Off until logs flow. With playOnAwake and looping set, switching the object on starts
        // the dust and switching it off ends it.
        dust->setActive(false);
        build->BuildEffect.push_back(dust);

        if (type == 0 || type == 1) {
            // A pennant raised on a finished tower.
            auto flag = merge({
                {Mesh::cylinder(0.04f, 1.2f, 6), Vec3(0, 0.6f, 0), Vec3(0), Vec3(1), palette::plankDark},
                {Mesh::box(Vec3(0.6f, 0.35f, 0.03f)), Vec3(0.3f, 1.0f, 0), Vec3(0), Vec3(1), palette::roof},
            });
            // The two towers differ in height, so the pennant's foot sits at 6.0 for type 0 and
            // 4.6 for type 1.
            GameObject* k = meshObject(s, "kulou2", &root->transform(), flag, Vec3(0, type == 0 ? 6.0f : 4.6f, 0));
            k->setActive(false);
            build->kulou2 = k;
        }

        auto* anim = root->addComponent<eng::Animator>(siteController());
        // Speed zero holds the clip still until logs arrive. The speed belongs to this animator
        // and not to the shared controller, so one site can shake while the others rest.
        anim->speed = 0.0f;
        return root;
    };
}

// A finished watchtower as the game manager restores it on a home slot at launch: the same
// model and hit points as the tower a site of that kind completes into.
eng::PrefabBuilder finishedTower(int siteType) {
    return [siteType](eng::Scene& s) {
        GameObject* root = s.createObject(siteType == 0 ? "Bartizan1" : "Bartizan3");
        GameObject* display = buildBuilding(s, &root->transform(), siteType);
        // This tower has no site behind it, so Builder stays unset here, unlike in site().
        auto* hp = display->addComponent<Sylvark::Health>();
        hp->Hp = hp->MaxHp;
        hp->type = static_cast<float>(siteType == 0 ? 3 : 4);
        hp->BartizanDestroy = content::defence::buildRuin(s, &root->transform(), siteType);
        return root;
    };
}

void registerSites(eng::ResourceRegistry& resources) {
    // Ten types, 0 to 9, each under the path Foundation gives for it, so whoever places a site has
    // to ask SitePath for the same key.
    for (int type = 0; type <= 9; ++type) resources.registerPrefab(Sylvark::Foundation::SitePath(type), site(type));
    // Saved slot kind 1 is what a kind-0 site completes into, kind 2 a kind-1 site.
    resources.registerPrefab("Sylvark/Architecture/Bartizan1", finishedTower(0));
    // The digit in the path is neither the site type nor the saved kind: site type 1 is stored as
    // Bartizan3.
    resources.registerPrefab("Sylvark/Architecture/Bartizan3", finishedTower(1));
}

} // namespace

void content::registerBuilding(eng::ResourceRegistry& resources) {
    registerSites(resources);
    registerEconomyPrefabs(resources);
}
