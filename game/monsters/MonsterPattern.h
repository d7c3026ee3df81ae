#pragma once
// What every monster kind shares: its numbers from the saved level, the target choice among
// what monsters may attack, walking on its navigation agent or standing as a carving obstacle,
// and the blow that lands through its attack clip's event.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {
class GameObject;
class NavMeshAgent;
class AudioSource;
class NavMeshObstacle;
class Transform;
} // namespace eng

namespace Sylvark {
class Health;
}

namespace Sylvark::monster {

// The hero this close is chosen over anything nearer.
inline constexpr float kHeroFirst = 5.0f;

// base + perLevel x the saved level number, fixed when the monster starts.
float LevelScaled(float base, float perLevel);

// The monster's full hit points, written into its Health (current, bar and cap alike).
void SetHitPoints(Health* health, float hp);

// Walks `tager` in order, skipping missing and hidden entries: the hero (tag "Player") within
// kHeroFirst of `from` wins at once; otherwise the nearest entry, the earlier one on ties.
// `target` keeps its value when no entry is usable.
void ChooseTarget(const eng::Vec3& from, const std::vector<eng::Handle<eng::GameObject>>& tager,
                  eng::Handle<eng::GameObject>& target);

// Walking: the agent on, the obstacle off and not carving. Standing to attack: the reverse, so
// the others path around it.
void Walk(eng::NavMeshAgent* agent, eng::NavMeshObstacle* obstacle);
void Stand(eng::NavMeshAgent* agent, eng::NavMeshObstacle* obstacle);

// Walks the agent towards `goal`, aiming kApproach short of it on the walker's side: the
// middle of a wall segment or tower is off the mesh, and the mesh point nearest to it may lie
// on the far side. Asks for a new path only when the aim moved by more than kRepathSlack or
// kRepathShare of the distance left, whichever is more.
inline constexpr float kApproach = 0.9f;
inline constexpr float kRepathSlack = 0.25f;
inline constexpr float kRepathShare = 0.1f;
// `shortBy` is how far short it aims (the bomb carrier must come within 1).
void Approach(eng::NavMeshAgent* agent, const eng::Vec3& from, const eng::Vec3& goal, float shortBy = kApproach);

// Turns `self` about the vertical to face `point` at its own height.
void FaceFlat(eng::Transform& self, const eng::Vec3& point);

// A monster's own sound (its fall, its blast), silent while the game's sound is switched off.
void PlayUnlessMuted(eng::AudioSource* sound);

// A walker held up on its way: one that has hardly moved for kStuckSeconds while chasing turns
// on a wall segment ("wallOne" in `tager`) within `reach`, and keeps at it until it falls.
// Walls hold skeletons off; without this one held behind a wall while its target stands
// beyond it would wait there for good.
struct Blockage {
    static constexpr float kStuckSeconds = 0.75f;
    static constexpr float kStill = 0.02f;  // metres a step below which it counts as standing

    eng::Handle<eng::GameObject> wall;  // the segment in the way, while it stands

    // One physics step of chasing from `at`.
    void Step(const eng::Vec3& at, float seconds, float reach, const std::vector<eng::Handle<eng::GameObject>>& tager);
    // The walker got going (or reached its target).
    void Moving() { stillFor_ = 0.0f; }
    // The wall segment to attack, while it stands.
    eng::GameObject* Wall() const;

private:
    eng::Vec3 last_{0.0f};
    bool hasLast_ = false;
    float stillFor_ = 0.0f;
};

// One ordinary blow of `damage` on the target's Health; false when it has none.
bool Strike(eng::GameObject* target, float damage);

} // namespace Sylvark::monster
