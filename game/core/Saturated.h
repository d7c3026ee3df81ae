#pragma once
// Arithmetic on saved values. Any stored integer may be anything a 32-bit slot holds, so sums,
// products and prices computed from one stop at the ends of the range instead of wrapping.
#include <climits>

namespace Sylvark::sat {

constexpr int clampWide(long long v) { return static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v); }

constexpr int add(int a, int b) { return clampWide(static_cast<long long>(a) + b); }
constexpr int sub(int a, int b) { return clampWide(static_cast<long long>(a) - b); }
constexpr int mul(int a, int b) { return clampWide(static_cast<long long>(a) * b); }
// base + perStep × steps: the shape of every price and level-scaled number in the game.
constexpr int affine(int base, int perStep, int steps) { return add(base, mul(perStep, steps)); }

} // namespace Sylvark::sat
