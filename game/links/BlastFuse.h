#pragma once
// The fuse of the exploding monster: `BlastMonster` derives from this, so the hero's weapon
// (and the towers' shots) light it through `IsPlayerAttack` without including the monsters
// folder.
#include "engine/core/Component.h"

namespace Sylvark {

class BlastFuse : public eng::Component {
public:
    bool IsPlayerAttack = false;  // a hit lit the fuse
};

} // namespace Sylvark
