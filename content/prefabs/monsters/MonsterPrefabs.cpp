// The twelve skeleton templates. Each kind's behaviour component is attached in one place
// (kBehaviour below), so giving a kind its own state machine changes one line; its level-0
// hit points and attack come from the tier's and kind's row of kMonsterTemplates.
#include "content/prefabs/monsters/MonsterPrefabs.h"
#include "content/Content.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/config/MonsterTemplates.h"
#include "game/monsters/BackBlowMonster.h"
#include "game/monsters/Blast.h"
#include "game/monsters/BlastMonster.h"
#include "game/monsters/Corpse.h"
#include "game/player/Health.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <memory>
#include <string>

namespace content::monsters {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

// What the behaviour component of a kind is wired to.
struct Parts {
    GameObject* root;
    eng::Transform* launchPoint;
    eng::AudioSource* deathAudio;
    GameObject* weapon;  // the bomb of the exploding kind
    Sylvark::MonsterTemplate numbers;  // the tier's and kind's level-0 values
};

using Behaviour = void (*)(const Parts&);

void corpse(const Parts& p, int type, float attackRange) {
    auto* c = p.root->addComponent<Sylvark::Corpse>();
    c->Type = type;
    c->attackRange = attackRange;
    c->LaunchPoint = p.launchPoint;
    c->DeathAudio = p.deathAudio;
    c->HpNumber = p.numbers.Hp;
    c->AttackNum = p.numbers.Attack;
}
void meleeCorpse(const Parts& p) { corpse(p, 0, 2.0f); }
void rangedCorpse(const Parts& p) { corpse(p, 1, 7.0f); }

void backStab(const Parts& p) {
    auto* b = p.root->addComponent<Sylvark::BackBlowMonster>();
    b->attackRange = 2;
    b->DeathAudio = p.deathAudio;
    b->HpNumber = p.numbers.Hp;
    b->AttackNum = p.numbers.Attack;
}

constexpr eng::Color kBombColour = eng::rgb(0x2A2626);

// The bomb, the blast sphere (centred on the skeleton, closed until the explosion), its
// effects and bang, and the trigger that notices towers and walls it walks into.
void bomber(const Parts& p) {
    eng::Scene& s = p.root->scene();
    auto* b = p.root->addComponent<Sylvark::BlastMonster>();
    b->DeathAudio = p.deathAudio;
    b->HpNumber = p.numbers.Hp;
    // The bomb: white vertices under its own material, so the fuse can turn all of it red.
    static const auto bombMesh = std::make_shared<Mesh>(Mesh::sphere(0.2f, 12, 8));
    GameObject* bomb = s.createObject("Bomb", &p.weapon->transform());
    bomb->transform().setLocalPosition(Vec3(0, -0.05f, 0.1f));
    bomb->addComponent<eng::MeshRenderer>(bombMesh, kBombColour);
    b->Bomb = bomb;

    GameObject* box = s.createObject("AttackBox", &p.root->transform());
    box->setLayer(kIgnoreRaysLayer);
    auto* sphere = box->addComponent<eng::SphereCollider>(kBlastRadius, Vec3(0, 0.9f, 0));
    sphere->setTrigger(true);
    sphere->setEnabled(false);
    box->addComponent<Sylvark::Blast>()->BlastObj = p.root;
    b->AttackBox = sphere;

    b->AttackEffects = buildBlastEffects(s, &p.root->transform(), kBlastRadius);

    GameObject* touch = s.createObject("Touch", &p.root->transform());
    touch->setLayer(kIgnoreRaysLayer);
    auto* feel = touch->addComponent<eng::SphereCollider>(0.75f, Vec3(0, 0.9f, 0));
    feel->setTrigger(true);

    GameObject* bang = s.createObject("BlastAudio", &p.root->transform());
    auto* audio = bang->addComponent<eng::AudioSource>();
    audio->clip = eng::AudioClip::load("sounds/blast.wav");
    b->BlastAudio = audio;
}

// By kind: melee, long-range, exploding, back-stab.
const Behaviour kBehaviour[kKinds] = {meleeCorpse, rangedCorpse, bomber, backStab};

// How far from its aim a kind's agent stands (the aim is MonsterPattern's kApproach short of
// the target, so both together stay below the attack range).
constexpr float kStopping[kKinds] = {0.1f, 5.5f, 0.1f, 0.1f};

struct TierLook {
    float size;
    eng::Color bone;
    eng::Color eyes;
    float speed;
};
const TierLook kTier[kTiers] = {
    {1.0f, eng::rgb(0xEFE6CF), eng::rgb(0x2B1B10), 2.2f},   // ivory
    {1.15f, eng::rgb(0xB9C0C4), eng::rgb(0x4FA3E0), 2.4f},  // ashen, blue eyes, iron helmet
    {1.3f, eng::rgb(0x5C4B4B), eng::rgb(0xFF4A2A), 2.6f},   // charred, red eyes, gold horns
};
// Cloth of each kind: red, green, orange, purple.
const eng::Color kCloth[kKinds] = {eng::rgb(0xC23B2C), eng::rgb(0x4E8A3C), eng::rgb(0xE58A22), eng::rgb(0x7B4BB0)};

void add(Mesh& m, const Mesh& prim, Vec3 at, Vec3 euler, Vec3 scale, eng::Color c) {
    m.append(prim, glm::translate(eng::Mat4(1.0f), at) * glm::mat4_cast(eng::quatFromEuler(euler)) *
                       glm::scale(eng::Mat4(1.0f), scale),
             c);
}

GameObject* part(eng::Scene& s, const char* name, eng::Transform* parent, std::shared_ptr<const Mesh> mesh, Vec3 at) {
    return meshObject(s, name, parent, std::move(mesh), at);
}

std::shared_ptr<Mesh> headMesh(int tier, int kind) {
    const TierLook& t = kTier[tier];
    auto m = std::make_shared<Mesh>();
    add(*m, Mesh::sphere(0.2f, 10, 7), Vec3(0, 0.16f, 0), Vec3(0), Vec3(1, 1.05f, 1.05f), t.bone);
    add(*m, Mesh::box(Vec3(0.24f, 0.09f, 0.2f)), Vec3(0, 0.01f, 0.05f), Vec3(0), Vec3(1), t.bone * 0.9f);
    add(*m, Mesh::sphere(0.055f, 6, 4), Vec3(-0.075f, 0.18f, 0.16f), Vec3(0), Vec3(1), t.eyes);
    add(*m, Mesh::sphere(0.055f, 6, 4), Vec3(0.075f, 0.18f, 0.16f), Vec3(0), Vec3(1), t.eyes);
    if (tier == 1) {  // iron helmet
        add(*m, Mesh::sphere(0.23f, 10, 5), Vec3(0, 0.25f, -0.01f), Vec3(0), Vec3(1, 0.6f, 1), content::palette::iron);
        add(*m, Mesh::box(Vec3(0.05f, 0.12f, 0.3f)), Vec3(0, 0.38f, 0), Vec3(0), Vec3(1), content::palette::iron * 0.8f);
    } else if (tier == 2) {  // gold crown with horns
        add(*m, Mesh::cylinder(0.2f, 0.08f, 10), Vec3(0, 0.33f, 0), Vec3(0), Vec3(1), content::palette::gold);
        add(*m, Mesh::cone(0.06f, 0.3f, 6), Vec3(-0.17f, 0.42f, 0), Vec3(0, 0, 30), Vec3(1), content::palette::gold);
        add(*m, Mesh::cone(0.06f, 0.3f, 6), Vec3(0.17f, 0.42f, 0), Vec3(0, 0, -30), Vec3(1), content::palette::gold);
    }
    if (kind == kLongRange)  // a green hood
        add(*m, Mesh::cone(0.26f, 0.42f, 8), Vec3(0, 0.3f, -0.04f), Vec3(-10, 0, 0), Vec3(1), kCloth[kind]);
    if (kind == kBackStab)  // a purple cowl, low over the eyes
        add(*m, Mesh::sphere(0.25f, 10, 6), Vec3(0, 0.22f, -0.04f), Vec3(0), Vec3(1, 0.85f, 1.05f), kCloth[kind] * 0.85f);
    return m;
}

std::shared_ptr<Mesh> torsoMesh(int tier, int kind) {
    const TierLook& t = kTier[tier];
    auto m = std::make_shared<Mesh>();
    add(*m, Mesh::cylinder(0.05f, 0.55f, 6), Vec3(0, 1.05f, 0), Vec3(0), Vec3(1), t.bone * 0.9f);  // spine
    for (int i = 0; i < 3; ++i)
        add(*m, Mesh::box(Vec3(0.42f - 0.06f * static_cast<float>(i), 0.05f, 0.22f)), Vec3(0, 1.28f - 0.12f * static_cast<float>(i), 0.02f),
            Vec3(0), Vec3(1), t.bone);
    add(*m, Mesh::box(Vec3(0.36f, 0.12f, 0.2f)), Vec3(0, 0.84f, 0), Vec3(0), Vec3(1), t.bone * 0.95f);  // pelvis
    add(*m, Mesh::box(Vec3(0.42f, 0.1f, 0.26f)), Vec3(0, 0.93f, 0), Vec3(0), Vec3(1), kCloth[kind]);    // belt
    if (kind == kBlast) {  // a powder vest
        add(*m, Mesh::box(Vec3(0.44f, 0.3f, 0.27f)), Vec3(0, 1.18f, 0), Vec3(0), Vec3(1), kCloth[kind]);
        add(*m, Mesh::cylinder(0.05f, 0.22f, 6), Vec3(-0.12f, 1.2f, 0.15f), Vec3(0), Vec3(1), content::palette::roofDark);
        add(*m, Mesh::cylinder(0.05f, 0.22f, 6), Vec3(0.12f, 1.2f, 0.15f), Vec3(0), Vec3(1), content::palette::roofDark);
    }
    if (kind == kLongRange)  // quiver
        add(*m, Mesh::cylinder(0.08f, 0.5f, 6), Vec3(0.1f, 1.2f, -0.18f), Vec3(0, 0, 20), Vec3(1), content::palette::plankDark);
    if (tier >= 1) {  // shoulder guards
        const eng::Color guard = tier == 1 ? content::palette::iron : content::palette::gold * 0.85f;
        add(*m, Mesh::sphere(0.11f, 8, 4), Vec3(-0.26f, 1.36f, 0), Vec3(0), Vec3(1, 0.6f, 1), guard);
        add(*m, Mesh::sphere(0.11f, 8, 4), Vec3(0.26f, 1.36f, 0), Vec3(0), Vec3(1, 0.6f, 1), guard);
    }
    return m;
}

// An arm or a leg hanging from its pivot.
std::shared_ptr<Mesh> limbMesh(int tier, float length) {
    const TierLook& t = kTier[tier];
    auto m = std::make_shared<Mesh>();
    add(*m, Mesh::cylinder(0.04f, length, 6), Vec3(0, -length * 0.5f, 0), Vec3(0), Vec3(1), t.bone);
    add(*m, Mesh::sphere(0.06f, 6, 4), Vec3(0, -length, 0), Vec3(0), Vec3(1), t.bone * 0.92f);
    return m;
}

std::shared_ptr<Mesh> weaponMesh(int tier, int kind) {
    auto m = std::make_shared<Mesh>();
    const eng::Color metal = tier == 2 ? content::palette::gold : tier == 1 ? eng::rgb(0xC9D3DA) : content::palette::iron;
    switch (kind) {
    case kMelee:  // sword, pointing forward from the fist
        add(*m, Mesh::box(Vec3(0.06f, 0.06f, 0.18f)), Vec3(0, 0, 0.05f), Vec3(0), Vec3(1), content::palette::plankDark);
        add(*m, Mesh::box(Vec3(0.28f, 0.05f, 0.05f)), Vec3(0, 0, 0.15f), Vec3(0), Vec3(1), metal * 0.8f);
        add(*m, Mesh::box(Vec3(0.08f, 0.03f, 0.75f)), Vec3(0, 0, 0.55f), Vec3(0), Vec3(1), metal);
        break;
    case kLongRange:  // bow across the fist, string behind
        add(*m, Mesh::box(Vec3(0.04f, 0.5f, 0.04f)), Vec3(0, 0.25f, 0.08f), Vec3(-20, 0, 0), Vec3(1), content::palette::bark);
        add(*m, Mesh::box(Vec3(0.04f, 0.5f, 0.04f)), Vec3(0, -0.25f, 0.08f), Vec3(20, 0, 0), Vec3(1), content::palette::bark);
        add(*m, Mesh::box(Vec3(0.01f, 0.95f, 0.01f)), Vec3(0, 0, -0.01f), Vec3(0), Vec3(1), content::palette::cream);
        add(*m, Mesh::cylinder(0.035f, 0.14f, 6), Vec3(0, 0, 0.1f), Vec3(0), Vec3(1), kCloth[kLongRange]);  // grip
        break;
    case kBlast:  // the burning fuse; the bomb itself has its own renderer (it glows when lit)
        add(*m, Mesh::cylinder(0.025f, 0.14f, 5), Vec3(0, 0.18f, 0.1f), Vec3(0), Vec3(1), content::palette::plank);
        add(*m, Mesh::sphere(0.05f, 6, 4), Vec3(0, 0.27f, 0.1f), Vec3(0), Vec3(1), eng::rgb(0xFFD04A));
        break;
    default:  // a short curved dagger
        add(*m, Mesh::box(Vec3(0.05f, 0.05f, 0.12f)), Vec3(0, 0, 0.03f), Vec3(0), Vec3(1), kCloth[kBackStab] * 0.7f);
        add(*m, Mesh::box(Vec3(0.05f, 0.02f, 0.32f)), Vec3(0, 0.02f, 0.25f), Vec3(12, 0, 0), Vec3(1), metal);
        break;
    }
    return m;
}

// The meshes of one template, built once and shared by all its skeletons.
struct Meshes {
    std::shared_ptr<const Mesh> head, torso, arm, leg, weapon, barFrame, barFill;
};
const Meshes& meshesOf(int tier, int kind) {
    static Meshes table[kTiers][kKinds];
    Meshes& m = table[tier][kind];
    if (!m.head) {
        m.head = headMesh(tier, kind);
        m.torso = torsoMesh(tier, kind);
        m.arm = limbMesh(tier, 0.55f);
        m.leg = limbMesh(tier, 0.8f);
        m.weapon = weaponMesh(tier, kind);
        auto frame = std::make_shared<Mesh>();
        // Half as large again as the first bars: they must read from the wave's pulled-back view.
        add(*frame, Mesh::box(Vec3(1.26f, 0.18f, 0.09f)), Vec3(0.6f, 0, 0), Vec3(0), Vec3(1), content::palette::ink);
        m.barFrame = frame;
        auto fill = std::make_shared<Mesh>();
        add(*fill, Mesh::box(Vec3(1.2f, 0.135f, 0.12f)), Vec3(0.6f, 0, 0), Vec3(0), Vec3(1), eng::rgb(0xD8402F));
        m.barFill = fill;
    }
    return m;
}

GameObject* burst(eng::Scene& s, const char* name, eng::Transform* parent, eng::Color c, int count, float y) {
    GameObject* g = s.createObject(name, parent);
    g->transform().setLocalPosition(Vec3(0, y, 0));
    auto* ps = g->addComponent<eng::ParticleSystem>();
    ps->burstCount = count;
    ps->startColor = c;
    ps->endColor = eng::Color(c.x, c.y, c.z, 0.0f);
    ps->startSpeed = 2.4f;
    ps->startSize = 0.14f;
    ps->startLifetime = 0.45f;
    ps->spreadAngle = 80.0f;
    return g;
}

GameObject* buildSkeleton(eng::Scene& s, int tier, int kind) {
    const TierLook& look = kTier[tier];
    GameObject* root = s.createObject("kulou" + std::to_string(tier * kKinds + kind + 1));
    root->setTag("Enemy");
    root->setLayer(kMonsterLayer);
    auto* body = root->addComponent<eng::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    body->setConstraints(eng::RigidbodyConstraints::FreezeRotation | eng::RigidbodyConstraints::FreezePositionY);
    const float h = 1.75f * look.size;
    // The body stands just clear of the ground: a resting contact per skeleton would cost the
    // physics step for nothing (the agent carries it, not the ground).
    root->addComponent<eng::CapsuleCollider>(0.32f * look.size, h - 0.15f, eng::CapsuleCollider::Axis::Y, Vec3(0, h * 0.5f + 0.075f, 0));
    auto* health = root->addComponent<Sylvark::Health>();
    health->type = 2;
    health->EnemyType = static_cast<float>(kind == kBlast ? 3 : 0);
    auto* agent = root->addComponent<eng::NavMeshAgent>();
    agent->setSpeed(look.speed);
    agent->setRadius(kAgentRadius * look.size);
    agent->setHeight(h);
    agent->setStoppingDistance(kStopping[kind]);
    agent->setAcceleration(12.0f);
    agent->setAngularSpeed(360.0f);
    // The cheapest avoidance: a wave is a loose crowd, and a level's peak of 150 and more
    // skeletons must fit a small part of the frame.
    agent->setAvoidanceQuality(0);
    auto* obstacle = root->addComponent<eng::NavMeshObstacle>(eng::NavMeshObstacle::Shape::Cylinder, Vec3(0.7f * look.size, h, 0.7f * look.size),
                                                              Vec3(0, h * 0.5f, 0));
    obstacle->setEnabled(false);
    // Blows and shoves nudge a skeleton that stands to fight: its hole is cut again only once
    // it has been pushed a good part of its own width, not at every nudge.
    obstacle->carveMoveThreshold = 0.3f * look.size;
    root->addComponent<eng::Animator>(skeletonController(kind));

    const Meshes& mesh = meshesOf(tier, kind);
    GameObject* pose = s.createObject("Body", &root->transform());
    pose->transform().setLocalScale(Vec3(look.size));
    part(s, "Ribs", &pose->transform(), mesh.torso, Vec3(0));
    part(s, "Head", &pose->transform(), mesh.head, Vec3(0, 1.42f, 0));
    GameObject* armR = part(s, "ArmR", &pose->transform(), mesh.arm, Vec3(0.27f, 1.34f, 0));
    GameObject* armL = part(s, "ArmL", &pose->transform(), mesh.arm, Vec3(-0.27f, 1.34f, 0));
    part(s, "LegL", &pose->transform(), mesh.leg, Vec3(-0.11f, 0.82f, 0));
    part(s, "LegR", &pose->transform(), mesh.leg, Vec3(0.11f, 0.82f, 0));
    // The bow is held in the left hand, everything else in the right.
    GameObject* weapon =
        part(s, "Weapon", kind == kLongRange ? &armL->transform() : &armR->transform(), mesh.weapon, Vec3(0, -0.57f, 0.02f));

    GameObject* launch = s.createObject("LaunchPoint", &root->transform());
    launch->transform().setLocalPosition(Vec3(0, 1.25f * look.size, 0.5f));

    // The bar: a frame and a fill scaled along x from its left end.
    GameObject* bar = s.createObject("HpBar", &root->transform());
    bar->transform().setLocalPosition(Vec3(-0.6f, h + 0.3f, 0));
    part(s, "Frame", &bar->transform(), mesh.barFrame, Vec3(0));
    health->healthBar = part(s, "Fill", &bar->transform(), mesh.barFill, Vec3(0));

    health->BeHitEfect = burst(s, "BeHit", &root->transform(), content::palette::cream, 10, 1.0f * look.size)->getComponent<eng::ParticleSystem>();
    health->DropEfect = burst(s, "Drop", &root->transform(), content::palette::gold, 14, 0.4f)->getComponent<eng::ParticleSystem>();

    GameObject* rattle = s.createObject("DeathAudio", &root->transform());
    auto* death = rattle->addComponent<eng::AudioSource>();
    death->clip = eng::AudioClip::load("sounds/bone.wav");
    death->volume = 0.8f;

    kBehaviour[kind](Parts{root, &launch->transform(), death, weapon, Sylvark::kMonsterTemplates[static_cast<std::size_t>(tier)][static_cast<std::size_t>(kind)]});
    return root;
}

} // namespace

void registerSkeletons(eng::ResourceRegistry& resources) {
    for (int tier = 1; tier <= kTiers; ++tier)
        for (int kind = 0; kind < kKinds; ++kind)
            resources.registerPrefab(kulouPath(tier, kind), [tier, kind](eng::Scene& s) { return buildSkeleton(s, tier - 1, kind); });
}

void preparePhysics(eng::Scene& scene) { eng::PhysicsWorld::of(scene).ignoreLayerCollision(kMonsterLayer, kMonsterLayer, true); }

std::string kulouPath(int tier, int kind) { return "Sylvark/Enemy/kulou" + std::to_string((tier - 1) * kKinds + kind + 1); }

} // namespace content::monsters

void content::registerMonsters(eng::ResourceRegistry& resources) { monsters::registerSkeletons(resources); }
