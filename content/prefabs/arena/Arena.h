#pragma once
// A fighting ground for level runs, tests and benchmarks: a square of walkable ground tagged
// "Ground", the hero, tower pads around the middle and monster spawn points along the far
// edge. The hero stands at the middle facing +z (towards the spawn points).
//
//   Arena            at `origin` (under `parent` when given)
//     Ground         tag "Ground", walkable box collider (its top at y = 0)
//     Pads/PadN      tower pads (ring of radius padRadius around the middle)
//     Spawns/SpawnN  spawn seats on the +z edge, spread along x
//     CoinAnimation  the scene's coin burst
//   Player           the hero (prefab "Player"), first entry of mAttackTager
//
// Build the navigation mesh with buildNavigation() after the arena has been placed.
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace Sylvark {
class GameManger;
class UserData;
} // namespace Sylvark

namespace content::arena {

struct Settings {
    eng::Vec3 origin{0.0f};
    float size = 48.0f;      // side of the ground square
    int pads = 4;            // tower pads
    float padRadius = 6.0f;
    int spawnPoints = 3;
    bool hero = true;        // instantiate "Player" at the middle
};

struct Arena {
    eng::GameObject* root = nullptr;
    eng::GameObject* ground = nullptr;
    eng::GameObject* hero = nullptr;
    std::vector<eng::Transform*> pads;
    std::vector<eng::Transform*> spawnPoints;
};

// Builds the arena. When a game manager is live the hero becomes the first entry of its
// mAttackTager.
Arena build(eng::Scene& scene, const Settings& settings = {}, eng::Transform* parent = nullptr);

// (Re)builds the navigation mesh of the whole scene; false (logged) without walkable ground.
bool buildNavigation(eng::Scene& scene);

// The shared state an arena needs when it runs without the home scene (tests, benchmarks,
// the viewer): a game manager kept asleep (only its lists and flags are used) registered as
// the shared instance, and the live counters.
struct StandAlone {
    Sylvark::GameManger* gm = nullptr;
    Sylvark::UserData* user = nullptr;
};
StandAlone standAlone(eng::Scene& scene);

// One monster of the resource `path` at spawn point `seat` (as its child at local (0, 0, 0)),
// listed in the game manager's mEnemyList. Null when the resource or seat does not exist.
eng::GameObject* spawn(eng::Scene& scene, const Arena& arena, std::string_view path, int seat);

} // namespace content::arena
