// The woodcutter hero "Player": a low-poly figure in a red plaid shirt with a knitted cap,
// an axe in his right hand and a stack of logs on his back.
//   Player   tag "Player": kinematic body, capsule, animator, Health (type 1), PlayerController
//     Body            pose root at the feet (Head, Torso, ArmR/Arms/Axe, ArmL/Shield, LegL, LegR,
//                     BackLogs/Log0..17)
//     eay head ConsumeTree Back Positive   points used by the controller and by others
//     CollisionEffect SurroundEffect       flashes (hidden)
#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/Content.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/player/WeaponDamage.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <string>

namespace content {

void setLayerDeep(eng::GameObject& g, int layer) {
    g.setLayer(layer);
    for (eng::Transform* c : g.transform().children()) setLayerDeep(c->gameObject(), layer);
}

namespace {
// The shoulders stand this far either side of the hero's midline.
constexpr float kShoulderX = 0.37f;
} // namespace

eng::BoxCollider* addSwingVolume(eng::GameObject& holder, float scale) {
    // 3.2 wide: the fan finds a skeleton up to 65 degrees aside, 1.8 m off the midline at its
    // 2 m reach; 1.9 deep ahead of the hand.
    auto* box = holder.addComponent<eng::BoxCollider>(eng::Vec3(3.2f, 1.4f, 1.9f) * scale, eng::Vec3(-kShoulderX, 0.2f, 0.95f));
    box->setTrigger(true);
    box->setEnabled(false);
    return box;
}

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

namespace hue {
inline constexpr eng::Color skin = eng::rgb(0xE9B98C);
inline constexpr eng::Color shirt = eng::rgb(0xB8352B);
inline constexpr eng::Color shirtDark = eng::rgb(0x7E2520);
inline constexpr eng::Color trousers = eng::rgb(0x3E4F6B);
inline constexpr eng::Color boots = eng::rgb(0x4A3222);
inline constexpr eng::Color beard = eng::rgb(0x8A4B22);
inline constexpr eng::Color cap = eng::rgb(0x2F6E5A);
inline constexpr eng::Color belt = eng::rgb(0x3B2414);
} // namespace hue

std::shared_ptr<const Mesh> torsoMesh() {
    static const auto m = merge({
        {Mesh::box(), Vec3(0, 1.12f, 0), Vec3(0), Vec3(0.56f, 0.62f, 0.34f), hue::shirt},
        {Mesh::box(), Vec3(0, 1.12f, 0.171f), Vec3(0), Vec3(0.08f, 0.6f, 0.01f), hue::shirtDark},
        {Mesh::box(), Vec3(0, 1.2f, 0.171f), Vec3(0), Vec3(0.55f, 0.06f, 0.01f), hue::shirtDark},
        {Mesh::box(), Vec3(0, 0.84f, 0), Vec3(0), Vec3(0.58f, 0.08f, 0.36f), hue::belt},
        {Mesh::box(), Vec3(0, 0.84f, 0.185f), Vec3(0), Vec3(0.1f, 0.07f, 0.02f), palette::gold},
    });
    return m;
}

std::shared_ptr<const Mesh> headMesh() {
    static const auto m = merge({
        {Mesh::sphere(0.5f, 10, 7), Vec3(0, 0.12f, 0), Vec3(0), Vec3(0.36f, 0.38f, 0.34f), hue::skin},
        {Mesh::sphere(0.5f, 8, 5), Vec3(0, 0.0f, 0.08f), Vec3(0), Vec3(0.34f, 0.26f, 0.24f), hue::beard},
        {Mesh::sphere(0.5f, 6, 4), Vec3(0, 0.12f, 0.175f), Vec3(0), Vec3(0.07f, 0.07f, 0.07f), hue::skin * 0.9f},
        {Mesh::box(), Vec3(-0.07f, 0.18f, 0.165f), Vec3(0), Vec3(0.04f, 0.04f, 0.02f), palette::ink},
        {Mesh::box(), Vec3(0.07f, 0.18f, 0.165f), Vec3(0), Vec3(0.04f, 0.04f, 0.02f), palette::ink},
        {Mesh::cylinder(0.5f, 2.0f, 10), Vec3(0, 0.27f, 0), Vec3(0), Vec3(0.38f, 0.05f, 0.36f), hue::cap * 0.8f},
        {Mesh::sphere(0.5f, 10, 6), Vec3(0, 0.3f, 0), Vec3(0), Vec3(0.36f, 0.24f, 0.34f), hue::cap},
        {Mesh::sphere(0.5f, 6, 4), Vec3(0, 0.43f, 0), Vec3(0), Vec3(0.1f, 0.1f, 0.1f), palette::cream},
    });
    return m;
}

// Arms and legs hang from their pivot (shoulder, hip) along -y.
std::shared_ptr<const Mesh> armMesh() {
    static const auto m = merge({
        {Mesh::box(), Vec3(0, -0.22f, 0), Vec3(0), Vec3(0.16f, 0.46f, 0.16f), hue::shirt},
        {Mesh::sphere(0.5f, 6, 4), Vec3(0, -0.5f, 0), Vec3(0), Vec3(0.15f, 0.15f, 0.15f), hue::skin},
    });
    return m;
}

std::shared_ptr<const Mesh> legMesh() {
    static const auto m = merge({
        {Mesh::box(), Vec3(0, -0.3f, 0), Vec3(0), Vec3(0.2f, 0.6f, 0.22f), hue::trousers},
        {Mesh::box(), Vec3(0, -0.67f, 0.04f), Vec3(0), Vec3(0.22f, 0.16f, 0.3f), hue::boots},
    });
    return m;
}

// The built-in axe: the handle along +z from the hand, the blade at its end.
std::shared_ptr<const Mesh> axeMesh() {
    static const auto m = merge({
        {Mesh::cylinder(0.035f, 0.9f, 6), Vec3(0, 0, 0.3f), Vec3(90, 0, 0), Vec3(1), palette::plank},
        {Mesh::box(), Vec3(0, 0.1f, 0.68f), Vec3(0), Vec3(0.05f, 0.26f, 0.14f), palette::iron},
        {Mesh::box(), Vec3(0, 0.24f, 0.68f), Vec3(0), Vec3(0.04f, 0.04f, 0.18f), palette::stone},
    });
    return m;
}

GameObject* part(eng::Scene& s, const char* name, eng::Transform* parent, std::shared_ptr<const Mesh> mesh, Vec3 at) {
    return meshObject(s, name, parent, std::move(mesh), at);
}

GameObject* point(eng::Scene& s, const char* name, eng::Transform* parent, Vec3 at) {
    GameObject* g = s.createObject(name, parent);
    g->transform().setLocalPosition(at);
    return g;
}

eng::ParticleSystem* sparks(GameObject* g, eng::Color color, bool loop) {
    auto* ps = g->addComponent<eng::ParticleSystem>();
    ps->startColor = color;
    ps->endColor = eng::Color(color.x, color.y, color.z, 0.0f);
    ps->burstCount = loop ? 4 : 12;
    ps->rateOverTime = loop ? 40.0f : 0.0f;
    ps->looping = loop;
    ps->playOnAwake = true;
    ps->startLifetime = 0.35f;
    ps->startSpeed = 1.5f;
    ps->startSize = 0.12f;
    ps->gravityModifier = 0.0f;
    return ps;
}

GameObject* buildHero(eng::Scene& s) {
    GameObject* root = s.createObject("Player");
    root->setTag("Player");
    auto* body = root->addComponent<eng::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    // He walks on the ground: sliding along a low edge must not lift him onto it.
    body->setConstraints(eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY);
    root->addComponent<eng::CapsuleCollider>(0.35f, 1.8f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.9f, 0));
    root->addComponent<eng::Animator>(heroController());
    auto* health = root->addComponent<Sylvark::Health>();
    health->type = 1;

    GameObject* pose = s.createObject("Body", &root->transform());
    part(s, "Torso", &pose->transform(), torsoMesh(), Vec3(0));
    part(s, "Head", &pose->transform(), headMesh(), Vec3(0, 1.5f, 0));
    GameObject* armR = part(s, "ArmR", &pose->transform(), armMesh(), Vec3(kShoulderX, 1.38f, 0));
    GameObject* armL = part(s, "ArmL", &pose->transform(), armMesh(), Vec3(-kShoulderX, 1.38f, 0));
    part(s, "LegL", &pose->transform(), legMesh(), Vec3(-0.14f, 0.8f, 0));
    part(s, "LegR", &pose->transform(), legMesh(), Vec3(0.14f, 0.8f, 0));

    GameObject* armsSlot = point(s, "Arms", &armR->transform(), Vec3(0, -0.5f, 0.04f));
    GameObject* shieldSlot = point(s, "Shield", &armL->transform(), Vec3(-0.08f, -0.35f, 0.08f));

    // The built-in weapon: the axe and its hit volume, a trigger in front of the hand that
    // sweeps through the space ahead of the hero as the arm comes down.
    GameObject* axe = point(s, "Axe", &armsSlot->transform(), Vec3(0));
    eng::BoxCollider* hitBox = addSwingVolume(*axe);
    auto* weapon = axe->addComponent<Sylvark::WeaponDamage>();
    part(s, "AxeModel", &axe->transform(), axeMesh(), Vec3(0));
    GameObject* attackFx = point(s, "AttackEffect", &axe->transform(), Vec3(0, 0.15f, 0.7f));
    sparks(attackFx, palette::cream, true);
    attackFx->setActive(false);
    GameObject* skillFx = point(s, "SkillEffect", &axe->transform(), Vec3(0, 0.15f, 0.7f));
    sparks(skillFx, palette::gold, true);
    skillFx->setActive(false);
    weapon->AttackEffect = attackFx;
    weapon->SkillEffect = skillFx;

    // 18 logs on a back frame, three across, bottom row first.
    GameObject* stack = point(s, "BackLogs", &pose->transform(), Vec3(0, 0.78f, -0.3f));
    auto* hero = root->addComponent<Sylvark::PlayerController>();
    for (int i = 0; i < Sylvark::PlayerController::kFullStack; ++i) {
        const int row = i / 3, col = i % 3;
        GameObject* log = part(s, ("Log" + std::to_string(i)).c_str(), &stack->transform(), logMesh(),
                               Vec3(0, 0.13f * static_cast<float>(row), -0.12f * static_cast<float>(col) - 0.02f));
        log->transform().setLocalScale(Vec3(0.8f));
        log->setActive(false);
        hero->BackTree.push_back(log);
    }

    hero->eay = &point(s, "eay", &root->transform(), Vec3(0, 0.9f, 0.3f))->transform();
    hero->head = &point(s, "head", &root->transform(), Vec3(0, 1.9f, 0))->transform();
    hero->ConsumeTree = &point(s, "ConsumeTree", &root->transform(), Vec3(0, 1.3f, -0.45f))->transform();
    hero->Back = &point(s, "Back", &root->transform(), Vec3(0, 0, -1.2f))->transform();
    hero->Positive = &point(s, "Positive", &root->transform(), Vec3(0, 0, 1.2f))->transform();
    hero->Arms = &armsSlot->transform();
    hero->Shield = &shieldSlot->transform();
    hero->WeaponController = hitBox;

    GameObject* flash = part(s, "CollisionEffect", &root->transform(),
                             merge({{Mesh::cylinder(0.5f, 2.0f, 16), Vec3(0), Vec3(0), Vec3(1.6f, 0.02f, 1.6f), palette::gold}}),
                             Vec3(0, 0.03f, 0));
    flash->getComponent<eng::MeshRenderer>()->material() = eng::Material{eng::Color(1, 1, 1, 0.55f), true};
    flash->setActive(false);
    hero->CollisionEffect = flash;

    GameObject* whirl = part(s, "SurroundEffect", &root->transform(),
                             merge({{Mesh::cylinder(0.5f, 2.0f, 20), Vec3(0), Vec3(0), Vec3(3.2f, 0.04f, 3.2f), palette::cream}}),
                             Vec3(0, 0.9f, 0));
    whirl->getComponent<eng::MeshRenderer>()->material() = eng::Material{eng::Color(1, 1, 1, 0.35f), true};
    sparks(whirl, palette::cream, true)->spreadAngle = 90.0f;
    whirl->setActive(false);
    hero->SurroundEffect = whirl;

    setLayerDeep(*root, kHeroLayer);
    return root;
}

} // namespace

void registerPlayer(eng::ResourceRegistry& resources) {
    resources.registerPrefab("Player", buildHero);
    registerEquipment(resources);
    registerPresentation(resources);
}

} // namespace content
