/*
 * Pairs each spawn group and each monster count with the member pointer and text name of its
 * field, so callers can loop over fields instead of spelling them out. Both tables are
 * function-local constants handed out by reference, and MonsterTotal sums a row by walking the
 * second one.
 */
#include "game/config/SpawnGroups.h"

namespace Sylvark {

// The order matters: an entry sits at (wave - 1) * 6 + (seat - 1) * 2 + (group - 1), and the level
// table's field list relies on wave 2 starting at index 6. Time_2_1 is wave 1, seat 2, group 1,
// whereas Time_2_1_1 is wave 2, seat 1, group 1.
const std::array<SpawnGroup, 12>& SpawnGroups() {
    static const std::array<SpawnGroup, 12> groups{{
        {1, 1, 1, &Item::Time_1_1, &Item::Birth_1_1, "Time_1_1", "Birth_1_1"},
        {1, 1, 2, &Item::Time_1_2, &Item::Birth_1_2, "Time_1_2", "Birth_1_2"},
        {1, 2, 1, &Item::Time_2_1, &Item::Birth_2_1, "Time_2_1", "Birth_2_1"},
        {1, 2, 2, &Item::Time_2_2, &Item::Birth_2_2, "Time_2_2", "Birth_2_2"},
        {1, 3, 1, &Item::Time_3_1, &Item::Birth_3_1, "Time_3_1", "Birth_3_1"},
        {1, 3, 2, &Item::Time_3_2, &Item::Birth_3_2, "Time_3_2", "Birth_3_2"},
        {2, 1, 1, &Item::Time_2_1_1, &Item::Birth_2_1_1, "Time_2_1_1", "Birth_2_1_1"},
        {2, 1, 2, &Item::Time_2_1_2, &Item::Birth_2_1_2, "Time_2_1_2", "Birth_2_1_2"},
        {2, 2, 1, &Item::Time_2_2_1, &Item::Birth_2_2_1, "Time_2_2_1", "Birth_2_2_1"},
        {2, 2, 2, &Item::Time_2_2_2, &Item::Birth_2_2_2, "Time_2_2_2", "Birth_2_2_2"},
        {2, 3, 1, &Item::Time_2_3_1, &Item::Birth_2_3_1, "Time_2_3_1", "Birth_2_3_1"},
        {2, 3, 2, &Item::Time_2_3_2, &Item::Birth_2_3_2, "Time_2_3_2", "Birth_2_3_2"},
    }};
    return groups;
}

const std::array<EnemyCount, 12>& EnemyCounts() {
    static const std::array<EnemyCount, 12> counts{{
        {1, 0, &Enemy::Melee_1, "Melee_1"},
        {1, 1, &Enemy::LongRange_1, "LongRange_1"},
        {1, 2, &Enemy::SelfExplosion_1, "SelfExplosion_1"},
        {1, 3, &Enemy::BackStroke_1, "BackStroke_1"},
        {2, 0, &Enemy::Melee_2, "Melee_2"},
        {2, 1, &Enemy::LongRange_2, "LongRange_2"},
        {2, 2, &Enemy::SelfExplosion_2, "SelfExplosion_2"},
        {2, 3, &Enemy::BackStroke_2, "BackStroke_2"},
        {3, 0, &Enemy::Melee_3, "Melee_3"},
        {3, 1, &Enemy::LongRange_3, "LongRange_3"},
        {3, 2, &Enemy::SelfExplosion_3, "SelfExplosion_3"},
        {3, 3, &Enemy::BackStroke_3, "BackStroke_3"},
    }};
    return counts;
}

// Summed in 64 bits, so twelve 32-bit counts cannot overflow the total.
int64_t MonsterTotal(const Enemy& mix) {
    int64_t total = 0;
    for (const EnemyCount& c : EnemyCounts()) total += mix.*c.count;
    return total;
}

} // namespace Sylvark
