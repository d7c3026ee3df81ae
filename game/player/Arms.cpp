/*
 * Keeps three things in step: the saved weapon level, the damage on the model's hit volume, and
 * the hero's WeaponController, which points at that volume. Forging changes the first two; the
 * third moves when a model is attached at start or in the frame after a pick-up, and the weapon it
 * replaces is destroyed then.
 */
#include "game/player/Arms.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/player/PlayerController.h"
#include "game/player/WeaponDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace Sylvark {

eng::BoxCollider* Arms::hitVolume() const {
    eng::Transform* first = transform().child(0);
    return first ? first->gameObject().getComponent<eng::BoxCollider>() : nullptr;
}

void Arms::writeDamage() {
    AttackNumber = DamageForLevel(saved::Arms());
    // The hit volume's WeaponDamage holds its own copy of the number, so it must be rewritten
    // whenever the level changes.
    if (eng::Transform* first = transform().child(0))
        if (auto* wd = first->gameObject().getComponent<WeaponDamage>()) wd->AttackNum = AttackNumber;
}

void Arms::forged() {
    // The level is saved before writeDamage reads it back: going from 1 to 2 raises damage from 75
    // to 125.
    PlayeData::SetArms(sat::add(saved::Arms(), 1));
    writeDamage();
}

void Arms::attachedAtStart() {
    writeDamage();
    PlayerController* hero = alive(PlayerController::_instance);
    if (!hero) return;
    // A volume on this model or below it is spared, or the weapon would destroy itself.
    if (eng::BoxCollider* old = hero->WeaponController.get())
        if (&old->gameObject() != &gameObject() && !old->transform().isChildOf(transform()))
            scene().destroy(&old->gameObject());
    hero->WeaponController = hitVolume();
}

void Arms::pickedUp(PlayerController&) { IsArms = true; }

void Arms::afterPickUp(PlayerController& hero) {
    if (!IsArms) return;
    if (eng::BoxCollider* old = hero.WeaponController.get()) {
        // A hit volume is normally a child of its model, so a parent tagged "Arms" goes whole;
        // otherwise just the volume's object is removed.
        eng::Transform* parent = old->transform().parent();
        if (parent && parent->gameObject().compareTag("Arms")) {
            if (parent != &transform()) scene().destroy(&parent->gameObject());
        } else {
            scene().destroy(&old->gameObject());
        }
    }
    hero.WeaponController = hitVolume();
    IsArms = false;
}

eng::Transform* Arms::slot(PlayerController& hero) const { return hero.Arms; }

} // namespace Sylvark
