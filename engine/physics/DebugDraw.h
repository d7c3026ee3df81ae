#pragma once
// Line segments the presentation layer can draw over the scene (collider outlines, the
// navigation mesh, agent paths). Colours are 0xRRGGBBAA.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

struct DebugSegment {
    Vec3 from;
    Vec3 to;
    std::uint32_t rgba;
};

namespace debug_colors {
inline constexpr std::uint32_t kSolid = 0x40E040FFu;
inline constexpr std::uint32_t kTrigger = 0xF0D030FFu;
inline constexpr std::uint32_t kBody = 0x40A0F0FFu;
inline constexpr std::uint32_t kNavPoly = 0x3080C060u;
inline constexpr std::uint32_t kNavBorder = 0x30A0F0FFu;
inline constexpr std::uint32_t kAgentPath = 0xF04040FFu;
inline constexpr std::uint32_t kObstacle = 0xE07020FFu;
} // namespace debug_colors

} // namespace eng
