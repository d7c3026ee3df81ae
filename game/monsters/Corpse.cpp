/*
 * Runs a skeleton that walks to a target and hits or shoots it. update() picks the target and
 * notices death, while fixedUpdate() acts on both through the states Seek, Chase, Attack and Dead.
 * The states only move the body and set animation flags; damage leaves through OnAttack() for a
 * direct blow or Attack1() for an arrow, both bound by name and using the AttackNum scaled in
 * start().
 */
#include "game/monsters/Corpse.h"

#include "game/config/MonsterTemplates.h"
#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PoolControl.h"
#include "game/defence/Trajectory.h"
#include "game/flow/GameManger.h"
#include "game/monsters/MonsterPattern.h"
#include "game/player/Health.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>

namespace Sylvark {

Corpse::Corpse() {
    bindMethod("OnAttack", [this] { OnAttack(); });
    bindMethod("Attack1", [this] { Attack1(); });
}

void Corpse::start() {
    health_ = getComponent<Health>();
    animator = getComponent<eng::Animator>();
    agent = getComponent<eng::NavMeshAgent>();
    stopNav = getComponent<eng::NavMeshObstacle>();
    // A missing agent is reported and the skeleton carries on, which is why later uses of the
    // agent test it first.
    if (agent) agent->setEnabled(true);
    else reportMissing(reportedAgent_, *this, "its navigation agent", "walking");
    currentState = FSMState::Seek;
    // The template's own numbers are its level-0 values.
    const int kind = Type == 0 ? 0 : 1;
    // Any Type other than 0 takes the second row. The scaling overwrites the template's value, so
    // it must not run twice on one skeleton.
    AttackNum = monster::LevelScaled(AttackNum, kMonsterAttackPerLevel[kind]);
    HpNumber = monster::LevelScaled(HpNumber, kMonsterHpPerLevel);
    monster::SetHitPoints(health_.get(), HpNumber);
}

void Corpse::update() {
    // A wall in the way takes precedence over the usual choice; otherwise ChooseTarget() could
    // turn it back to the goal it cannot reach.
    if (eng::GameObject* wall = blocked_.Wall()) {
        if (nearbyPlayer.get() != wall) nearbyPlayer = wall;
    } else if (GameManger* gm = alive(GameManger::_instance)) {
        monster::ChooseTarget(transform().position(), gm->mAttackTager, nearbyPlayer);
    }
    // Set after the choice of target and repeated each frame, so a state change made in
    // fixedUpdate() cannot undo a death.
    if (Health* h = health_.get(); h && h->Hp <= 0.0f) currentState = FSMState::Dead;
}

void Corpse::fixedUpdate() {
    // A knock-back suspends every state, Dead included, so the timer that removes the body waits
    // as well.
    if (Health* h = health_.get(); h && h->IsRepel) return;
    switch (currentState) {
    case FSMState::Seek:
        // Seek only waits for the first target. One lost later is handled inside Chase and Attack,
        // which stay put until update() supplies another.
        if (nearbyPlayer) {
            if (eng::NavMeshAgent* a = agent.get()) a->resetPath();
            currentState = FSMState::Chase;
        }
        break;
    case FSMState::Chase: chase(); break;
    case FSMState::Attack: attack(); break;
    case FSMState::Dead: dead(); break;
    case FSMState::Wander: break;
    }
}

void Corpse::setRun(bool run, bool attacking) {
    if (eng::Animator* a = animator.get()) {
        a->setBool("Run", run);
        a->setBool("Attack", attacking);
    }
}

void Corpse::chase() {
    eng::NavMeshAgent* a = agent.get();
    monster::Walk(a, stopNav.get());
    eng::GameObject* target = nearbyPlayer.get();
    if (!target) {
        if (a) a->resetPath();
        return;
    }
    const eng::Vec3 goal = target->transform().position();
    // Reaching the goal is strictly nearer than attackRange and leaving it strictly farther, so a
    // target exactly at the limit causes no switching.
    if (glm::distance(transform().position(), goal) < attackRange) {
        blocked_.Moving();
        currentState = FSMState::Attack;
        return;
    }
    // Feeds the progress of the walk to blocked_; a wall it settles on becomes the target in the
    // next update().
    if (GameManger* gm = alive(GameManger::_instance))
        blocked_.Step(transform().position(), eng::Time::fixedDeltaTime(), attackRange, gm->mAttackTager);
    monster::Approach(a, transform().position(), goal);
    monster::FaceFlat(transform(), goal);
    setRun(true, false);
}

void Corpse::attack() {
    monster::Stand(agent.get(), stopNav.get());
    eng::GameObject* target = nearbyPlayer.get();
    if (!target) {
        // The state stays Attack, but the clip must stop or its events would keep firing without a
        // target.
        if (eng::Animator* an = animator.get()) an->setBool("Attack", false);
        return;
    }
    const eng::Vec3 goal = target->transform().position();
    if (glm::distance(transform().position(), goal) > attackRange) {
        currentState = FSMState::Chase;
        if (eng::Animator* an = animator.get()) an->setBool("Attack", false);
        return;
    }
    setRun(false, true);
    monster::FaceFlat(transform(), goal);
}

void Corpse::dead() {
    // The first step in Dead does the one-time work: the path is dropped while the agent is still
    // enabled, the timer is zeroed and the sound plays. Counting begins with the next step.
    if (!firstInDead) {
        firstInDead = true;
        if (eng::NavMeshAgent* a = agent.get()) {
            a->resetPath();
            a->setEnabled(false);
        }
        disappearTimer = 0.0f;
        disappeared = false;
        monster::PlayUnlessMuted(DeathAudio.get());
        return;
    }
    if (disappeared) return;
    if (disappearTimer > disappearTime) {
        // Leaves the list of live monsters before being destroyed, so that those who read it do
        // not meet a dead entry. Entries are matched by address.
        if (GameManger* gm = alive(GameManger::_instance))
            std::erase_if(gm->mEnemyList, [this](const eng::Handle<eng::GameObject>& h) { return h.get() == &gameObject(); });
        scene().destroy(&gameObject());
        disappeared = true;
    }
    disappearTimer += eng::Time::fixedDeltaTime();
}

// Strikes whatever is the target when the clip's event fires, which may differ from the one the
// swing began with.
void Corpse::OnAttack() { monster::Strike(nearbyPlayer.get(), AttackNum); }

void Corpse::Attack1() {
    eng::GameObject* target = nearbyPlayer.get();
    // The event can come after the target has gone, and an arrow needs something to fly at.
    if (!target || target->destroyed()) return;
    if (!LaunchPoint) {
        reportMissing(reportedLaunch_, *this, "LaunchPoint", "the shot");
        return;
    }
    eng::GameObject* g = PoolControl::Instance().Spawn(kArrowPath, *LaunchPoint);
    if (!g) return;
    g->transform().setPosition(LaunchPoint->position());
    g->transform().setLocalRotation(LaunchPoint->localRotation());
    if (auto* t = g->getComponent<Trajectory>()) {
        // The arrow gets its target, its shooter and its damage on every shot, as one taken from
        // the pool may still hold those of an earlier flight.
        t->target = target;
        t->targetObj = &gameObject();
        t->type = 1;
        t->AttackNum = AttackNum;
    }
}

} // namespace Sylvark
