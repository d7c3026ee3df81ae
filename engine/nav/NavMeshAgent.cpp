/*
 * Keeps one agent's movement request beside its slot in a Detour crowd. setDestination() records
 * the target and raises requestPending_ without calling the crowd; pathPending() answers from that
 * flag first and from the crowd's own agent afterwards. The crowd is reached through nav_ and
 * idx_, so the methods that use it check both and otherwise fall back to a neutral answer. Setters
 * such as setSpeed() and setRadius() store the value and raise paramsDirty_ instead of touching
 * the crowd.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"

#include <DetourCrowd.h>

namespace eng {

NavMeshAgent::~NavMeshAgent() {
    if (nav_ && registered_) nav_->removeAgent(*this);
}

void NavMeshAgent::onEnable() { NavMesh::of(scene()).addAgent(*this); }

void NavMeshAgent::onDisable() {
    if (nav_ && registered_) nav_->removeAgent(*this);
    // A disabled agent forgets its path.
    hasDestination_ = false;
    requestPending_ = false;
    holding_ = false;
    remaining_ = 0.0f;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!registered_) return false;
    // The comparison is with requested_, not with the last destination_, so small shifts add up:
    // with requested_ at x = 0, targets at 0.1 and 0.2 ask for no new path, but 0.3 does. A slowly
    // moving target therefore does not cost a path request on every call.
    bool fresh = !hasDestination_ || idx_ < 0 || glm::length(target - requested_) > 0.25f;
    destination_ = target;
    hasDestination_ = true;
    if (fresh) requestPending_ = true;
    return true;
}

bool NavMeshAgent::pathPending() const {
    // The crowd has not been given this request yet, so its target state would still describe the
    // previous one.
    if (requestPending_) return hasDestination_;
    if (!nav_ || idx_ < 0 || !nav_->crowd()) return false;
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(idx_);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    if (requestPending_) return glm::length(destination_ - transform().position());
    return remaining_;
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    requestPending_ = false;
    holding_ = false;
    remaining_ = 0.0f;
    if (nav_ && idx_ >= 0 && nav_->crowd()) nav_->crowd()->resetMoveTarget(idx_);
}

void NavMeshAgent::setStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    if (nav_ && idx_ >= 0 && nav_->crowd()) {
        if (stopped) {
            const float zero[3] = {0, 0, 0};
            // A velocity request replaces the path target inside the crowd, which is why resuming
            // below has to ask for the destination again.
            nav_->crowd()->requestMoveVelocity(idx_, zero);
            holding_ = true;
        } else if (hasDestination_) {
            requestPending_ = true;
            holding_ = false;
        }
    }
}

bool NavMeshAgent::warp(const Vec3& position) {
    transform().setPosition(position);
    if (!nav_ || !registered_ || !nav_->crowd()) return false;
    // Removing the crowd agent also drops its path corridor, so the destination is cleared with it
    // and a caller has to set it again after a warp.
    if (idx_ >= 0) nav_->crowd()->removeAgent(idx_);
    idx_ = -1;
    hasDestination_ = false;
    requestPending_ = false;
    holding_ = false;
    nav_->placeAgent(*this);
    return isOnNavMesh();
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!nav_ || idx_ < 0 || !nav_->crowd()) return false;
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(idx_);
    return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 NavMeshAgent::velocity() const {
    if (!nav_ || idx_ < 0 || !nav_->crowd()) return Vec3(0.0f);
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(idx_);
    return Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
}

Vec3 NavMeshAgent::steeringTarget() const {
    if (!nav_ || idx_ < 0 || !nav_->crowd()) return transform().position();
    const dtCrowdAgent* ag = nav_->crowd()->getAgent(idx_);
    if (ag->ncorners == 0) return Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    return Vec3(ag->cornerVerts[0], ag->cornerVerts[1], ag->cornerVerts[2]);
}

void NavMeshAgent::setSpeed(float v) {
    speed_ = std::max(0.0f, v);
    paramsDirty_ = true;
}
void NavMeshAgent::setAcceleration(float a) {
    acceleration_ = std::max(0.0f, a);
    paramsDirty_ = true;
}
void NavMeshAgent::setRadius(float r) {
    radius_ = std::max(0.01f, r);
    paramsDirty_ = true;
}
void NavMeshAgent::setHeight(float h) {
    height_ = std::max(0.01f, h);
    paramsDirty_ = true;
}

} // namespace eng
