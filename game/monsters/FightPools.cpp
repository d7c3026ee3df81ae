#include "game/monsters/FightPools.h"

#include "game/config/DataAssets.h"
#include "game/core/PoolControl.h"
#include "game/defence/ArcherArrow.h"
#include "game/defence/Tower.h"
#include "game/monsters/Corpse.h"
#include "game/player/Health.h"

namespace Sylvark {

namespace {
constexpr int kLongRange = 1;
}

void FightPools::start() {
    const Item* row = DataAssets::IsLoaded() ? DataAssets::LevelRecord(Level) : nullptr;
    if (!row) return;
    const EnemyManager& mixes = DataAssets::EnemyDispose();
    Reserve(scene(), static_cast<int>(DataAssets::LevelMonsterTotal(*row, mixes)),
            static_cast<int>(DataAssets::LevelMonstersOfKind(*row, mixes, kLongRange)), Pads);
}

void FightPools::Reserve(eng::Scene& scene, int monsters, int archers, int pads) {
    PoolControl& pools = PoolControl::Instance();
    pools.Reserve(Corpse::kArrowPath, scene, kArrowsPerArcher * archers);
    pools.Reserve(ArcherArrow::kPoolKey, scene, kArrowsPerTower * pads);
    pools.Reserve(Tower::kShellPath, scene, kShellsPerTower * pads);
    // Two coins from every death and a life from one in five: coins lie until the hero walks
    // over them, so a fight may leave all of them on the ground.
    pools.Reserve(Health::kCoinPath, scene, 2 * monsters);
    pools.Reserve(Health::kLifePath, scene, monsters / 4 + 8);
}

} // namespace Sylvark
