#include "game/player/Shield.h"

#include "game/core/PlayeData.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/wood/SceneLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Sylvark {

void Shield::computeHp() {
    HpNumber = HitPointsForLevel(PlayeData::GetShield());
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
    PlayeData::SetShield(PlayeData::GetShield() + 1);
    computeHp();
}

void Shield::attachedAtStart() {
    computeHp();
    if (PlayerController* hero = links::hero()) healHero(*hero);
}

void Shield::pickedUp(PlayerController& hero) {
    IsShield = true;
    eng::Log::info("{}生命", HpNumber);
    healHero(hero);
}

void Shield::afterPickUp(PlayerController& hero) {
    if (!IsShield) return;
    eng::Transform* s = links::shieldSlot(hero);
    if (s && s->childCount() > 1) {
        eng::Transform* first = s->child(0);
        if (first != &transform()) scene().destroy(&first->gameObject());
    }
    IsShield = false;
}

eng::Transform* Shield::slot(PlayerController& hero) const { return links::shieldSlot(hero); }

} // namespace Sylvark
