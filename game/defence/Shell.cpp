/*
 * Flies a projectile in a straight line towards a position captured once and hands it back to
 * PoolControl when the flight is over. target has to be set before the object is enabled, because
 * onEnable() is where targetPos is read from it. A vanished target ends the flight at once, while
 * a ground contact schedules the same DeleteSelf() by the name bound in the constructor.
 */
#include "game/defence/Shell.h"

#include "game/core/PoolControl.h"
#include "game/defence/Tower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Sylvark {

Shell::Shell() { bindMethod("DeleteSelf", [this] { DeleteSelf(); }); }

void Shell::onEnable() {
    if (eng::GameObject* aim = target.get()) targetPos = aim->transform().position();
}

void Shell::update() {
    eng::GameObject* aim = target.get();
    if (!aim || aim->destroyed()) {
        DeleteSelf();
        return;
    }
    if (!move_flag) return;
    eng::Transform& self = transform();
    self.lookAt(targetPos);
    if (eng::GameObject* blast = ShellAttack.get()) blast->transform().lookAt(-targetPos);
    const float d = glm::distance(self.position(), aim->transform().position());
    // The step is capped at d: speed 8 over a 0.1 s frame gives 0.8, but 0.5 when d is 0.5.
    self.translate(self.forward() * std::min(speed * eng::Time::deltaTime(), d));
    if (d < min_distance) move_flag = false;
}

void Shell::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().compareTag("Ground")) invoke("DeleteSelf", kGroundDelay);
}

void Shell::DeleteSelf() {
    cancelInvoke("DeleteSelf");  // a pending removal belongs to the flight that just ended
    // A reused copy keeps its fields, so a shell that came to rest would stay still on its next
    // flight without this.
    move_flag = true;
    if (eng::GameObject* blast = ShellAttack.get()) blast->setActive(false);
    if (eng::GameObject* tower = targetObj.get(); tower && !tower->destroyed())
        if (auto* t = tower->getComponent<Tower>(); t && t->LaunchPoint) transform().setPosition(t->LaunchPoint->position());
    PoolControl::Instance().UnSpwan(&gameObject());
}

} // namespace Sylvark
