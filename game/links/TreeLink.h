#pragma once
// A choppable tree as the hero's weapon sees it. `Tree` (wood) implements it; the weapon
// (player) chops through it, so the player folder never includes the wood folder.
#include "engine/core/Component.h"

namespace Sylvark {

class TreeLink : public eng::Component {
public:
    static constexpr float kSinkPerChop = 0.73f;

    // A bare trunk (no branches left) ignores the weapon.
    virtual bool CanChop() const = 0;
    // The pickup one chop throws out; null for kinds without one of their own.
    virtual const char* ChopPickup() const = 0;
    // Counts one chop since the tree last stood up.
    virtual void CountChop() = 0;
};

} // namespace Sylvark
