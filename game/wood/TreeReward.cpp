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
    queue();
}

void TreeReward::queue() {
    // Badges that follow each other quickly queue upwards instead of covering one another.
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
    transform().setLocalPosition(Target);
}

void TreeReward::update() {
    MoveTime -= eng::Time::deltaTime();
    if (MoveTime > 0.0f) {
        const eng::Vec3 up = transform().localRotation() * eng::Vec3(0, 1, 0);
        transform().setLocalPosition(transform().localPosition() + up * (kRiseSpeed * eng::Time::deltaTime()));
    } else {
        PoolControl::Instance().UnSpwanOrDestroy(&gameObject());
    }
}

} // namespace Sylvark
