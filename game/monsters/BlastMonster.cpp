/*
 * Walks a bomb carrier to its target and turns each trigger, whether reach, touch or blow, into a
 * call of LightFuse(). That schedules OpenAttackBox(), which opens the blast volume; fixedUpdate()
 * then counts down to OnDath(), which kills and removes the skeleton. Triggers repeat and nothing
 * cancels a scheduled call, so the later steps must bear being called more than once.
 */
#include "game/monsters/BlastMonster.h"

#include "game/config/MonsterTemplates.h"
#include "game/core/Alive.h"
#include "game/flow/GameManger.h"
#include "game/monsters/MonsterPattern.h"
#include "game/player/Health.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace Sylvark {

namespace {

const eng::Color kLitBomb(1.0f, 0.12f, 0.05f, 1.0f);

} // namespace

BlastMonster::BlastMonster() {
    // invoke() finds its delayed calls by these names, so the strings here and there must match.
    bindMethod("OpenAttackBox", [this] { OpenAttackBox(); });
    bindMethod("OnDath", [this] { OnDath(); });
}

void BlastMonster::start() {
    currentState = FSMState::Chase;
    animator = getComponent<eng::Animator>();
    agent = getComponent<eng::NavMeshAgent>();
    stopNav = getComponent<eng::NavMeshObstacle>();
    if (eng::NavMeshAgent* a = agent.get()) a->setEnabled(true);
    if (eng::GameObject* b = Bomb.get()) _renderer = b->getComponentInChildren<eng::MeshRenderer>(true);
    health_ = getComponent<Health>();
    HpNumber = monster::LevelScaled(HpNumber, kMonsterHpPerLevel);  // from the template's level-0 value
    monster::SetHitPoints(health_.get(), HpNumber);
}

void BlastMonster::chooseTarget() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm) return;
    const eng::Vec3 from = transform().position();
    float best = INFINITY;
    // Looks for the nearest active tower; squared distances give the same order without a root.
    // The choice is made anew every frame, so a nearer tower takes over at once.
    for (const auto& h : gm->mAttackTager) {
        eng::GameObject* g = alive(h);
        if (!g || !g->activeInHierarchy() || !g->compareTag("ArrowTower")) continue;
        IsArrowTower = true;
        const eng::Vec3 d = g->transform().position() - from;
        const float sq = glm::dot(d, d);
        if (sq < best) {
            best = sq;
            nearbyPlayer = g;
        }
    }
    // Once a tower has been listed it keeps to towers, even to where the last one fell.
    if (!IsArrowTower && !gm->mAttackTager.empty())
        if (eng::GameObject* first = alive(gm->mAttackTager.front())) nearbyPlayer = first;
}

void BlastMonster::update() {
    // Comes before the death check on purpose: a blow that also takes the last hit points finds
    // the state not yet Dead, so the fuse is lit and the bomb still goes off.
    if (IsPlayerAttack) LightFuse();
    chooseTarget();
    if (Health* h = health_.get(); h && h->Hp <= 0.0f && currentState != FSMState::Dead) {
        monster::PlayUnlessMuted(DeathAudio.get());
        currentState = FSMState::Dead;
        // Felled by another's blast with its own fuse cold, it lies where it fell: its agent
        // would carry the body on along the last path.
        if (!fuseLit_)
            if (eng::NavMeshAgent* a = agent.get()) a->setEnabled(false);
    }
}

void BlastMonster::fixedUpdate() {
    Health* h = health_.get();
    // A knock-back halts walking and attacking, but not the countdown of an open blast below.
    if (!h || !h->IsRepel) {
        switch (currentState) {
        case FSMState::Chase: chase(); break;
        case FSMState::Attack: attack(); break;
        case FSMState::Dead:
        case FSMState::Idle: break;
        }
    }
    if (eng::SphereCollider* box = AttackBox.get(); box && box->enabled()) {
        // With the defaults the volume opens 2 seconds after the first lighting, death follows 0.5
        // later and removal another 0.5 after that, about 3 seconds in all. Once DathTime is used
        // up, OnDath() is called in every further step.
        DathTime -= eng::Time::fixedDeltaTime();
        if (DathTime <= 0.0f) OnDath();
    }
}

void BlastMonster::chase() {
    eng::NavMeshAgent* a = agent.get();
    monster::Walk(a, stopNav.get());
    if (IsPlayerAttack) {
        LightFuse();
        return;
    }
    eng::GameObject* target = nearbyPlayer.get();
    if (!target) {
        if (a) a->resetPath();
        return;
    }
    const eng::Vec3 goal = target->transform().position();
    // The path aims 0.4 short of the goal, inside the reach of 1, so this test is met before the
    // walk ends.
    if (eng::distance(transform().position(), goal) < static_cast<float>(attackRange)) {
        currentState = FSMState::Attack;
        return;
    }
    monster::Approach(a, transform().position(), goal, kReachAim);
    monster::FaceFlat(transform(), goal);
}

void BlastMonster::attack() {
    monster::Stand(agent.get(), stopNav.get());
    eng::GameObject* target = nearbyPlayer.get();
    if (!target) return;
    const eng::Vec3 goal = target->transform().position();
    // A target that moves off is followed again, but a fuse already lit burns on. At exactly the
    // reach neither state hands over, so the two do not flicker.
    if (eng::distance(transform().position(), goal) > static_cast<float>(attackRange)) {
        currentState = FSMState::Chase;
        return;
    }
    LightFuse();
    monster::FaceFlat(transform(), goal);
}

void BlastMonster::LightFuse() {
    // A body whose fuse was never lit is no bomb any more: a later blow or touch wakes nothing.
    if (currentState == FSMState::Dead && !fuseLit_) {
        // Clearing the flag stops update() from calling here again every frame.
        IsPlayerAttack = false;
        return;
    }
    fuseLit_ = true;
    if (eng::MeshRenderer* r = _renderer.get()) {
        r->material().color = kLitBomb;
        r->material().unlit = true;  // it glows, whatever the light
    }
    if (eng::NavMeshAgent* a = agent.get(); a && a->enabled()) a->resetPath();
    if (eng::Animator* an = animator.get()) an->setBool("Idle", true);
    // Called again in each step within reach, this adds further calls but does not put off the
    // first, so the delay counts from the first lighting.
    invoke("OpenAttackBox", attackdelay);
}

void BlastMonster::OpenAttackBox() {
    // Every lighting scheduled one of these; the bang belongs to the first.
    const bool first = !(AttackBox && AttackBox->enabled());
    if (first) monster::PlayUnlessMuted(BlastAudio.get());
    if (eng::GameObject* fx = AttackEffects.get()) fx->setActive(true);
    // From here fixedUpdate() sees the volume open and starts using up DathTime.
    if (eng::SphereCollider* box = AttackBox.get()) box->setEnabled(true);
    invoke("OnDath", 1.0f);
}

void BlastMonster::OnDath() {
    if (Health* h = health_.get()) h->EnemyDath();
    // Calls arrive from the countdown and from each delayed invoke; the removal may be scheduled
    // only once.
    if (!removalScheduled_) {
        removalScheduled_ = true;
        scene().destroy(&gameObject(), 0.5f);
    }
}

// The hero has neither tag, so bumping into him lights nothing; for him the distance test in
// chase() and attack() decides.
void BlastMonster::touched(eng::GameObject& other) {
    if (other.compareTag("wallOne") || other.compareTag("ArrowTower")) LightFuse();
}

void BlastMonster::onTriggerEnter(eng::Collider& other) { touched(other.gameObject()); }

void BlastMonster::onCollisionEnter(const eng::Collision& c) {
    if (c.gameObject) touched(*c.gameObject);
}

} // namespace Sylvark
