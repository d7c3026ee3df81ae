/*
 * Produces every draw from one global state, so the same seed and the same order of calls repeat a
 * run. Each range and value call consumes output of next().
 */
#include "engine/core/Random.h"

#include <utility>

namespace eng {
namespace {
// xoshiro256** seeded through splitmix64.
struct State {
    uint64_t s[4];
    uint64_t seed = 0;
} g;

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Init {
    Init() { Random::seed(0); }
} init;
} // namespace

void Random::seed(uint64_t seed) {
    g.seed = seed;
    uint64_t x = seed;
    // splitmix advances x on each call, so the four words differ and cannot all be zero, a state
    // xoshiro would never leave.
    for (auto& w : g.s) w = splitmix(x);
}

uint64_t Random::currentSeed() { return g.seed; }

uint64_t Random::next() {
    uint64_t* s = g.s;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::range(int a, int b) {
    if (a > b) std::swap(a, b);
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // For range(1, 6) the span is 6 and the top 4 of the 2^64 values are redrawn.
    do r = next(); while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() { return static_cast<float>((next() >> 40) * (1.0 / 16777215.0)); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

} // namespace eng
