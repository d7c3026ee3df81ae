#pragma once
// The home base scene ("Sylvark/Scenes/Home"): ground, forest ring, pads and buildings wired
// into the game manager, counters, camera, HUD, joystick and the hero. Positions other content
// may want to know are here.
#include "engine/core/Math.h"

namespace content::home {

inline constexpr const char* kPath = "Sylvark/Scenes/Home";
inline const eng::Vec3 kCentre{-4.0f, 0.0f, 4.0f};

// Pads in the game manager's order: 0..6 the build stages, 7..10 and 12, 13 the watchtower
// slots, 11 the small logging yard.
inline const eng::Vec3 kPadPositions[14] = {
    {-6, 0, 6},    {-20, 0, 4},  {4, 0, 2},    {-12, 0, 16},  {4, 0, 14},  {-22, 0, 14}, {8, 0, -8},
    {-22, 0, 22},  {-24, 0, -12}, {12, 0, 22}, {14, 0, -12},  {-10, 0, 24}, {-28, 0, -3}, {19, 0, 4},
};
// Where the home raids come out of the forest.
inline const eng::Vec3 kRaidSpawn{2.0f, 0.0f, 28.0f};

// Building type of each pad.
inline constexpr int kPadTypes[14] = {2, 3, 4, 5, 9, 7, 6, 0, 1, 0, 1, 8, 0, 1};

} // namespace content::home
