#include "game/monsters/FightPools.h"

#include "game/config/DataAssets.h"
#include "game/core/PoolControl.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/defence/ArcherArrow.h"
#include "game/defence/Tower.h"
#include "game/monsters/Corpse.h"
#include "game/player/Health.h"

#include "engine/core/GameObject.h"

namespace Sylvark {

namespace {
constexpr int kLongRange = 1;
constexpr int kChildrenPerMonster = 4;  // itself, two coins, a life
}

void FightPools::start() {
    const Item* row = DataAssets::IsLoaded() ? DataAssets::LevelRecord(Level) : nullptr;
    if (!row) return;
    const EnemyManager& mixes = DataAssets::EnemyDispose();
    const int monsters = static_cast<int>(DataAssets::LevelMonsterTotal(*row, mixes));
    Reserve(scene(), monsters, static_cast<int>(DataAssets::LevelMonstersOfKind(*row, mixes, kLongRange)), Pads);
    // Monsters stand under their spawn seat, and what they drop lies beside them there.
    if (auto* run = getComponent<LoadEnemyManager>())
        for (const auto& seat : run->BeWeird)
            if (seat) seat->transform().reserveChildren(static_cast<size_t>(kChildrenPerMonster * monsters));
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
