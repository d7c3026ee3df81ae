#pragma once
// Colours are RGBA in 0..1 (Vec4).
#include "engine/core/Math.h"

#include <cstdint>

namespace eng {

using Color = Vec4;

// 0xRRGGBB with a separate alpha.
inline constexpr Color rgb(std::uint32_t hex, float alpha = 1.0f) {
    return Color(static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(hex & 0xFF) / 255.0f, alpha);
}

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92f, 0.016f, 1};
} // namespace colors

} // namespace eng
