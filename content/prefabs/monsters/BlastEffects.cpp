// The bomb carrier's explosion: a flash sphere swelling to the blast's reach, a fireball,
// smoke and bone debris. Everything starts when the hidden effect object is first shown.
#include "content/prefabs/monsters/MonsterPrefabs.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <memory>

namespace content::monsters {

namespace {

using eng::GameObject;
using eng::Vec3;

// The setup shared by the three particle layers: they start by themselves and spread in all
// directions unless the caller narrows the angle.
eng::ParticleSystem* particles(eng::Scene& s, const char* name, eng::Transform* parent, float y) {
    GameObject* g = s.createObject(name, parent);
    g->transform().setLocalPosition(Vec3(0, y, 0));
    auto* ps = g->addComponent<eng::ParticleSystem>();
    ps->playOnAwake = true;
    ps->spreadAngle = 180.0f;
    return ps;
}

// Built on the first call and then shared by all blasts, since nothing in it depends on the
// radius.
eng::ControllerPtr flashController() {
    static const eng::ControllerPtr c = [] {
        auto clip = std::make_shared<eng::AnimationClip>("flash", 1.0f, false);
        // The channel finds its target by name, so it must match the "Flash" child made below.
        // Scale 1 is the full reach: with a radius of 2 the sphere starts at 0.5, reaches 2 after
        // 0.14 seconds, swells to 2.12 and shrinks to 1.8.
        clip->channel("Flash", eng::PoseProperty::Scale,
                      {{0.0f, Vec3(0.25f)}, {0.14f, Vec3(1.0f)}, {0.5f, Vec3(1.06f)}, {1.0f, Vec3(0.9f)}});
        auto ctl = std::make_shared<eng::AnimatorController>("blast");
        ctl->addState("Flash", clip);
        return eng::ControllerPtr(ctl);
    }();
    return c;
}

} // namespace

eng::GameObject* buildBlastEffects(eng::Scene& s, eng::Transform* parent, float radius) {
    GameObject* root = s.createObject("AttackEffects", parent);
    root->setLayer(kIgnoreRaysLayer);

    GameObject* flash = s.createObject("Flash", &root->transform());
    flash->transform().setLocalPosition(Vec3(0, 0.6f, 0));
    // The radius is in the mesh itself, which leaves the object's scale free for the animation.
    auto* glow = flash->addComponent<eng::MeshRenderer>(
        std::make_shared<eng::Mesh>(eng::Mesh::sphere(radius, 18, 12)), eng::Color(1.0f, 0.55f, 0.15f, 0.38f));
    glow->material().unlit = true;
    // Sits on the root, above the animated child, so it wakes together with the particles.
    root->addComponent<eng::Animator>(flashController());

    // Negative gravity makes the fire rise while each particle grows from 0.55 to 0.88 and fades
    // out.
    eng::ParticleSystem* fire = particles(s, "Fireball", &root->transform(), 0.9f);
    fire->burstCount = 70;
    fire->startSpeed = 5.5f;
    fire->startLifetime = 0.55f;
    fire->startSize = 0.55f;
    fire->endSizeFactor = 1.6f;
    fire->gravityModifier = -0.3f;
    fire->startColor = eng::Color(1.0f, 0.86f, 0.35f, 1.0f);
    fire->endColor = eng::Color(0.85f, 0.18f, 0.05f, 0.0f);

    // The longest part at 1.3 seconds, outlasting the one-second flash; hiding the root earlier
    // would cut the smoke off.
    eng::ParticleSystem* smoke = particles(s, "Smoke", &root->transform(), 1.0f);
    smoke->burstCount = 36;
    smoke->startSpeed = 1.8f;
    smoke->startLifetime = 1.3f;
    smoke->startSize = 0.8f;
    smoke->endSizeFactor = 2.2f;
    smoke->gravityModifier = -0.25f;
    smoke->startColor = eng::Color(0.32f, 0.28f, 0.26f, 0.9f);
    smoke->endColor = eng::Color(0.5f, 0.48f, 0.46f, 0.0f);

    // The opposite of fire and smoke: fast pieces of constant size in a narrower cone, pulled back
    // down by gravity above normal.
    eng::ParticleSystem* debris = particles(s, "Debris", &root->transform(), 0.8f);
    debris->burstCount = 28;
    debris->startSpeed = 7.5f;
    debris->startLifetime = 0.9f;
    debris->startSize = 0.13f;
    debris->endSizeFactor = 1.0f;
    debris->gravityModifier = 1.6f;
    debris->spreadAngle = 75.0f;
    debris->startColor = palette::cream;
    debris->endColor = eng::Color(palette::bark.x, palette::bark.y, palette::bark.z, 0.0f);

    // Hidden only once everything is in place, because activation is the trigger that starts the
    // flash and the particles.
    root->setActive(false);
    return root;
}

} // namespace content::monsters
