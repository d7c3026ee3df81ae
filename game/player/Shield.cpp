/*
 * Turns the saved shield level into hit points and gives them to the hero. The amount is computed
 * when a shield is forged or attached at start; picking one up applies the stored amount and sets
 * a flag, and a later step uses that flag to remove the old model once.
 */
#include "game/player/Shield.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Sylvark {

void Shield::computeHp() {
    HpNumber = HitPointsForLevel(saved::Shield());
    eng::Log::info("{}生命===", HpNumber);
}

void Shield::healHero(PlayerController& hero) {
    if (Health* hp = hero.gameObject().getComponent<Health>()) {
        hp->Hp = HpNumber;
        hp->total_power = hp->Hp;
        hp->MaxHp = HpNumber;
    }
}

void Shield::forged() {
    // Save first, because computeHp reads the saved level: going from 2 to 3 raises the amount
    // from 700 to 900.
    PlayeData::SetShield(sat::add(saved::Shield(), 1));
    computeHp();
}

void Shield::attachedAtStart() {
    computeHp();
    if (PlayerController* hero = alive(PlayerController::_instance)) healHero(*hero);
}

void Shield::pickedUp(PlayerController& hero) {
    IsShield = true;
    eng::Log::info("{}生命", HpNumber);
    healHero(hero);
}

void Shield::afterPickUp(PlayerController& hero) {
    if (!IsShield) return;
    eng::Transform* s = hero.Shield;
    if (s && s->childCount() > 1) {
        eng::Transform* first = s->child(0);
        // The first child is the older model unless it is this shield, which must stay.
        if (first != &transform()) scene().destroy(&first->gameObject());
    }
    IsShield = false;
}

eng::Transform* Shield::slot(PlayerController& hero) const { return hero.Shield; }

} // namespace Sylvark
