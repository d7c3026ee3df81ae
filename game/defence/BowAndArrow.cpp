/*
 * Steers the arrow towards TowerEnemy each frame until it arrives, then keeps it on the target.
 * onEnable starts the removal timer and measures the starting distance, so TowerEnemy has to be
 * set before activation for that distance to fit the flight. A lost target, a touch or the timer
 * leads to DeleteSelf, which cancels the timer and resets move_flag.
 */
#include "game/defence/BowAndArrow.h"

#include "game/core/PoolControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace Sylvark {

BowAndArrow::BowAndArrow() { bindMethod("DeleteSelf", [this] { DeleteSelf(); }); }

void BowAndArrow::onEnable() {
    invoke("DeleteSelf", kLife);
    if (eng::GameObject* aim = TowerEnemy.get()) startDistance_ = glm::distance(transform().position(), aim->transform().position());
}

void BowAndArrow::update() {
    eng::GameObject* aim = TowerEnemy.get();
    if (!aim || aim->destroyed()) {
        DeleteSelf();
        return;
    }
    eng::Transform& self = transform();
    const eng::Vec3 goal = aim->transform().position();
    if (!move_flag) {
        self.setPosition(goal);
        return;
    }
    self.lookAt(goal);
    const float d = glm::distance(self.position(), goal);
    const float share = startDistance_ > 0.0f ? std::min(1.0f, d / startDistance_) : 0.0f;
    // lookAt has just renewed the aim, so this tilt does not add up over frames. It shrinks with
    // the distance: -42 degrees at the start (-45, clamped), -22.5 half way.
    self.rotate(eng::Vec3(std::clamp(share * -45.0f, -42.0f, 42.0f), 0.0f, 0.0f));
    self.translate(self.forward() * std::min(speed * eng::Time::deltaTime(), d));
    if (d < min_distance) move_flag = false;
}

void BowAndArrow::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& g = other.gameObject();
    if (g.destroyed() || (&g == TowerEnemy.get() && g.compareTag("Player"))) DeleteSelf();
}

void BowAndArrow::DeleteSelf() {
    cancelInvoke("DeleteSelf");  // a pending removal belongs to the flight that just ended
    move_flag = true;
    transform().setLocalPosition(eng::Vec3(0.0f));
    PoolControl::Instance().UnSpwan(&gameObject());
}

void BowAndArrow::faceToObj() {
    eng::GameObject* aim = TowerEnemy.get();
    if (!aim) return;
    eng::Vec3 to = aim->transform().position() - transform().position();
    to.y = 0.0f;
    if (glm::length(to) < 1e-6f) return;
    const eng::Quat want = eng::quatFromEuler(eng::Vec3(0.0f, std::atan2(to.x, to.z) * eng::kRad2Deg, 0.0f));
    // A 0.02 s frame blends by 0.6; from 1/30 s on the factor is 1 and the turn completes at once.
    transform().setRotation(glm::slerp(transform().rotation(), want, std::clamp(30.0f * eng::Time::deltaTime(), 0.0f, 1.0f)));
}

} // namespace Sylvark
