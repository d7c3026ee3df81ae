#pragma once
// One row of the enemy-mix table: how many monsters of each kind and tier a spawn group brings.
#include <cstdint>

namespace Sylvark {

struct Enemy {
    int32_t Leve = 0; // documentation only
    int32_t Melee_1 = 0;
    int32_t LongRange_1 = 0;
    int32_t SelfExplosion_1 = 0;
    int32_t BackStroke_1 = 0;
    int32_t Melee_2 = 0;
    int32_t LongRange_2 = 0;
    int32_t SelfExplosion_2 = 0;
    int32_t BackStroke_2 = 0;
    int32_t Melee_3 = 0;
    int32_t LongRange_3 = 0;
    int32_t SelfExplosion_3 = 0;
    int32_t BackStroke_3 = 0;

    bool operator==(const Enemy&) const = default;
};

} // namespace Sylvark
