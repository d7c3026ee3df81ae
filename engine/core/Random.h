#pragma once
// One seeded generator for the whole game, so a run can be replayed from its seed.
// The draws are our own (not std distributions) so every platform gives the same sequence.
#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(uint64_t seed);
    static uint64_t currentSeed();
    // Uniform integer in [minInclusive, maxInclusive]; the bounds may come in either order.
    static int range(int minInclusive, int maxInclusive);
    // Uniform float in [min, max].
    static float range(float min, float max);
    static float value();  // [0, 1]
    static uint64_t next();
};

} // namespace eng
