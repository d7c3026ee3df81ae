#pragma once
// The two watchtowers as construction sites finish them and the game manager restores them:
//   ArcherTower  tag "ArrowTower": wooden stilts and a railed platform, Tower (Type 0)
//     gongshou     the archer on the platform, with his animator ("Idle", "Attack")
//     LaunchPoint  where arrows start, at the archer's bow
//   CannonTower  a stone drum, Tower (Type 1)
//     gongshou     the cannon on its mount; the barrel points along its -z
//     LaunchPoint  at the muzzle
// Both carry a solid box collider; the caller adds their Health (type 3 or 4).
namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace content::defence {

// Kind 0 archer, 1 cannon.
eng::GameObject* buildWatchtower(eng::Scene& s, eng::Transform* parent, int kind);

// The rubble a fallen tower leaves (hidden until then), carrying BartizanDestroy.
eng::GameObject* buildRuin(eng::Scene& s, eng::Transform* parent, int kind);

} // namespace content::defence
