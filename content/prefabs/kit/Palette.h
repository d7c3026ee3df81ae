/*
 * Holds the shared colours as compile-time constants, used by the screen panels and the models
 * alike. A changed value therefore shows in both: one colour may be a panel's title band here and
 * a tree trunk there.
 */
#pragma once
// The warm palette every content folder draws with.
#include "engine/render/Color.h"

namespace content {

namespace palette {
inline constexpr eng::Color grass = eng::rgb(0x8FA656);
inline constexpr eng::Color dirt = eng::rgb(0xB4905C);
// Title bands use it as it is and the dead trees of the level arenas at 0.6 of its strength, so
// both shift with it.
inline constexpr eng::Color bark = eng::rgb(0x7A4E2D);
inline constexpr eng::Color logSide = eng::rgb(0xA8683A);
inline constexpr eng::Color logEnd = eng::rgb(0xE2B77A);
inline constexpr eng::Color pine = eng::rgb(0x4E7A3A);
inline constexpr eng::Color leaf = eng::rgb(0x7FA33F);
inline constexpr eng::Color leafLight = eng::rgb(0xA9BF4E);
inline constexpr eng::Color plank = eng::rgb(0xD2A36A);
inline constexpr eng::Color plankDark = eng::rgb(0x9C6B3E);
inline constexpr eng::Color stone = eng::rgb(0xB9A78C);
inline constexpr eng::Color stoneDark = eng::rgb(0x8C7B66);
inline constexpr eng::Color roof = eng::rgb(0xB5452F);
inline constexpr eng::Color roofDark = eng::rgb(0x8A3424);
inline constexpr eng::Color gold = eng::rgb(0xF2C14E);
inline constexpr eng::Color cream = eng::rgb(0xF3E2C0);
inline constexpr eng::Color ink = eng::rgb(0x3B2414);
inline constexpr eng::Color iron = eng::rgb(0x6F6A66);
inline constexpr eng::Color portal = eng::rgb(0x9A6BD8);
inline constexpr eng::Color heal = eng::rgb(0xE46B6B);
} // namespace palette

} // namespace content
