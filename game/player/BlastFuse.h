#pragma once
// The fuse of a monster carrying a bomb (BlastMonster derives from it). A blow from the hero's
// weapon, a tower's arrow or a shell's burst lights it; the monster explodes 2 s later.
#include "game/player/Health.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Sylvark {

class BlastFuse : public eng::Component {
public:
    bool IsPlayerAttack = false;  // lit by a hit

    // Every hit on a monster calls this: the exploding kind (EnemyType 3) lights its fuse.
    static void Hit(Health& hp) {
        if (hp.EnemyType != 3) return;
        if (auto* fuse = hp.gameObject().getComponent<BlastFuse>()) fuse->IsPlayerAttack = true;
    }
};

} // namespace Sylvark
