// Log pickups thrown out by chops, the pile of dropped logs, the flying logs that leave the
// hero, the wall segment (solid and carving the navigation mesh once in place) and the reward
// pictures.
#include "content/prefabs/monsters/MonsterPrefabs.h"
#include "content/prefabs/wood/TreeAdsModels.h"
#include "content/Content.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/player/Health.h"
#include "game/wood/GetTree.h"
#include "game/wood/TreeConsume.h"
#include "game/wood/TreeReward.h"
#include "game/wood/WallTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using eng::GameObject;
using eng::Vec3;
using namespace content;

// One log piece: a body that scatters (no gravity, held at its height) and a trigger the
// hero collects it with.
GameObject* piece(eng::Scene& s, eng::Transform* parent, int type, int typeNum, const Vec3& at, float yaw) {
    // The body gets no force here, so a fresh log lies still until something pushes it. Drag then
    // brings it to rest quickly, and the frozen rotation keeps the yaw set below through the whole
    // slide.
    GameObject* g = meshObject(s, "Log", parent, logMesh(), at);
    g->setLayer(kIgnoreRaysLayer);
    g->transform().setLocalEulerAngles(Vec3(0, yaw, 0));
    auto* body = g->addComponent<eng::Rigidbody>();
    body->setMass(0.25f);
    body->setUseGravity(false);
    body->setDrag(3.0f);
    body->setConstraints(eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY);
    g->addComponent<eng::SphereCollider>(0.45f)->setTrigger(true);
    auto* pick = g->addComponent<Sylvark::GetTree>();
    pick->Type = type;
    pick->TypeNum = typeNum;
    pick->distance = 2.5f;
    pick->Number = 1;
    return g;
}

// Returns a builder that runs once per spawned prefab. The lambda copies its arguments, but for
// the name that is only the pointer, so pass a string literal or other text that lives as long as
// the registration does.
eng::PrefabBuilder group(const char* name, int count, int type, int typeNum) {
    return [=](eng::Scene& s) {
        GameObject* root = s.createObject(name);
        for (int i = 0; i < count; ++i) {
            // Spreads the logs evenly on a ring of radius 0.45. With count 4 the angles are 0, 90,
            // 180 and 270, giving (0, 0, 0.45), (0.45, 0, 0) and so on. A single log sits at (0,
            // 0, 0.45), not at the root's centre.
            const float a = 360.0f * static_cast<float>(i) / static_cast<float>(count);
            const Vec3 at(0.45f * std::sin(a * eng::kDeg2Rad), 0.0f, 0.45f * std::cos(a * eng::kDeg2Rad));
            // The extra 30 degrees turn each log off the line from the centre, so a group doesn't
            // look like the spokes of a wheel.
            piece(s, &root->transform(), type, typeNum, at, a + 30.0f);
        }
        return root;
    };
}

GameObject* pile(eng::Scene& s) {
    GameObject* root = s.createObject("GetTree3");
    root->setLayer(kIgnoreRaysLayer);
    // The 90 degree turn lays the cylinders along X. The two lower logs have radius 0.16 and
    // centres at 0.16, so they rest on the ground, and the third lies in the groove between them.
    // The last cylinder is thinner but 0.02 longer than the top log, so it shows as a cut face
    // sticking out 0.01 at either end.
    auto stack = merge({
        {eng::Mesh::cylinder(0.16f, 1.4f, 8), Vec3(0, 0.16f, -0.2f), Vec3(0, 0, 90), Vec3(1), palette::logSide},
        {eng::Mesh::cylinder(0.16f, 1.4f, 8), Vec3(0, 0.16f, 0.15f), Vec3(0, 0, 90), Vec3(1), palette::logSide * 0.9f},
        {eng::Mesh::cylinder(0.16f, 1.4f, 8), Vec3(0, 0.44f, 0), Vec3(0, 0, 90), Vec3(1), palette::logSide * 1.08f},
        {eng::Mesh::cylinder(0.12f, 1.42f, 8), Vec3(0, 0.44f, 0), Vec3(0, 0, 90), Vec3(1), palette::logEnd},
    });
    root->addComponent<eng::MeshRenderer>(stack, eng::colors::white);
    auto* body = root->addComponent<eng::Rigidbody>();
    // Kinematic, so neither gravity nor a bump from another body moves the pile.
    body->setKinematic(true);
    root->addComponent<eng::SphereCollider>(1.0f, Vec3(0, 0.4f, 0))->setTrigger(true);
    auto* pick = root->addComponent<Sylvark::GetTree>();
    // Unlike a single piece, the pile leaves TypeNum and Number at the component's own defaults.
    pick->Type = 1;
    pick->distance = 0.0f;  // the pile stays put; the hero walks over it
    GameObject* label = s.createObject("Count", &root->transform());
    label->transform().setLocalPosition(Vec3(0, 1.3f, 0));
    auto* text = label->addComponent<eng::TextMesh>();
    text->characterSize = 0.45f;
    text->color = palette::cream;
    text->alwaysOnTop = true;
    // The pickup gets the label to write into. No text is set here, so the label shows a count
    // only once the component fills it in.
    pick->NumTxt = text;
    return root;
}

// A log leaving the hero for a construction site.
GameObject* flyingLog(eng::Scene& s) {
    // Built without a parent, so its position is in world space and whoever spawns it must place
    // it.
    GameObject* g = meshObject(s, "treeg2", nullptr, logMesh());
    g->setTag("ConsumeTree");
    g->setLayer(kIgnoreRaysLayer);
    // Kinematic, so physics forces don't bend the flight; the trigger still reports what the log
    // reaches without pushing it.
    g->addComponent<eng::Rigidbody>()->setKinematic(true);
    g->addComponent<eng::SphereCollider>(0.3f)->setTrigger(true);
    g->addComponent<Sylvark::TreeConsume>();
    return g;
}

// A log that becomes a wall segment at its slot.
GameObject* wallLog(eng::Scene& s) {
    GameObject* g = s.createObject("treeg3");
    g->setTag("wallOne");
    auto wall = merge({
        {eng::Mesh::cylinder(0.18f, 1.8f, 8), Vec3(-0.35f, 0.9f, 0), Vec3(0), Vec3(1), palette::logSide},
        {eng::Mesh::cylinder(0.18f, 2.0f, 8), Vec3(0, 1.0f, 0), Vec3(0), Vec3(1), palette::logSide * 0.92f},
        {eng::Mesh::cylinder(0.18f, 1.7f, 8), Vec3(0.35f, 0.85f, 0), Vec3(0), Vec3(1), palette::logSide * 1.06f},
        {eng::Mesh::cone(0.2f, 0.3f, 8), Vec3(0, 2.15f, 0), Vec3(0), Vec3(1), palette::logEnd},
    });
    g->addComponent<eng::MeshRenderer>(wall, eng::colors::white);
    const Vec3 size(1.1f, 2.0f, 0.5f), centre(0, 1.0f, 0);
    auto* box = g->addComponent<eng::BoxCollider>(size, centre);
    box->setEnabled(false);
    // Once in place it cuts its footprint out of the navigation mesh, so skeletons path round
    // it (or stop at it) instead of walking through. Carved holes are not widened by the
    // walkers' radius: the hole is the segment and a skeleton's girth on each side, which also
    // closes the gaps between the segments of neighbouring slots.
    auto* hole = g->addComponent<eng::NavMeshObstacle>(eng::NavMeshObstacle::Shape::Box, size + Vec3(2.0f * monsters::kAgentRadius, 0, 2.0f * monsters::kAgentRadius), centre);
    hole->setCarving(true);
    hole->setEnabled(false);
    auto* hp = g->addComponent<Sylvark::Health>();
    hp->type = 5;
    auto* wt = g->addComponent<Sylvark::WallTree>();
    GameObject* fx = s.createObject("CompleteEfect", &g->transform());
    fx->transform().setLocalPosition(Vec3(0, 0.3f, 0));
    auto* ps = fx->addComponent<eng::ParticleSystem>();
    ps->burstCount = 18;
    ps->startColor = palette::logEnd;
    ps->endColor = eng::Color(palette::dirt.x, palette::dirt.y, palette::dirt.z, 0.0f);
    ps->startSpeed = 2.5f;
    ps->spreadAngle = 70.0f;
    wt->CompleteEfect = ps;
    return g;
}

// A reward picture: a badge with a log and a cheer, floating up from the hero.
eng::PrefabBuilder reward(const char* name, eng::Color badge, const char* cheer) {
    return [=](eng::Scene& s) {
        GameObject* root = s.createObject(name);
        root->addComponent<eng::ui::RectTransform>(eng::Vec2(180.0f, 56.0f));
        auto* bg = root->addComponent<eng::ui::Image>();
        // Only the badge's red, green and blue are used; its own alpha is replaced by 0.92.
        bg->color = eng::Color(badge.x, badge.y, badge.z, 0.92f);
        // All three graphics turn this off, so a reward floating over the screen doesn't swallow
        // taps meant for the controls below it.
        bg->raycastTarget = false;
        GameObject* icon = s.createObject("Log", &root->transform());
        icon->addComponent<eng::ui::RectTransform>(eng::Vec2(40.0f, 18.0f));
        // The badge spans -90 to 90. The icon, 40 wide at -58, covers -78 to -38, and the label,
        // 120 wide at 22, covers -38 to 82, so they meet without overlapping.
        icon->transform().setLocalPosition(Vec3(-58.0f, 0, 0));
        auto* img = icon->addComponent<eng::ui::Image>();
        img->color = palette::logSide;
        img->raycastTarget = false;
        GameObject* label = s.createObject("Cheer", &root->transform());
        label->addComponent<eng::ui::RectTransform>(eng::Vec2(120.0f, 50.0f));
        label->transform().setLocalPosition(Vec3(22.0f, 0, 0));
        auto* t = label->addComponent<eng::ui::Text>(cheer, 26);
        t->color = palette::ink;
        t->raycastTarget = false;
        // It appears over the hero's hit points, not on them.
        root->addComponent<Sylvark::TreeReward>()->originHeight = 190;
        return root;
    };
}

} // namespace

void content::registerWood(eng::ResourceRegistry& resources) {
    resources.registerPrefab("Sylvark/Tree/GetTree", group("GetTree", 1, 2, 1));
    resources.registerPrefab("Sylvark/Tree/GetTree1", group("GetTree1", 2, 0, 0));
    resources.registerPrefab("Sylvark/Tree/GetTree2", group("GetTree2", 4, 2, 3));
    resources.registerPrefab("Sylvark/Tree/GetTree3", pile);
    resources.registerPrefab("Sylvark/Tree/treeg2", flyingLog);
    resources.registerPrefab("Sylvark/Tree/treeg3", wallLog);
    resources.registerPrefab("Sylvark/UI/Reward1", reward("Reward1", palette::cream, "+Logs"));
    resources.registerPrefab("Sylvark/UI/Reward2", reward("Reward2", palette::gold, "Great!"));
    resources.registerPrefab("Sylvark/UI/Reward3", reward("Reward3", palette::heal, "Bonus!"));
    registerEconomyWood(resources);
}
