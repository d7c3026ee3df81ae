#pragma once
// Sizes the pools of a level's fight when the level loads, from the level's table: the skeleton
// archers' arrows, the towers' arrows and shells, and the coins and lives the dead drop. With
// them made before the first wave, the fight itself makes no object and allocates nothing.
#include "engine/core/Component.h"

namespace Sylvark {

class FightPools : public eng::Component {
public:
    int Level = 0;  // the level row whose monsters come
    int Pads = 0;   // tower pads of the level

    // Arrows a skeleton archer or a tower has out at once at most, shells a cannon.
    static constexpr int kArrowsPerArcher = 2;
    static constexpr int kArrowsPerTower = 3;
    static constexpr int kShellsPerTower = 2;

    void start() override;
    // The pools for a fight of `monsters`, `archers` of them, and `pads` towers.
    static void Reserve(eng::Scene& scene, int monsters, int archers, int pads);
};

} // namespace Sylvark
