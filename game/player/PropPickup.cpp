/*
 * Moves, spins and pays out a pickup: update latches IsMove and closes in on the hero, and
 * onTriggerEnter schedules the removal before handing over to the subclass's Collect. Spawn resets
 * both flags so a pooled pickup can be used again.
 */
#include "game/player/PropPickup.h"

#include "game/core/Alive.h"
#include "game/core/PoolControl.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Sylvark {

PropPickup::PropPickup() {
    // Bound by name so that onTriggerEnter can invoke it with a delay.
    bindMethod("UnSpwan", std::function<void()>([this] { PoolControl::Instance().UnSpwan(&gameObject()); }));
}

void PropPickup::Spawn() {
    IsMove = false;
    collected_ = false;
}

void PropPickup::update() {
    eng::Transform& self = transform();
    if (PlayerController* hero = alive(PlayerController::_instance)) {
        const eng::Vec3 at = hero->transform().position();
        GameManger* gm = alive(GameManger::_instance);
        if (glm::distance(at, self.position()) < Distance || (gm && gm->IsWin)) IsMove = true;
        if (IsMove) {
            const eng::Vec3 goal(at.x, 1.0f, at.z);
            const eng::Vec3 p = self.position();
            // Covers a share of the remaining gap: a sixth at 60 frames a second. The clamp stops
            // a frame longer than 0.1 s from overshooting.
            self.setPosition(p + (goal - p) * std::clamp(eng::Time::deltaTime() * kFollow, 0.0f, 1.0f));
        }
    }
    static const eng::Quat spin = eng::quatFromEuler(eng::Vec3(0.0f, -kSpinPerFrame, 0.0f));
    eng::GameObject* model = Model.get();
    eng::Transform& turned = model ? model->transform() : self;
    // Multiplying from the left turns about the world's vertical, even for a tilted model.
    turned.setRotation(spin * turned.rotation());
}

void PropPickup::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& g = other.gameObject();
    // A touch that ends and starts again before the removal must not pay twice.
    if (collected_ || !g.compareTag("Player")) return;
    collected_ = true;
    if (PoolControl::Instance().Owner(&gameObject())) invoke("UnSpwan", kGoneAfter);
    else scene().destroy(&gameObject(), kGoneAfter);
    Collect(g);
}

} // namespace Sylvark
