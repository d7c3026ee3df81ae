/*
 * Flies the arrow in update and settles its contacts in onTriggerStay. While move_flag is set,
 * update closes in on the target; after arrival it copies the target's position each frame. A lost
 * target or a hit ends in DeleteSelf, which sets move_flag again for the next flight.
 */
#include "game/defence/ArcherArrow.h"

#include "game/core/PoolControl.h"
#include "game/defence/Tower.h"
#include "game/player/BlastFuse.h"
#include "game/player/Health.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Sylvark {

void ArcherArrow::onEnable() {
    if (!m_trans) m_trans = &transform();
}

void ArcherArrow::update() {
    eng::GameObject* aim = target.get();
    if (!aim || aim->destroyed()) {
        DeleteSelf();
        return;
    }
    eng::Transform& self = transform();
    const eng::Vec3 goal = aim->transform().position();
    if (move_flag) {
        const eng::Vec3 to = goal - self.position();
        const float d = glm::length(to);
        if (d > 1e-6f) self.lookAt(goal);
        // Capped by the distance left, so the arrow does not overshoot: at speed 20 and a 0.05 s
        // frame the step is 1, but with 0.4 left it moves 0.4.
        self.translate(self.forward() * std::min(speed * eng::Time::deltaTime(), d));
        if (d >= min_distance) return;
        move_flag = false;
    }
    self.setPosition(goal);
}

void ArcherArrow::onTriggerStay(eng::Collider& other) {
    if (!gameObject().activeInHierarchy()) return;  // already given back in this step
    eng::GameObject& g = other.gameObject();
    // Any enemy touched counts, not just the target.
    if (g.compareTag("Enemy")) {
        Hit(g);
        return;
    }
    if (g.destroyed() || !target) DeleteSelf();
}

void ArcherArrow::Hit(eng::GameObject& monster) {
    if (auto* h = monster.getComponent<Health>()) {
        BlastFuse::Hit(*h);
        h->RefreshHp(AttackNum, 0);
    }
    DeleteSelf();
}

void ArcherArrow::DeleteSelf() {
    move_flag = true;
    if (eng::GameObject* tower = targetObj.get(); tower && !tower->destroyed())
        if (auto* t = tower->getComponent<Tower>(); t && t->LaunchPoint) transform().setPosition(t->LaunchPoint->position());
    PoolControl::Instance().UnSpwan(&gameObject());
}

} // namespace Sylvark
