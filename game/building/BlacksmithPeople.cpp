/*
 * Turns the TAttack call, bound by name in awake, into a strike on the Blacksmith and a burst of
 * sparks that update times out.
 */
#include "game/building/BlacksmithPeople.h"

#include "game/building/Blacksmith.h"
#include "game/core/Alive.h"
#include "game/core/Alive.h"
#include "game/core/Shown.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Sylvark {

void BlacksmithPeople::awake() { bindMethod("TAttack", [this] { TAttack(); }); }

void BlacksmithPeople::start() { animator = getComponent<eng::Animator>(); }

void BlacksmithPeople::update() {
    if (!IronEffect || !IronEffect->activeSelf()) return;
    EffectTime -= eng::Time::deltaTime();
    // Refilled on expiry, not on a strike: from the default 1.0 the first burst lasts a second,
    // later ones half a second.
    if (EffectTime <= 0.0f) {
        IronEffect->setActive(false);
        EffectTime = 0.5f;
    }
}

void BlacksmithPeople::TAttack() {
    eng::Log::info("事件");
    if (Blacksmith* smith = alive(Blacksmith::_instance)) smith->Strike();
    setShown(IronEffect, true);
}

} // namespace Sylvark
