#pragma once
// The life pickup ("Sylvark/Prop/Life"): heals the hero by a third of his full hit points,
// never above them.
#include "game/player/PropPickup.h"

namespace Sylvark {

class HpProp : public PropPickup {
protected:
    void Collect(eng::GameObject& hero) override;
};

} // namespace Sylvark
