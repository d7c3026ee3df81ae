/*
 * Drives one skeleton in two halves: update() measures how far off the hero is and on which side
 * of him the skeleton stands, and fixedUpdate() runs one state per physics step on those readings.
 * After a timed run-in the states go from Chase to GetAway, then to BackChase from the circling or
 * to Attack from close behind, and fall back when the hero turns round. Movement belongs either to
 * the nav agent or to direct writes to the transform, so states switch the agent on or off as they
 * take over. The damage itself comes from OnAttack(), not from the states.
 */
#include "game/monsters/BackBlowMonster.h"

#include "game/config/MonsterTemplates.h"
#include "game/monsters/MonsterPattern.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace Sylvark {

// Registered under the name the attack clip's event calls; the two strings must stay equal.
BackBlowMonster::BackBlowMonster() { bindMethod("OnAttack", [this] { OnAttack(); }); }

void BackBlowMonster::start() {
    RotateNum = eng::Random::range(0, 1);
    distanceNum = eng::Random::range(4, 6);
    animator = getComponent<eng::Animator>();
    agent = getComponent<eng::NavMeshAgent>();
    enableAgent(true);
    health_ = getComponent<Health>();
    if (eng::GameObject* h = scene().findWithTag("Player")) {
        nearbyPlayer = h;
        if (auto* pc = h->getComponent<PlayerController>()) {
            BackPos = pc->Back;
            PositivePos = pc->Positive;
        }
    }
    // Begins the run-in. currentState is still Dead, so fixedUpdate() leaves the skeleton alone
    // until update() has used up TimeInitial and switches to Chase.
    IsInitial = true;
    // The template's own numbers are its level-0 values.
    AttackNum = monster::LevelScaled(AttackNum, kMonsterAttackPerLevel[3]);
    // Scaled in place, so this may run only once per skeleton, and before the value is handed to
    // Health.
    HpNumber = monster::LevelScaled(HpNumber, kMonsterHpPerLevel);
    monster::SetHitPoints(health_.get(), HpNumber);
}

// A hero already marked destroyed counts as gone, even while the handle still yields him.
eng::GameObject* BackBlowMonster::hero() const {
    eng::GameObject* h = nearbyPlayer.get();
    return h && !h->destroyed() ? h : nullptr;
}

bool BackBlowMonster::behindHero() const {
    // BackPos and PositivePos are raw pointers to the hero's children, so hero() has to be checked
    // before either is read. With something missing the answer is "not behind", which holds back
    // the strike.
    if (!BackPos || !PositivePos || !hero()) return false;
    const eng::Vec3 at = transform().position();
    // Compares two distances instead of angles. With the points 1 behind and 1 ahead of him, a
    // skeleton 2 behind him measures 1 against 3 and is behind; level with him both are equal,
    // which counts as in front.
    return eng::distance(at, BackPos->position()) < eng::distance(at, PositivePos->position());
}

void BackBlowMonster::setBool(const char* name, bool v) {
    if (eng::Animator* a = animator.get()) a->setBool(name, v);
}

void BackBlowMonster::enableAgent(bool on) {
    if (eng::NavMeshAgent* a = agent.get()) a->setEnabled(on);
}

void BackBlowMonster::faceHeroWay(eng::GameObject& hero) {
    transform().setRotation(eng::quatFromEuler(eng::Vec3(0.0f, hero.transform().localEulerAngles().y, 0.0f)));
}

void BackBlowMonster::update() {
    // Dying: Health plays the death and removes the body; it no longer sneaks about meanwhile.
    if (Health* h = health_.get(); h && h->Hp <= 0.0f) {
        // The run-in also uses the Dead state, so the state alone cannot show that a death is new.
        // IsInitial covers a kill during the run-in; both are settled below, so the sound plays
        // once.
        if (IsInitial || currentState != FSMState::Dead) {
            enableAgent(false);
            monster::PlayUnlessMuted(DeathAudio.get());
        }
        currentState = FSMState::Dead;
        IsInitial = false;
        return;
    }
    eng::GameObject* h = hero();
    if (!h) return;
    const float dt = eng::Time::deltaTime();
    const eng::Vec3 heroAt = h->transform().position();
    if (IsInitial) {
        setBool("Run", true);
        TimeInitial -= dt;
        monster::FaceFlat(transform(), heroAt);
        transform().setPosition(transform().position() + transform().forward() * (kRunSpeed * dt));
        if (TimeInitial <= 0.0f) {
            IsInitial = false;
            currentState = FSMState::Chase;
        }
    }
    // Taken after the run-in step so that fixedUpdate() works with the distance from the new
    // position.
    Pursuitdistance = eng::distance(transform().position(), heroAt);
    TimePursuit -= dt;
    // TimePursuit is not refilled here, so it is a single delay: with the default of 1 second the
    // side is first judged in the frame the run-in ends, and in every frame with a hero after
    // that.
    if (TimePursuit <= 0.0f) IsPositive = !behindHero();
}

void BackBlowMonster::fixedUpdate() {
    eng::GameObject* h = hero();
    if (!h) {
        // The state stays as it is without a hero; only the flag is dropped so that the attack
        // clip does not go on striking at nothing.
        if (currentState == FSMState::Attack) setBool("Attack", false);
        return;
    }
    const float dt = eng::Time::fixedDeltaTime();
    switch (currentState) {
    case FSMState::Chase: chase(*h); break;
    case FSMState::GetAway: getAway(*h, dt); break;
    case FSMState::BackChase: backChase(*h, dt); break;
    case FSMState::Attack: attack(*h); break;
    case FSMState::Dead: break;
    }
}

void BackBlowMonster::chase(eng::GameObject& hero) {
    // Each step of charging refills the grace that backChase() uses up.
    TimeGetAway = kGetAwayGrace;
    enableAgent(true);
    if (Pursuitdistance < kCloseIn) {
        currentState = FSMState::GetAway;
        // getAway() runs along the skeleton's own forward axis, so the heading must be set at this
        // hand-over. Its distance was under 4, so it starts off running rather than circling.
        faceHeroWay(hero);
        return;
    }
    const eng::Vec3 heroAt = hero.transform().position();
    monster::Approach(agent.get(), transform().position(), heroAt);
    monster::FaceFlat(transform(), heroAt);
    setBool("Run", true);
    setBool("Attack", false);
    setBool("Idle", false);
    setBool("Setalth", false);
}

void BackBlowMonster::getAway(eng::GameObject& hero, float dt) {
    // This state writes the position itself, so the agent must not steer as well.
    enableAgent(false);
    if (!IsPositive && Pursuitdistance < static_cast<float>(attackRange)) {
        currentState = FSMState::Attack;
        return;
    }
    // With distanceNum 5, a skeleton that broke off just under 4 in front of the hero runs on
    // until it is 5 away, then starts to circle.
    if (Pursuitdistance < static_cast<float>(distanceNum)) {
        // Facing the way the hero faces: in front of him this runs it past and away, behind him
        // it carries it in.
        transform().setPosition(transform().position() + transform().forward() * (kRunSpeed * dt));
        setBool("Run", true);
        setBool("Setalth", false);
    } else {
        const eng::Vec3 heroAt = hero.transform().position();
        // Turning the offset from the hero keeps the radius unchanged. At 25 degrees per second, a
        // quarter circle round a hero who stands still takes 3.6 seconds.
        const float turn = (RotateNum == 0 ? kCircleSpeed : -kCircleSpeed) * dt;
        const eng::Vec3 at = transform().position();
        transform().setPosition(heroAt + eng::angleAxis(turn, eng::Vec3(0, 1, 0)) * (at - heroAt));
        monster::FaceFlat(transform(), heroAt);
        // FaceFlat() has just set a fresh yaw towards the hero, so the 70 degrees are added once
        // per step and do not pile up.
        eng::Vec3 euler = transform().localEulerAngles();
        euler.y += RotateNum == 0 ? -kTurnAway : kTurnAway;
        transform().setLocalEulerAngles(euler);
        // Asked afresh rather than read from IsPositive, because the skeleton has moved since the
        // last update(). The early return leaves the gait flags to backChase(), which sets them in
        // both of its branches.
        if (behindHero()) {
            currentState = FSMState::BackChase;
            return;
        }
        setBool("Run", false);
        setBool("Setalth", true);
    }
    setBool("Attack", false);
    setBool("Idle", false);
}

void BackBlowMonster::backChase(eng::GameObject& hero, float dt) {
    const eng::Vec3 heroAt = hero.transform().position();
    if (IsPositive) {
        // The 0.8 seconds add up over separate moments in front of the hero, since getting behind
        // him again does not refill them. Until they are gone the pursuit and even the strike
        // below carry on.
        TimeGetAway -= dt;
        if (TimeGetAway <= 0.0f) {
            enableAgent(true);
            TimeGetAway = kGetAwayGrace;
            currentState = FSMState::GetAway;
            faceHeroWay(hero);
            setBool("Setalth", false);
            setBool("Run", true);
            setBool("Attack", false);
            setBool("Idle", false);
            return;
        }
    }
    // Past 2 units the agent brings it closer; at 2 or less it stops and strikes from within this
    // state, without passing through Attack.
    if (Pursuitdistance > static_cast<float>(attackRange)) {
        enableAgent(true);
        monster::Approach(agent.get(), transform().position(), heroAt);
        monster::FaceFlat(transform(), heroAt);
        setBool("Attack", false);
        setBool("Run", true);
        setBool("Setalth", false);
    } else {
        enableAgent(false);
        setBool("Attack", true);
        setBool("Run", false);
        setBool("Setalth", false);
        monster::FaceFlat(transform(), heroAt);
    }
}

void BackBlowMonster::attack(eng::GameObject& hero) {
    if (!IsPositive && Pursuitdistance < static_cast<float>(attackRange)) {
        enableAgent(false);
        setBool("Attack", true);
        setBool("Run", false);
        setBool("Setalth", false);
        monster::FaceFlat(transform(), hero.transform().position());
        return;
    }
    // No grace here: as soon as the hero has turned or stepped out of reach it returns to Chase,
    // which sends it on to GetAway if he is still nearer than 4.
    currentState = FSMState::Chase;
    setBool("Attack", false);
}

void BackBlowMonster::OnAttack() { monster::Strike(hero(), AttackNum); }

} // namespace Sylvark
