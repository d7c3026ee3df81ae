/*
 * Flies a projectile along a parabola and ends it on a hit, after a burst or at a time limit.
 * Launch() begins each flight, called by start() for a fresh copy and by update() for a reused
 * one. update() then moves it until the distance is covered, and handles the landing once Touch()
 * has set IsGround. Spawn() restores what the previous flight changed, and UnSpwan() drops the
 * targets and pending calls.
 */
#include "game/defence/Trajectory.h"

#include "game/core/MissingLink.h"
#include "game/core/PoolControl.h"
#include "game/defence/ShellAttack.h"
#include "game/player/Health.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace Sylvark {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
} // namespace

// Registers the name that the delayed invoke() calls use.
Trajectory::Trajectory() { bindMethod("DeleteSelf", [this] { DeleteSelf(); }); }

void Trajectory::start() { Launch(); }

void Trajectory::Launch() {
    launchPending_ = false;
    if (!templateKept_) {
        templateKept_ = true;
        // Must be saved before the first flight overwrites height below, and before a landing
        // makes the sphere solid.
        templateHeight_ = height;
        if (auto* sphere = getComponent<eng::SphereCollider>()) templateTrigger_ = sphere->isTrigger();
    }
    if (type == 2 && !ShellRend) ShellRend = getComponent<eng::MeshRenderer>();
    eng::GameObject* aim = target.get();
    // Without a target the flight has zero length and ends with its first step.
    const eng::Vec3 stop = aim ? aim->transform().position() : transform().position();
    Fire(transform().position(), stop);
    invoke("DeleteSelf", kMaxLife);
    // The arc rises half the distance to the target, but at least kMinHeight: 10 units away gives
    // 5, 2 units away gives 1.86.
    if (aim) height = std::max(0.5f * glm::distance(transform().position(), stop), kMinHeight);
    if (type == 2) {
        if (eng::GameObject* blast = ShellAttack.get()) {
            if (auto* area = blast->getComponent<Sylvark::ShellAttack>()) area->AttackNum = ShellAttackNum;
        } else {
            reportMissing(reportedBlast_, *this, "ShellAttack", "the shell's burst");
        }
        transform().setEulerAngles(eng::Vec3(0.0f));
    }
}

float Trajectory::GetAngleToStop(const eng::Vec3& startPos, const eng::Vec3& stopPos) {
    const float dx = stopPos.x - startPos.x;
    const float dz = stopPos.z - startPos.z;
    if (dx == 0.0f && dz == 0.0f) return 0.0f;
    if (dz == 0.0f) return dx > 0.0f ? 90.0f : -90.0f;
    if (dx == 0.0f && dz < 0.0f) return 180.0f;
    // atan covers only -90 to 90 degrees, so headings with negative dz are shifted by half a turn:
    // dx 1, dz -1 gives -45 + 180 = 135.
    const float a = std::atan(dx / dz) * kRadToDeg;
    if (dz > 0.0f) return a;
    return dx > 0.0f ? a + 180.0f : a - 180.0f;
}

void Trajectory::Fire(const eng::Vec3& start, const eng::Vec3& stop) {
    _startPos = start;
    _stopPos = stop;
    _angleToStop = GetAngleToStop(start, stop);
    _startHeight = start.y;
    _stopHeight = stop.y;
    _curDistance = 0.0f;
    const float dx = stop.x - start.x, dz = stop.z - start.z;
    // Only the horizontal distance counts; SetNextStep() works out the height from the share of it
    // already flown.
    _totalDistance = std::sqrt(dx * dx + dz * dz);
    transform().setPosition(start);
    _curPos = start;
    if (type != 2) {
        const eng::Vec3 e = transform().eulerAngles();
        // Negative pitch is nose up here, the same value SetNextStep() gives at distance 0.
        const float pitch = rotateX > 0.0f ? -rotateX : e.x;
        _curRotation = eng::Vec3(pitch, _angleToStop, e.z);
        transform().setEulerAngles(_curRotation);
    }
    _isFiring = true;
}

void Trajectory::SetNextStep() {
    const float step = speed * eng::Time::deltaTime();
    _curPos.x += std::sin(_angleToStop * kDegToRad) * step;
    _curPos.z += std::cos(_angleToStop * kDegToRad) * step;
    const float d = _curDistance + step;
    _curDistance = d;
    const float T = _totalDistance, h = height;
    // Zero length (a target straight above or below): the shot ends where it started.
    if (T > 0.0f) _curPos.y = _startHeight + (d / T) * (_stopHeight - _startHeight) + 4.0f * h * d * (T - d) / (T * T);
    else _curPos = _startPos;
    transform().setPosition(_curPos);
    if (type != 2 && rotateX > 0.0f && T > 0.0f) {
        // Pitch runs evenly from -rotateX at the start through 0 at the top to rotateX at the end:
        // with 45, a quarter of the way gives -22.5.
        const float pitch = -(1.0f - 2.0f * d / T) * rotateX;
        _curRotation.x = pitch;
        transform().setEulerAngles(_curRotation);
    }
}

void Trajectory::UpdateArrow() {
    SetNextStep();
    // Arriving only stops the motion. Landing needs a touch of the ground, which alone sets
    // IsGround.
    if (IsArrived()) _isFiring = false;
}

void Trajectory::Spawn() {
    // A fresh copy starts with start(); a reused one with its next update.
    launchPending_ = templateKept_;
    if (!templateKept_) return;
    height = templateHeight_;
    _isFiring = false;
    IsGround = false;
    TimeAd = 0.0f;
    _curDistance = _totalDistance = 0.0f;
    if (auto* sphere = getComponent<eng::SphereCollider>()) sphere->setTrigger(templateTrigger_);
    // A shell's last flight ended with its ball hidden and its burst open.
    if (eng::MeshRenderer* r = ShellRend.get()) r->setEnabled(true);
    for (auto* g : {ShellAttack.get(), ShellEffect.get(), ShellEffect_1.get()})
        if (g) g->setActive(false);
}

void Trajectory::UnSpwan() {
    // Without this a DeleteSelf still pending from this flight could end the next one early.
    cancelInvoke();
    launchPending_ = false;
    _isFiring = false;
    IsGround = false;
    target.reset();
    targetObj.reset();
}

void Trajectory::update() {
    if (launchPending_) Launch();
    if (_isFiring) UpdateArrow();
    if (!IsGround) return;
    TimeAd += eng::Time::deltaTime();
    if (TimeAd < 1.0f) {
        // Once solid, the sphere reports the ground through onCollisionStay(), which skips it, so
        // a shell that has cleared IsGround does not burst again.
        if (auto* sphere = getComponent<eng::SphereCollider>()) sphere->setTrigger(false);
        const eng::Vec3 slide = transform().forward() * (-2.0f * eng::Time::deltaTime());
        transform().translate(transform().rotation() * slide);
    }
    if (type == 2) {
        if (eng::MeshRenderer* r = ShellRend.get()) r->setEnabled(false);
        for (auto* g : {ShellAttack.get(), ShellEffect.get(), ShellEffect_1.get()})
            if (g) g->setActive(true);
        IsGround = false;
        // The kMaxLife call is still pending as well; whichever comes first gives the shell back.
        invoke("DeleteSelf", kShellLinger);
    } else if (type == 1) {
        eng::Vec3 p = transform().position();
        // IsGround stays set for an arrow, so its height is pinned again each frame while it
        // slides.
        p.y = kStuckHeight;
        transform().setPosition(p);
    }
}

void Trajectory::onTriggerStay(eng::Collider& other) { Touch(other.gameObject()); }

void Trajectory::onCollisionStay(const eng::Collision& c) {
    // Resting on the ground it landed on is not a new landing.
    if (c.gameObject && !c.gameObject->compareTag("Ground")) Touch(*c.gameObject);
}

void Trajectory::Touch(eng::GameObject& g) {
    if (!gameObject().activeInHierarchy()) return;  // already given back in this step
    if (g.compareTag("Ground")) {
        _isFiring = false;
        IsGround = true;
    }
    // A shell reacts to nothing but the ground; its damage is left to the blast area.
    if (type != 1 || g.compareTag("Ground")) return;
    if (g.compareTag("wallOne") || g.compareTag("ArrowTower") || g.compareTag("Player")) {
        ArrowHit(g);
        return;
    }
    // Touching anything else lets the arrow fly on, unless its target is gone.
    if (g.destroyed() || !target) DeleteSelf();
}

void Trajectory::ArrowHit(eng::GameObject& other) {
    // An arrow that has landed does no more damage but is still removed when touched.
    if (!IsGround && !other.destroyed())
        if (auto* h = other.getComponent<Health>()) h->RefreshHp(AttackNum, 0);
    DeleteSelf();
}

void Trajectory::DeleteSelf() {
    if (gameObject().destroyed()) return;
    PoolControl::Instance().UnSpwanOrDestroy(&gameObject());
}

} // namespace Sylvark
