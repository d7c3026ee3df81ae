// Weapon models "Sylvark/Arms/1".."5" and shield models "Sylvark/Shield/1".."5", better with each
// number, and the drops "Sylvark/Prop/coin" and "Sylvark/Prop/Life".
//   weapon root  tag "Arms", pickup trigger, Arms; first child "Hit": the model's hit volume
//                (trigger box, disabled until a swing) with WeaponDamage, its AttackEffect and
//                SkillEffect; then the model and the waiting glow "Effects" (hidden)
//   shield root  tag "Shield", pickup trigger, Shield; the model and "Effects" (hidden)
#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"

#include "game/player/Arms.h"
#include "game/player/CoinAnimation.h"
#include "game/player/CoinImg.h"
#include "game/player/CoinProp.h"
#include "game/player/HpProp.h"
#include "game/player/Shield.h"
#include "game/player/WeaponDamage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace content {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

// One row per model number, read as kTiers[n - 1] by the weapon and shield builders. Numbers 1 to
// 5 are the valid range, and the lookups do not check it.
struct Tier {
    // Colours the axe blades, the buckler rim and the kite shield's plates, and tints the weapon's
    // SkillEffect.
    eng::Color metal;
    // Colours the axe handle and the band of the kite shields; the bucklers of numbers 1 and 2 do
    // not use it.
    eng::Color trim;
    // Scales the models and, through addSwingVolume, the weapon's hit box: its depth of 1.9
    // becomes about 2.5 at 1.32. The box centre is not scaled, so the box grows both ways from it.
    float size;
};
// Bronze, iron, steel, gold, crystal.
const Tier kTiers[5] = {
    {eng::rgb(0xB87333), palette::plank, 1.0f},
    {palette::iron, palette::plankDark, 1.08f},
    {eng::rgb(0xAFC3CF), palette::ink, 1.16f},
    {palette::gold, palette::roofDark, 1.24f},
    {eng::rgb(0x7FD6E8), palette::portal, 1.32f},
};

// Builds the particle child that buildArms and buildShield store in their component's Effects
// field. It is handed over switched off, so whoever holds that pointer has to activate it.
GameObject* glow(eng::Scene& s, eng::Transform* parent, eng::Color color) {
    GameObject* g = s.createObject("Effects", parent);
    auto* ps = g->addComponent<eng::ParticleSystem>();
    ps->looping = true;
    ps->playOnAwake = true;
    // With no burst the glow is an even trickle: 12 particles a second living 0.8 s keep about ten
    // in the air.
    ps->burstCount = 0;
    ps->rateOverTime = 12.0f;
    ps->startColor = color;
    // Same colour with zero alpha, so particles fade out without changing hue.
    ps->endColor = eng::Color(color.x, color.y, color.z, 0.0f);
    ps->startLifetime = 0.8f;
    ps->startSpeed = 0.6f;
    ps->gravityModifier = -0.1f;
    ps->spreadAngle = 30.0f;
    g->setActive(false);
    return g;
}

// Merges coloured primitives into one mesh, with the handle laid along +z by the 90 degree turn
// about x. The shape depends on n, so each call builds a new mesh, unlike the shared coin mesh.
std::shared_ptr<const Mesh> axeModel(int n) {
    const Tier& t = kTiers[n - 1];
    const float k = t.size;
    const bool doubleBlade = n >= 3;
    // The upper blade covers y from -0.01k to 0.29k and the lower from -0.18k to 0.02k, so they
    // overlap at the handle and leave no gap. The knob is cream for number 5 and darkened metal
    // for 3 and 4.
    if (doubleBlade)
        return merge({
            {Mesh::cylinder(0.04f, 0.95f * k, 6), Vec3(0, 0, 0.32f * k), Vec3(90, 0, 0), Vec3(1), t.trim},
            {Mesh::box(), Vec3(0, 0.14f * k, 0.72f * k), Vec3(0), Vec3(0.05f, 0.3f * k, 0.16f * k), t.metal},
            {Mesh::box(), Vec3(0, -0.08f * k, 0.72f * k), Vec3(0), Vec3(0.05f, 0.2f * k, 0.14f * k), t.metal},
            {Mesh::sphere(0.5f, 6, 4), Vec3(0, 0, 0.8f * k), Vec3(0), Vec3(0.09f), n == 5 ? palette::cream : t.metal * 0.8f},
        });
    // The bright cutting edge has a fixed thickness of 0.04. At k = 1 it spans y 0.25 to 0.29 and
    // so overlaps the blade, which ends at 0.26.
    return merge({
        {Mesh::cylinder(0.04f, 0.9f * k, 6), Vec3(0, 0, 0.3f * k), Vec3(90, 0, 0), Vec3(1), t.trim},
        {Mesh::box(), Vec3(0, 0.12f * k, 0.68f * k), Vec3(0), Vec3(0.05f, 0.28f * k, 0.15f * k), t.metal},
        {Mesh::box(), Vec3(0, 0.27f * k, 0.68f * k), Vec3(0), Vec3(0.04f, 0.04f, 0.2f * k), t.metal * 1.15f},
    });
}

// The face looks along +z, where the boss sits. In the kite form the lower point is a square
// turned 45 degrees, reaching down to about -0.54k; it is 0.049 thick against the plate's 0.05 so
// that their overlapping faces do not coincide and flicker.
std::shared_ptr<const Mesh> shieldModel(int n) {
    const Tier& t = kTiers[n - 1];
    const float k = t.size;
    // The metal disc is wider than the planks (0.7k against 0.62k) and its front lies further
    // back, so only a ring of it shows from the front.
    if (n <= 2)  // round buckler, planks with a rim
        return merge({
            {Mesh::cylinder(0.5f, 2.0f, 14), Vec3(0), Vec3(90, 0, 0), Vec3(0.62f * k, 0.03f, 0.62f * k), palette::plank},
            {Mesh::cylinder(0.5f, 2.0f, 14), Vec3(0, 0, -0.01f), Vec3(90, 0, 0), Vec3(0.7f * k, 0.025f, 0.7f * k), t.metal},
            {Mesh::sphere(0.5f, 8, 5), Vec3(0, 0, 0.06f), Vec3(0), Vec3(0.14f, 0.14f, 0.08f), t.metal * 1.2f},
        });
    // kite shields with a boss and a band
    return merge({
        {Mesh::box(), Vec3(0, 0.06f * k, 0), Vec3(0), Vec3(0.56f * k, 0.5f * k, 0.05f), t.metal},
        {Mesh::box(), Vec3(0, -0.26f * k, 0), Vec3(0, 0, 45), Vec3(0.4f * k, 0.4f * k, 0.049f), t.metal},
        {Mesh::box(), Vec3(0, 0, 0.03f), Vec3(0), Vec3(0.1f, 0.78f * k, 0.02f), t.trim},
        {Mesh::sphere(0.5f, 8, 5), Vec3(0, 0.08f, 0.05f), Vec3(0), Vec3(0.13f, 0.13f, 0.08f), palette::gold},
    });
}

// Assembles one weapon with two separate triggers: the pickup box on the root and the swing box on
// the "Hit" child, so that one can be switched without the other.
GameObject* buildArms(eng::Scene& s, int n) {
    GameObject* root = s.createObject("Arms" + std::to_string(n));
    root->setTag("Arms");
    // Reaches from z -0.1 to 1.1 along the handle and is the same for all five weapons; only the
    // swing box follows the tier's size.
    root->addComponent<eng::BoxCollider>(Vec3(0.6f, 0.6f, 1.2f), Vec3(0, 0, 0.5f))->setTrigger(true);
    auto* arms = root->addComponent<Sylvark::Arms>();

    // Created before the model and the glow so that it stays the first child; parenting anything
    // to the root earlier would take that place.
    GameObject* hit = s.createObject("Hit", &root->transform());
    addSwingVolume(*hit, kTiers[n - 1].size);
    auto* weapon = hit->addComponent<Sylvark::WeaponDamage>();
    // Uses the same settings as the looping sparks on the hero's built-in axe in HeroPrefab.cpp,
    // so a change to one needs the other to match. At 40 a second for 0.35 s, about 14 sparks are
    // alive once the opening burst has gone.
    auto fx = [&](const char* name, eng::Color c) {
        GameObject* g = s.createObject(name, &hit->transform());
        g->transform().setLocalPosition(Vec3(0, 0.15f, 0.7f));
        auto* ps = g->addComponent<eng::ParticleSystem>();
        ps->looping = true;
        ps->playOnAwake = true;
        ps->rateOverTime = 40.0f;
        ps->burstCount = 4;
        ps->startColor = c;
        ps->endColor = eng::Color(c.x, c.y, c.z, 0.0f);
        ps->startLifetime = 0.35f;
        ps->startSpeed = 1.5f;
        ps->startSize = 0.12f;
        ps->gravityModifier = 0.0f;
        g->setActive(false);
        return g;
    };
    weapon->AttackEffect = fx("AttackEffect", palette::cream);
    weapon->SkillEffect = fx("SkillEffect", kTiers[n - 1].metal);

    meshObject(s, "Model", &root->transform(), axeModel(n));
    arms->Effects = glow(s, &root->transform(), palette::gold);
    // Has to come after all the children are attached: setLayerDeep walks the hierarchy as it
    // stands, and a child added later would not get the layer.
    setLayerDeep(*root, kHeroLayer);
    return root;
}

// Follows the weapon's pattern without a hit volume: the root's only collider is the pickup
// trigger.
GameObject* buildShield(eng::Scene& s, int n) {
    GameObject* root = s.createObject("Shield" + std::to_string(n));
    root->setTag("Shield");
    root->addComponent<eng::BoxCollider>(Vec3(0.8f, 0.9f, 0.4f))->setTrigger(true);
    auto* shield = root->addComponent<Sylvark::Shield>();
    meshObject(s, "Model", &root->transform(), shieldModel(n));
    shield->Effects = glow(s, &root->transform(), palette::cream);
    setLayerDeep(*root, kHeroLayer);
    return root;
}

std::shared_ptr<const Mesh> coinMesh() {
    // Built on the first call and then shared by the dropped and the flying coins. The narrower,
    // darker disc is slightly thicker than the outer one, so it stands out on both faces.
    static const auto mesh = merge({
        {Mesh::cylinder(0.5f, 2.0f, 14), Vec3(0), Vec3(90, 0, 0), Vec3(0.5f, 0.04f, 0.5f), palette::gold},
        {Mesh::cylinder(0.5f, 2.0f, 14), Vec3(0), Vec3(90, 0, 0), Vec3(0.34f, 0.05f, 0.34f), palette::gold * 0.85f},
    });
    return mesh;
}

// A drop: a spinning coin or a heart, a trigger on layer 10 tagged "Prop".
GameObject* buildCoin(eng::Scene& s) {
    GameObject* root = s.createObject("coin");
    root->setTag("Prop");
    root->addComponent<eng::SphereCollider>(0.45f)->setTrigger(true);
    // The mesh sits on a child handed to CoinProp, so it can be turned or moved without disturbing
    // the root and its trigger.
    root->addComponent<Sylvark::CoinProp>()->Model = meshObject(s, "Model", &root->transform(), coinMesh());
    setLayerDeep(*root, kHeroLayer);
    return root;
}

GameObject* buildLife(eng::Scene& s) {
    GameObject* root = s.createObject("Life");
    root->setTag("Prop");
    root->addComponent<eng::SphereCollider>(0.5f)->setTrigger(true);
    auto* life = root->addComponent<Sylvark::HpProp>();
    // Two flattened spheres form the lobes and a box turned 45 degrees the point, its lowest
    // corner at about y -0.27. The two cream bars cross at z 0.1, just proud of the front. The
    // mesh is built once and shared by all hearts.
    static const auto mesh = merge({
        {Mesh::sphere(0.5f, 8, 5), Vec3(-0.11f, 0.08f, 0), Vec3(0), Vec3(0.3f, 0.3f, 0.2f), palette::heal},
        {Mesh::sphere(0.5f, 8, 5), Vec3(0.11f, 0.08f, 0), Vec3(0), Vec3(0.3f, 0.3f, 0.2f), palette::heal},
        {Mesh::box(), Vec3(0, -0.06f, 0), Vec3(0, 0, 45), Vec3(0.3f, 0.3f, 0.19f), palette::heal},
        {Mesh::box(), Vec3(0, 0.05f, 0.1f), Vec3(0), Vec3(0.16f, 0.05f, 0.02f), palette::cream},
        {Mesh::box(), Vec3(0, 0.05f, 0.1f), Vec3(0), Vec3(0.05f, 0.16f, 0.02f), palette::cream},
    });
    life->Model = meshObject(s, "Model", &root->transform(), mesh);
    setLayerDeep(*root, kHeroLayer);
    return root;
}

// A coin model thrown by CoinAnimation, with its clink.
GameObject* buildFlyingCoin(eng::Scene& s) {
    // The mesh is on the root itself, with no parent and no collider: this coin is only for show
    // and cannot be picked up through a trigger as buildCoin's can.
    GameObject* root = meshObject(s, "CoinImg", nullptr, coinMesh());
    root->transform().setLocalScale(Vec3(0.6f));
    auto* clink = root->addComponent<eng::AudioSource>();
    clink->clip = eng::AudioClip::load("sounds/coin.wav");
    root->addComponent<Sylvark::CoinImg>()->CoinAudio = clink;
    setLayerDeep(*root, kHeroLayer);
    return root;
}

// A coin thrown across the screen: a gold disc in its rim, with its clink.
GameObject* buildScreenCoin(eng::Scene& s) {
    GameObject* root = s.createObject("CoinImg");
    root->addComponent<eng::ui::RectTransform>(eng::Vec2(30.0f, 30.0f));
    auto* rim = root->addComponent<eng::ui::Image>();
    rim->color = eng::rgb(0xB8862B);
    // Neither image takes pointer hits, so a coin crossing a button does not swallow the click;
    // the inner face needs the same setting.
    rim->raycastTarget = false;
    GameObject* inner = s.createObject("Inner", &root->transform());
    // 20 units inside 30 leaves a rim 5 wide on each side.
    inner->addComponent<eng::ui::RectTransform>(eng::Vec2(20.0f, 20.0f));
    auto* face = inner->addComponent<eng::ui::Image>();
    face->color = palette::gold;
    face->raycastTarget = false;
    auto* clink = root->addComponent<eng::AudioSource>();
    clink->clip = eng::AudioClip::load("sounds/coin.wav");
    root->addComponent<Sylvark::CoinImg>()->CoinAudio = clink;
    return root;
}

// Slow off the mark, quick in the middle, settling at the end.
void easeCoins(Sylvark::CoinAnimation& anim) { anim.mMoveSpeedCurve.keys = {{0.0f, 0.3f}, {0.5f, 1.4f}, {1.0f, 0.6f}}; }

} // namespace

eng::GameObject* buildScreenCoinAnimation(eng::Scene& s, eng::Transform* canvas) {
    GameObject* g = s.createObject("CoinAnimation", canvas);
    auto* anim = g->addComponent<Sylvark::CoinAnimation>();
    // The coin is fetched by its path, so registerEquipment must have run before this is called.
    anim->mCoinPrefab.push_back(eng::Resources::load(kScreenCoinPath));
    easeCoins(*anim);
    // Canvas units: a flight across the screen takes about a second, starting within a coin's
    // width of the source.
    anim->mMoveSpeed = 700.0f;
    anim->startRangeOffect = 16.0f;
    return g;
}

// The world-space counterpart throws the mesh coin and leaves mMoveSpeed and startRangeOffect at
// the component's defaults, as the canvas-unit values would be far too large here.
eng::GameObject* buildCoinAnimation(eng::Scene& s, eng::Transform* parent) {
    GameObject* g = s.createObject("CoinAnimation", parent);
    auto* anim = g->addComponent<Sylvark::CoinAnimation>();
    anim->mCoinPrefab.push_back(eng::Resources::load(kFlyingCoinPath));
    easeCoins(*anim);
    return g;
}

// Only stores the builders under their paths. The coin paths must match those loaded by the two
// CoinAnimation builders above.
void registerEquipment(eng::ResourceRegistry& resources) {
    resources.registerPrefab(kFlyingCoinPath, buildFlyingCoin);
    resources.registerPrefab(kScreenCoinPath, buildScreenCoin);
    // The bound matches the rows of kTiers; a sixth model needs a sixth row first. The lambdas
    // capture n by value because they are called after the loop variable is gone.
    for (int n = 1; n <= 5; ++n) {
        resources.registerPrefab("Sylvark/Arms/" + std::to_string(n), [n](eng::Scene& s) { return buildArms(s, n); });
        resources.registerPrefab("Sylvark/Shield/" + std::to_string(n), [n](eng::Scene& s) { return buildShield(s, n); });
    }
    resources.registerPrefab("Sylvark/Prop/coin", buildCoin);
    resources.registerPrefab("Sylvark/Prop/Life", buildLife);
}

} // namespace content
