/*
 * Aims a tower and fires its projectiles. start() settles the figures for the tower's Type; after
 * that each update() refreshes nearbyEnemy, turns the shooter and lets IntervalTime run past
 * Interval before calling OnAttack(). That takes a projectile from the pool and hands it the
 * target, the firing tower and the damage.
 */
#include "game/defence/Tower.h"
#include "game/core/SavedValue.h"
#include "game/core/Saturated.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/defence/ArcherArrow.h"
#include "game/core/PoolControl.h"
#include "game/defence/Trajectory.h"
#include "game/flow/GameManger.h"
#include "game/player/Health.h"
#include "game/presentation/AudioManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Sylvark {

namespace {
// What the stored level and the college's attack level add to a shot.
float shotBonus(int level, int attackLevel) {
    // Level 3 with attack level 2 adds 12 + 12 = 24, so an archer's shot does 34 and a cannon's
    // 44.
    return static_cast<float>(sat::add(sat::mul(4, level), sat::mul(6, attackLevel)));
}
} // namespace

float Tower::ShotDamage(int type, int level, int attackLevel) {
    return (type == 1 ? 20.0f : 10.0f) + shotBonus(level, attackLevel);
}

// With a base of 200, level 2 and health level 1 give 200 + 1600 + 700 = 2500.
float Tower::FullHealth(float base, int level, int hpLevel) { return base + static_cast<float>(sat::add(sat::mul(800, level), sat::mul(700, hpLevel))); }

void Tower::start() {
    if (Type == 1) {
        AttackNumber = 20.0f;
        Range = 4.0f;
        Interval = 3.0f;
    } else {
        AttackNumber = 10.0f;
        if (gongshou) animator = gongshou->gameObject().getComponent<eng::Animator>();
    }
    // HpNumber is both the base and the result, so running this twice on one tower would add the
    // bonus twice.
    HpNumber = FullHealth(HpNumber, saved::Level(), saved::DefenseTowerHP());
    if (Health* h = getComponent<Health>()) h->Hp = h->total_power = h->MaxHp = HpNumber;
}

void Tower::UpdatePos() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm) return;
    const eng::Vec3 at = transform().position();
    float best = INFINITY;
    for (const auto& h : gm->mEnemyList) {
        eng::GameObject* g = h.get();
        if (!g || g->destroyed()) continue;
        const eng::Vec3 d = g->transform().position() - at;
        // Squared distances order the same way as real ones and save a square root per monster.
        const float sq = glm::dot(d, d);
        if (sq < best) {
            best = sq;
            // With no live monster in the list nearbyEnemy keeps its last value, so update() has
            // to check it again before use.
            nearbyEnemy = h;
        }
    }
}

void Tower::setAiming(bool attacking) {
    if (Type != 0) return;
    if (eng::Animator* a = animator.get()) {
        a->setBool("Idle", !attacking);
        a->setBool("Attack", attacking);
    }
}

void Tower::update() {
    UpdatePos();
    if (!alive(GameManger::_instance)) return;
    eng::GameObject* enemy = nearbyEnemy.get();
    if (enemy && !enemy->destroyed() && glm::distance(enemy->transform().position(), transform().position()) < Range) {
        if (gongshou) AxisLookAt(*gongshou, enemy->transform().position(), transform().forward());
        else reportMissing(reportedShooter_, *this, "gongshou", "aiming");
        // The time counts only while a monster is in range and is kept when it leaves, so the next
        // one may be shot at sooner.
        IntervalTime += eng::Time::deltaTime();
        if (IntervalTime > Interval) {
            setAiming(true);
            OnAttack(*enemy);
            IntervalTime = 0.0f;
        }
        // Returning here keeps the attack pose between shots; it ends only when no monster is in
        // range.
        return;
    }
    setAiming(false);
}

void Tower::AxisLookAt(eng::Transform& tr_self, const eng::Vec3& lookPos, const eng::Vec3& directionAxis) {
    const eng::Quat r = tr_self.rotation();
    const eng::Vec3 p = tr_self.position();
    // A cannon turns the opposite direction onto the monster, an archer the given one.
    fromDir = r * (Type != 0 ? -directionAxis : directionAxis);
    const eng::Vec3 to = lookPos - p;
    const eng::Vec3 c = glm::cross(fromDir, to);
    const float lf = glm::length(fromDir), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(glm::dot(fromDir, to) / (lf * lt), -1.0f, 1.0f));
    eng::Vec3 axis;
    // The cross product vanishes both when already aimed and when facing straight away; the angle,
    // near 0 or near pi, tells the two apart.
    if (glm::length(c) > 1e-6f) axis = glm::normalize(c);
    else if (angle > 1.0f) axis = eng::Vec3(0, 1, 0);  // facing straight away: half a turn about the vertical
    else return;
    tr_self.setRotation(glm::angleAxis(angle, axis) * r);
    // Keeps only the turn about the vertical, so the shooter stays upright when the monster is
    // higher or lower.
    tr_self.setLocalEulerAngles(eng::Vec3(0.0f, tr_self.localEulerAngles().y, 0.0f));
}

void Tower::OnAttack(eng::GameObject& tag) {
    if (!LaunchPoint) {
        reportMissing(reportedLaunch_, *this, "LaunchPoint", "the shot");
        return;
    }
    // Raised for this one shot and set back to baseAttack() on both ways out; otherwise the bonus
    // would pile up from shot to shot.
    AttackNumber += shotBonus(saved::Level(), saved::DefenseTowerAttack());
    eng::Transform* from = LaunchPoint;
    AudioManager* audio = alive(AudioManager::_instance);
    if (Type == 1) {
        if (eng::GameObject* g = PoolControl::Instance().Spawn(kShellPath, *from)) {
            g->transform().setPosition(from->position());
            g->transform().setLocalEulerAngles(from->localEulerAngles());
            if (auto* t = g->getComponent<Trajectory>()) {
                // Spawning does not start the flight; Trajectory reads these values when it
                // launches, so setting them after Spawn() is in time.
                t->target = &tag;
                t->targetObj = &gameObject();
                t->type = 2;
                t->ShellAttackNum = AttackNumber;
            }
        }
        if (audio) audio->PlaylTurretClick();
        AttackNumber = baseAttack();
        return;
    }
    if (eng::GameObject* g = PoolControl::Instance().Spawn(ArcherArrow::kPoolKey, transform())) {
        Cube = g;
        if (auto* arrow = g->getComponent<ArcherArrow>()) {
            arrow->target = &tag;
            arrow->targetObj = &gameObject();
            arrow->type = 1;
            arrow->AttackNum = AttackNumber;
        }
        g->transform().setPosition(from->position());
        g->transform().setLocalEulerAngles(from->localEulerAngles());
    }
    if (audio) audio->PlaylBartizanClick();
    AttackNumber = baseAttack();
}

} // namespace Sylvark
