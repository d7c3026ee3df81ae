#pragma once
// One row of the level table: when each spawn group of the three seats spawns in the two
// waves, and which enemy-mix row it spawns. A time of 0 means the group does not exist.
#include <cstdint>

namespace Sylvark {

struct Item {
    int32_t Level = 0; // documentation only: rows are found by position
    int32_t EnemyNum = 0;
    int32_t WaveNumber_1 = 0;
    float Time_1_1 = 0;
    int32_t Birth_1_1 = 0;
    float Time_1_2 = 0;
    int32_t Birth_1_2 = 0;
    float Time_2_1 = 0;
    int32_t Birth_2_1 = 0;
    float Time_2_2 = 0;
    int32_t Birth_2_2 = 0;
    float Time_3_1 = 0;
    int32_t Birth_3_1 = 0;
    float Time_3_2 = 0;
    int32_t Birth_3_2 = 0;
    int32_t WaveNumber_2 = 0;
    float Time_2_1_1 = 0;
    int32_t Birth_2_1_1 = 0;
    float Time_2_1_2 = 0;
    int32_t Birth_2_1_2 = 0;
    float Time_2_2_1 = 0;
    int32_t Birth_2_2_1 = 0;
    float Time_2_2_2 = 0;
    int32_t Birth_2_2_2 = 0;
    float Time_2_3_1 = 0;
    int32_t Birth_2_3_1 = 0;
    float Time_2_3_2 = 0;
    int32_t Birth_2_3_2 = 0;

    bool operator==(const Item&) const = default;
};

} // namespace Sylvark
