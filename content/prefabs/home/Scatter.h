#pragma once
// A scene's own scatter of positions and sizes, so content comes out the same in every run
// whatever the game's seed.
#include <cstdint>

namespace content {

struct Scatter {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

} // namespace content
