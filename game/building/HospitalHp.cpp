/*
 * Moves the bought pickup toward the hospital's OutendPos and heals the hero on touch. Without a
 * live hospital or an end point it spins in place, yet can still be collected.
 */
#include "game/building/HospitalHp.h"

#include "game/building/Hospital.h"
#include "game/core/Alive.h"
#include "game/player/Health.h"
#include "game/core/Alive.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace Sylvark {

// With MaxHp 90 and Hp 70 the third adds 30, and the cap turns 100 into 90.
void HospitalHp::Heal(Health& hp) { hp.Hp = std::min(hp.MaxHp, hp.Hp + hp.MaxHp / 3.0f); }

void HospitalHp::update() {
    transform().setRotation(eng::angleAxis(kSpinDegreesPerFrame, eng::Vec3(0, -1, 0)) * transform().rotation());
    Hospital* h = alive(Hospital::_instance);
    if (!h || !h->OutendPos) return;
    const eng::Vec3 pos = transform().position();
    // Covers a share of the remaining distance, so it slows on approach: a 0.1 s frame moves it
    // 30% of the way. The clamp stops a long frame from overshooting.
    transform().setPosition(pos + (h->OutendPos->position() - pos) * eng::clamp01(eng::Time::deltaTime() * kDriftRate));
}

void HospitalHp::onTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (PlayerController* hero = alive(PlayerController::_instance))
        if (auto* hp = hero->getComponent<Health>()) Heal(*hp);
    scene().destroy(&gameObject(), kLingerSeconds);
}

} // namespace Sylvark
