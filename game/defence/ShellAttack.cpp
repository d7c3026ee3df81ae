/*
 * Turns a trigger contact with an object tagged Enemy into one hit: BlastFuse is told first, then
 * AttackNum goes to RefreshHp(); an object without Health is merely logged.
 */
#include "game/defence/ShellAttack.h"

#include "game/player/BlastFuse.h"
#include "game/player/Health.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace Sylvark {

void ShellAttack::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& g = other.gameObject();
    if (g.compareTag("Enemy")) Hit(g);
}

void ShellAttack::Hit(eng::GameObject& monster) {
    Health* h = monster.getComponent<Health>();
    if (h) BlastFuse::Hit(*h);
    eng::Log::info("炮弹攻击{}", monster.tag());
    if (h) h->RefreshHp(AttackNum, 0);
}

} // namespace Sylvark
