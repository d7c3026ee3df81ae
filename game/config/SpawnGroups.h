#pragma once
// The twelve spawn groups of a level row (2 waves x 3 seats x 2 groups) and the monster
// counts of an enemy-mix row, as tables, so the loader, the importer and the level run
// walk the same fields.
#include "game/config/Enemy.h"
#include "game/config/Item.h"

#include <array>
#include <cstdint>

namespace Sylvark {

struct SpawnGroup {
    int wave;  // 1 or 2
    int seat;  // 1..3
    int group; // 1 or 2
    float Item::*time;
    int32_t Item::*birth;
    const char* timeName;
    const char* birthName;
};

const std::array<SpawnGroup, 12>& SpawnGroups();

struct EnemyCount {
    int tier; // 1..3
    int kind; // 0 melee, 1 long-range, 2 self-exploding, 3 back-stab
    int32_t Enemy::*count;
    const char* name;
};

// Tier 1, 2, 3, each in the kind order melee, long-range, self-exploding, back-stab.
const std::array<EnemyCount, 12>& EnemyCounts();

// Monsters one spawn of this mix creates.
int64_t MonsterTotal(const Enemy& mix);

// Far above any table the game has shipped (tens of monsters), so a typo or a hostile sheet
// fails loudly instead of building a level nobody could play or count.
inline constexpr int32_t kMaxMonstersOfAKind = 10000;  // one count of an enemy-mix row
inline constexpr int64_t kMaxLevelMonsters = 100000;   // a level's EnemyNum, and what it spawns

} // namespace Sylvark
