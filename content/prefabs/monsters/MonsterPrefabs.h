#pragma once
// The skeleton templates "Sylvark/Enemy/kulou1" … "kulou12": four kinds (melee, long-range,
// exploding, back-stab) in three tiers; kulou(4 x (tier - 1) + kind + 1).
//   kulouN   tag "Enemy": kinematic body, capsule, Health (type 2), nav agent, nav obstacle,
//            animator, the kind's behaviour component
//     Body          pose root at the feet (Pelvis, Ribs, Head, ArmR/Weapon, ArmL, LegL, LegR)
//     LaunchPoint   where a long-range skeleton's arrows appear
//     HpBar/Fill    the health bar, scaled along x by Health
//     BeHit, Drop   hit sparks and the drop puff
//   exploding kind: Weapon is the bomb; AttackBox (the blast sphere with Blast, closed),
//     AttackEffects (hidden), Touch (a trigger that notices towers and walls), BlastAudio
// Tiers differ by size, bone colour and headgear; kinds by weapon (sword, bow, bomb, dagger)
// and the colour of their cloth.
#include "engine/anim/AnimatorController.h"

#include <string>

namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace content::monsters {

enum Kind { kMelee = 0, kLongRange = 1, kBlast = 2, kBackStab = 3 };
inline constexpr int kKinds = 4;
inline constexpr int kTiers = 3;

// Skeleton bodies are on this layer, which does not collide with itself: a crowd of skeletons
// would otherwise spend the physics step on contacts between them that nothing reads.
inline constexpr int kMonsterLayer = 9;
// Sets that up in a scene's physics world (any scene monsters fight in).
void preparePhysics(eng::Scene& scene);

// Tier 1 … 3, kind as above.
std::string kulouPath(int tier, int kind);

// Idle, Run, Attack (raising OnAttack, or Attack1 for the bow) and Death, driven by the bools
// "Idle", "Run", "Attack" and "Death"; the back-stab kind adds "Setalth" (its sneaking gait),
// the bomb carrier walks by default and shakes with the bomb raised once "Idle" is set.
eng::ControllerPtr skeletonController(int kind);

// The bomb carrier's explosion, hidden until it is shown: a fireball burst, smoke, flying
// debris and the flash of the blast sphere of `radius`.
eng::GameObject* buildBlastEffects(eng::Scene& s, eng::Transform* parent, float radius);
inline constexpr float kBlastRadius = 2.8f;

// Seconds of the attack clip and the moment its blow lands.
inline constexpr float kAttackLength = 1.0f;
inline constexpr float kBlowAt = 0.55f;

} // namespace content::monsters
