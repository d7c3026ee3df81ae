/*
 * Adds a third of MaxHp, capped there: 80 of 90 points become 90, not 110.
 */
#include "game/player/HpProp.h"

#include "game/player/Health.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Sylvark {

void HpProp::Collect(eng::GameObject& hero) {
    if (Health* h = hero.getComponent<Health>()) h->Hp = std::min(h->MaxHp, h->Hp + h->MaxHp / 3.0f);
}

} // namespace Sylvark
