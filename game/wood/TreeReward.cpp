#include "game/wood/TreeReward.h"

#include "game/core/PoolControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace Sylvark {

void TreeReward::awake() { builtMoveTime_ = MoveTime; }

void TreeReward::onEnable() {
    resting_ = false;
    Player = scene().findWithTag("Player");
    originOff = eng::Vec3(static_cast<float>(-(eng::Screen::width() / 2)),
                          static_cast<float>(originHeight - eng::Screen::height() / 2), 0.0f);
    eng::Vec3 screen(0.0f);
    eng::Camera* cam = eng::Camera::mainOf(scene());
    if (cam && Player) screen = cam->worldToScreenPoint(Player->transform().position());
    Target = screen + originOff;
    Target.z = 0.0f;
    transform().setLocalPosition(Target);
}

void TreeReward::start() {
    // Parented under the reward holder only after it was enabled: the queue is known now.
    queue();
}

void TreeReward::Spawn() {
    // A fresh copy queues in its start; a reused one is under the holder already.
    if (!started()) return;
    MoveTime = builtMoveTime_;
    resting_ = false;
    queue();
}

void TreeReward::queue() {
    // Badges that follow each other quickly queue upwards instead of covering one another.
    const eng::Vec3 own = Target;
    if (eng::Transform* parent = transform().parent()) {
        for (bool moved = true; moved;) {
            moved = false;
            for (eng::Transform* other : parent->children()) {
                if (other == &transform() || !other->gameObject().activeInHierarchy()) continue;
                if (!other->gameObject().getComponent<TreeReward>()) continue;
                const eng::Vec3 at = other->localPosition();
                // Only a strict rise counts as a move, so rounding can never keep the loop going.
                const float above = at.y + QueueGap;
                if (std::abs(at.x - Target.x) < QueueGap * 3.0f && std::abs(at.y - Target.y) < QueueGap && above > Target.y) {
                    Target.y = above;
                    moved = true;
                }
            }
        }
    }
    // No room left under the band: it takes its own place and the ones there make way.
    if (Target.y > ceiling()) {
        Target = own;
        makeWay();
    }
    transform().setLocalPosition(Target);
}

void TreeReward::makeWay() {
    eng::Transform* parent = transform().parent();
    if (!parent) return;
    gone_.clear();
    for (eng::Transform* other : parent->children()) {
        if (other == &transform() || !other->gameObject().activeInHierarchy() || !other->gameObject().getComponent<TreeReward>()) continue;
        const eng::Vec3 at = other->localPosition();
        if (std::abs(at.x - Target.x) < QueueGap * 3.0f && std::abs(at.y - Target.y) < QueueGap) gone_.push_back(&other->gameObject());
    }
    for (eng::GameObject* g : gone_) PoolControl::Instance().UnSpwanOrDestroy(g);
}

float TreeReward::ceiling() const {
    const float w = static_cast<float>(eng::Screen::width());
    return static_cast<float>(eng::Screen::height()) * 0.5f - (w < NarrowWidth ? NarrowTopClear : TopClear) - kHalfHeight;
}

void TreeReward::evictResting() {
    eng::Transform* parent = transform().parent();
    if (!parent) return;
    eng::GameObject* gone = nullptr;
    for (eng::Transform* other : parent->children()) {
        if (other == &transform() || !other->gameObject().activeInHierarchy()) continue;
        auto* r = other->gameObject().getComponent<TreeReward>();
        if (r && r->resting_ && std::abs(other->localPosition().x - transform().localPosition().x) < QueueGap * 3.0f)
            gone = &other->gameObject();
    }
    // One rests there at a time, so at most one gives way; outside the walk over the children.
    if (gone) PoolControl::Instance().UnSpwanOrDestroy(gone);
}

void TreeReward::update() {
    MoveTime -= eng::Time::deltaTime();
    if (MoveTime <= 0.0f) {
        PoolControl::Instance().UnSpwanOrDestroy(&gameObject());
        return;
    }
    if (resting_) return;
    const eng::Vec3 up = transform().localRotation() * eng::Vec3(0, 1, 0);
    eng::Vec3 at = transform().localPosition() + up * (kRiseSpeed * eng::Time::deltaTime());
    const float top = ceiling();
    // The one waiting there makes way before this one reaches it.
    if (at.y >= top - QueueGap) evictResting();
    if (at.y >= top) {
        at.y = top;
        resting_ = true;
    }
    transform().setLocalPosition(at);
}

} // namespace Sylvark
