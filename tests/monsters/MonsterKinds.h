#pragma once
// The two kinds built the way their templates are: a back-stab skeleton and a bomb carrier,
// each with a kinematic body, a capsule, Health (type 2), an agent and an animator whose
// attack clip raises its blow event.
#include "MonsterFixture.h"

#include "game/monsters/BackBlowMonster.h"
#include "game/monsters/Blast.h"
#include "game/monsters/BlastMonster.h"

#include "engine/anim/AnimationClip.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace monstertest {

inline eng::ControllerPtr kindController() {
    static const eng::ControllerPtr c = [] {
        auto ctl = std::make_shared<eng::AnimatorController>("kind-test");
        ctl->addBool("Idle", true).addBool("Run").addBool("Attack").addBool("Setalth").addBool("Death");
        auto swing = std::make_shared<eng::AnimationClip>("attack", 1.0f, true);
        swing->event(0.55f, "OnAttack");
        ctl->addState("Idle", nullptr).addState("Attack", swing).addState("Death", nullptr);
        ctl->addAnyStateTransition("Death", {eng::AnimatorCondition::isTrue("Death")});
        ctl->addAnyStateTransition("Attack", {eng::AnimatorCondition::isTrue("Attack"), eng::AnimatorCondition::isFalse("Death")});
        ctl->addAnyStateTransition("Idle", {eng::AnimatorCondition::isFalse("Attack"), eng::AnimatorCondition::isFalse("Death")});
        return eng::ControllerPtr(ctl);
    }();
    return c;
}

inline GameObject* skeletonBody(eng::Scene& s, const char* name, Vec3 at, float enemyType, float stopping) {
    GameObject* g = s.createObject(name);
    g->setTag("Enemy");
    g->transform().setPosition(at);
    auto* body = g->addComponent<eng::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    g->addComponent<eng::CapsuleCollider>(0.32f, 1.75f, eng::CapsuleCollider::Axis::Y, Vec3(0, 0.875f, 0));
    auto* h = g->addComponent<Health>();
    h->type = 2;
    h->EnemyType = enemyType;
    auto* agent = g->addComponent<eng::NavMeshAgent>();
    agent->setSpeed(3.0f);
    agent->setRadius(0.35f);
    agent->setStoppingDistance(stopping);
    g->addComponent<eng::Animator>(kindController());
    return g;
}

inline BackBlowMonster* backStab(eng::Scene& s, Vec3 at) {
    eng::Scene::BuildScope build(s);
    GameObject* g = skeletonBody(s, "backstab", at, 0.0f, 1.3f);
    return g->addComponent<BackBlowMonster>();
}

struct Bomber {
    BlastMonster* monster = nullptr;
    Blast* blast = nullptr;
    eng::MeshRenderer* bomb = nullptr;
    GameObject* effects = nullptr;
};

// Blast volume of radius `radius` around the body's middle; a touch trigger of 0.7.
inline Bomber bomber(eng::Scene& s, Vec3 at, float radius = 3.0f) {
    eng::Scene::BuildScope build(s);
    GameObject* g = skeletonBody(s, "bomber", at, 3.0f, 0.5f);
    g->addComponent<eng::NavMeshObstacle>(eng::NavMeshObstacle::Shape::Cylinder, Vec3(0.7f, 1.75f, 0.7f))->setEnabled(false);
    Bomber b;
    b.monster = g->addComponent<BlastMonster>();
    GameObject* bomb = s.createObject("Bomb", &g->transform());
    bomb->transform().setLocalPosition(Vec3(0.3f, 0.9f, 0.2f));
    b.bomb = bomb->addComponent<eng::MeshRenderer>(eng::PrimitiveType::Sphere, eng::Color(0.15f, 0.15f, 0.15f, 1.0f));
    b.monster->Bomb = bomb;
    GameObject* volume = s.createObject("AttackBox", &g->transform());
    volume->setLayer(10);
    auto* sphere = volume->addComponent<eng::SphereCollider>(radius);
    sphere->setTrigger(true);
    sphere->setEnabled(false);
    b.blast = volume->addComponent<Blast>();
    b.blast->BlastObj = g;
    b.monster->AttackBox = sphere;
    b.effects = s.createObject("AttackEffects", &g->transform());
    b.effects->setActive(false);
    b.monster->AttackEffects = b.effects;
    GameObject* touch = s.createObject("Touch", &g->transform());
    touch->setLayer(10);
    auto* feel = touch->addComponent<eng::SphereCollider>(0.7f, Vec3(0, 0.9f, 0));
    feel->setTrigger(true);
    return b;
}

} // namespace monstertest
