#pragma once
// The level runs' content: the thirty level arenas ("Sylvark/Level/Level1" … "Level30"), the
// countdown marker ("Sylvark/UI/ProcessBut"), the result and tip panels of the screen
// interface, and the exit portals of a level.
#include "engine/core/Math.h"

namespace eng {
class ResourceRegistry;
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace Sylvark {
class UIManger;
}

namespace content::level {

// Where a level is created, and the seats, start and pads in the level's own coordinates.
inline const eng::Vec3 kOrigin{0.0f, 0.0f, -190.0f};
inline const eng::Vec3 kHeroStart{0.0f, 0.0f, -10.0f};  // the hero's level start, world (0, 0, -200)
inline const eng::Vec3 kSeats[3] = {{0.0f, 0.0f, 32.0f}, {-34.0f, 0.0f, 4.0f}, {34.0f, 0.0f, 4.0f}};
inline const eng::Vec3 kAdvanceTips{-3.0f, 0.0f, -16.0f};
inline const eng::Vec3 kExitPortals[2] = {{-7.0f, 0.0f, -20.0f}, {7.0f, 0.0f, -20.0f}};  // next level, return
// Two columns along the lane the skeletons take to the start, nearest first: towers there reach
// the fight around the hero and the monsters walking in.
inline const eng::Vec3 kPads[8] = {{-4.5f, 0, -10}, {4.5f, 0, -10}, {-4.5f, 0, -2}, {4.5f, 0, -2},
                                   {-4.5f, 0, 6},   {4.5f, 0, 6},   {-4.5f, 0, 14}, {4.5f, 0, 14}};

// Wall slots across the lane between the two nearest rows of pads: walking in with level logs
// raises a segment the skeletons must break.
inline constexpr float kWallRowZ = -6.0f;

// Tower pads a level offers: 4 up to level 10, 6 up to 20, 8 beyond.
int padCount(int level);

// The countdown marker (part of registerLevel).
void registerLevelPanels(eng::ResourceRegistry& resources);

// The wave-skip panel, the portal tip, the level tips and wave banners, the win and death
// panels, under `canvas`, handed to the interface manager; `camera` carries the follow camera.
// `goldIcon` is where the win panel's reward coins fly to (the HUD's gold counter).
void buildLevelPanels(eng::Scene& s, eng::Transform* canvas, Sylvark::UIManger& ui, eng::GameObject* camera,
                      eng::Transform* goldIcon);

// An exit portal (Portal type 2 return, 3 next level): a holder, hidden, with the portal inside.
eng::GameObject* buildExitPortal(eng::Scene& s, eng::Transform* parent, int type, const eng::Vec3& at);

} // namespace content::level
